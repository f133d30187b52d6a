/*
 * Turns the console's memo key into a tree of placed widgets. Geometry and layout texts are copied
 * from the key when the tree is built, while values that change between rebuilds are wrapped in
 * properties that call the bindings with the application. Clicks change nothing here; they carry a
 * console message for another part to apply. The root builder lays out the tab strip, then the
 * band below it, which holds the owner strip, the history rows or the rule-violation pane, and
 * last the input row and the grip. Coordinates are relative to the parent element, so anything put
 * into a group must allow for the group's own position.
 */
#include "client/chat_model/console/console_root.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "client/chat_model/console/console_msg.hpp"
#include "client/chrome/topmenu_icons/topmenu_icons.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/new_marker.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/tabs.hpp"

namespace vandel::chat_model::console {

namespace {

namespace kw = kemu::ui::widgets;
namespace icons = chrome::topmenu_icons;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using ku::tree::Element;
using H = ConsoleMsg;
using kw::label::Tone;

// Takes any alternative of the message variant; a type that is not one of them fails to compile.
ku::Msg chat_msg(auto kind) { return ui_bridge::UiMsg{H{std::move(kind)}}; }

// Text size 10's pixel height, as the strip and pane labels centre on it.
float text_px() { return ku::scale::TextSize{10}.px(); }

// An element at (x, y) of its parent, at its natural size.
Element at(Element e, float x, float y) {
    e.common.layout.left = kw::to_parent(kw::Edge::Left, x);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    return e;
}

Element small_label(Text text, Tone tone, kemu::graphics::FontStyle style = kemu::graphics::FontStyle::Regular) {
    return kw::label::Label::of(std::move(text)).text_size(10).tone(tone).style(style);
}

Element tab_element(const TabView& view, const ConsoleBindings& b) {
    auto page = kw::tabs::Page::of(Text::literal(view.label));
    page.marker = view.unread;
    auto tab = kw::tabs::Tab::base(std::move(page), chat_msg(H::SelectTab{view.tab})).alt(chat_msg(H::TabMenu{view.tab}));
    // The closure copies the binding and the tab, since it is called long after the key and this
    // view may be gone. Selecting another tab therefore needs no new tree.
    tab.widget.selected = ku::bind::Prop<bool>::from(
        [active = b.active, shown = view.tab](ku::AppRef app) { return active(app) == shown; });
    if (view.closable) tab = std::move(tab).close(chat_msg(H::CloseTab{view.tab}), str::close_channel);
    // The view's x counts from the panel, but the parent group stands at x 24: a tab at panel x 30
    // goes to 6 in the group.
    Element e = kw::placed(std::move(tab), view.x - 24.0f, 0, view.width, 18);
    e.common.key = ku::id::Segment::key(tab_widget_key(view.tab));
    // The key's flag decides whether a ring exists at all, and the binding whether it shows. The
    // ring can thus go out without a rebuild, but a tab built without the flag has no ring to
    // light.
    if (view.attention) {
        // A ring over the whole tab while the conversation still asks for attention.
        kw::new_marker::MarkerWidget marker;
        marker.ring = true;
        marker.visible = ku::bind::Prop<bool>::from(
            [attention = b.attention, id = view.tab.id](ku::AppRef app) { return attention(app, id); });
        // Anchoring all four edges makes the ring follow the tab's size, so it needs no width of
        // its own.
        Element ring = Element::make(std::move(marker)).named("new");
        ring.common.layout.left = kw::to_parent(kw::Edge::Left);
        ring.common.layout.top = kw::to_parent(kw::Edge::Top);
        ring.common.layout.right = kw::to_parent(kw::Edge::Right);
        ring.common.layout.bottom = kw::to_parent(kw::Edge::Bottom);
        e.common.children.push_back(std::move(ring));
    }
    return e;
}

kw::field::Field edited_field(std::function<std::string(ku::AppRef)> text, std::function<Caret(ku::AppRef)> caret,
                              ku::Msg click) {
    return kw::field::Field{}
        .text(ku::bind::Prop<std::string>::from(std::move(text)))
        .edited_by_app(ku::bind::Prop<Caret>::from(std::move(caret)), std::move(click));
}

// The owner strip of the own private channel, from y 30 to 66.
void add_owner_strip(Element& root, const StripView& strip, float w, const ConsoleBindings& b) {
    const float px = text_px();
    // Centres the label on the 20 px high field at y 30, rounded down to a whole pixel: with 10 px
    // text it lands at 5 + 30 = 35.
    root.common.children.push_back(at(small_label(str::own_channel_invite, Tone::Muted), 6, std::floor((20 - px) / 2) + 30));
    auto field = edited_field(b.invite_text, b.invite_caret, chat_msg(H::FocusInput{})).named("invite_field");
    root.common.children.push_back(kw::placed(std::move(field), 58, 30, strip.invite_width, 20));
    // The two buttons hang from the right edge and the field's width is derived to match, w - 188.
    // At w 400 the field spans 58 to 270, Invite 278 to 334 and Exclude 338 to 394. Changing one
    // of these numbers means changing the width in owner_strip_view too.
    root.common.children.push_back(kw::placed(
        kw::button::Button::label(str::invite, chat_msg(H::InviteToOwnChannel{})).named("invite"), w - 122, 32, 56, 16));
    root.common.children.push_back(kw::placed(
        kw::button::Button::label(str::exclude, chat_msg(H::ExcludeFromOwnChannel{})).named("exclude"), w - 62, 32, 56, 16));
    const float label_y = std::floor((16 - px) / 2) + 50;
    root.common.children.push_back(at(small_label(str::members, Tone::Muted), 6, label_y));
    Element members = Element::make(ConsoleGroup{}).named("members");
    // The group covers the strip from the panel's origin, so the members' x from the key and the y
    // of 50 need no shift.
    members = kw::placed(std::move(members), 0, 0, w, 66);
    for (std::size_t i = 0; i < strip.members.size(); ++i) {
        const MemberView& m = strip.members[i];
        MemberName name;
        name.label = member_text(m.name, m.invited);
        // Sends the bare name, not the label, which may carry " (invited)".
        name.message = chat_msg(H::EditInviteName{m.name});
        name.invited = m.invited;
        name.comma = m.comma;
        // Keyed by position: two names may share a widget key once their odd characters are folded.
        members.common.children.push_back(kw::placed(Element::make(std::move(name)).keyed(i), m.x, 50, m.width, 16));
    }
    root.common.children.push_back(std::move(members));
    // An empty list alone does not mean there are no members: when even the first one is too wide,
    // the view holds none but is marked as overflowing, and the count is shown instead. more_x is
    // set in both cases.
    if (strip.members.empty() && !strip.overflow) {
        root.common.children.push_back(at(small_label(str::none_yet, Tone::Muted), strip.more_x, label_y));
    }
    if (strip.overflow) {
        root.common.children.push_back(
            at(small_label(Text::fmt(str::more_members_count, {{"count", std::to_string(strip.more_count)}}), Tone::Muted), strip.more_x,
               label_y));
    }
}

// The rule-violation pane in place of the rows.
void add_rvr_pane(Element& root, const RvrView& rvr, float w, float h, const ConsoleBindings& b) {
    const float width = std::max(0.0f, w - 12);
    // The note moves the top down by 12 and shortens the area by 12, so the pane's bottom stays at
    // h - 30, 4 px above the input row, with or without it. The clamp keeps a very low console
    // from giving a negative height.
    const float area = std::max(0.0f, h - 60 - (rvr.note ? 12.0f : 0.0f));
    const float top = rvr.note ? 42.0f : 30.0f;
    // The list takes 55 % of what is left after an 8 px gap. At w 400 the width is 388, the list
    // column 209 wide, and the detail starts at x 223 with 171 px, ending at 394.
    const float name_col = std::max(0.0f, (width - 8) * 0.55f);
    const float detail_x = 6 + name_col + 8, detail_w = std::max(0.0f, width - name_col - 8);
    if (rvr.note) root.common.children.push_back(at(small_label(Text::literal(*rvr.note), Tone::Amber), 6, 30));
    if (rvr.empty) {
        root.common.children.push_back(at(small_label(str::no_pending_rule_violation, Tone::Muted), 6, top));
        return;
    }
    // The rows keep to the left column and the detail stands right of it: the reporter, then as much of the
    // report as the column holds. Rows as wide as the whole pane would lie under the detail's text.
    const float reporter_w = std::floor(name_col * 0.4f), text_x = reporter_w + 4;
    const float text_w = std::max(0.0f, name_col - text_x);
    Element list = kw::placed(Element::make(ConsoleGroup{}).named("rvr"), 6, top, name_col, area);
    // Each row is keyed by its reporter, so that the hover and the time the player first saw a row stay with the
    // reporter when the list moves under them. Two reporters whose names fold to one key tell their rows apart
    // by their order ('~' is never part of a folded name).
    std::map<std::string, std::size_t> key_uses;
    for (std::size_t i = 0; i < rvr.rows.size(); ++i) {
        const auto& [reporter, text] = rvr.rows[i];
        std::string row_key = ku::id::widget_key(reporter);
        // The count is read before it is raised, so the first use keeps the plain key, the second
        // gets "~2" and the third "~3".
        if (const std::size_t uses = key_uses[row_key]++; uses > 0) row_key += fmt::format("~{}", uses + 1);
        auto row = kw::list::ListRow::make().on_click(chat_msg(H::SelectReport{reporter}));
        // Compares the full reporter name, not the folded key, so two reporters who share a key
        // are not both highlighted.
        row.widget.selected = ku::bind::Prop<bool>::from([selected = b.selected_report, reporter](ku::AppRef app) {
            const auto s = selected(app);
            return s && *s == reporter;
        });
        Element e = kw::placed(std::move(row), 0, 16.0f * static_cast<float>(i), name_col, 16);
        e.common.key = ku::id::Segment::key(row_key);
        // display_name is called while building, not bound, so a change in what it returns shows
        // only after the next rebuild.
        e.common.children.push_back(
            kw::placed(small_label(Text::literal(b.display_name(reporter)), Tone::White, kemu::graphics::FontStyle::Oblique),
                       0, 0, reporter_w, 16));
        e.common.children.push_back(kw::placed(small_label(Text::literal(text), Tone::Normal), text_x, 0, text_w, 16));
        list.common.children.push_back(std::move(e));
    }
    root.common.children.push_back(std::move(list));
    if (!rvr.selected) {
        root.common.children.push_back(at(small_label(str::select_report, Tone::Muted), detail_x, top + 2));
        return;
    }
    const auto& [reporter, lines] = *rvr.selected;
    root.common.children.push_back(kw::placed(
        small_label(Text::literal(b.display_name(reporter)), Tone::White, kemu::graphics::FontStyle::Oblique), detail_x,
        top + 2, detail_w, 12));
    // With buttons the text must end 2 px above them; without, it may run 2 px past the area. For
    // h 200 and no note, top is 30 and area 140, so the limit is 152 or 172.
    const float bottom = rvr.buttons ? top + area - 18 : top + area + 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y = top + 16 + 12.0f * static_cast<float>(i);
        // A line is shown only if its full 12 px fit; later ones are dropped. In the h 200 case
        // that leaves 8 lines with buttons and 10 without.
        if (y + 12 > bottom) break;
        root.common.children.push_back(at(small_label(Text::literal(lines[i]), Tone::Normal), detail_x, y));
    }
    if (rvr.buttons) {
        // Halves the detail column less the 4 px between the buttons, so the second ends at the
        // column's right edge.
        const float bw = std::max(0.0f, (detail_w - 4) / 2);
        root.common.children.push_back(kw::placed(
            kw::button::Button::label(str::process, chat_msg(H::ProcessReport{})).named("rvr_process"), detail_x,
            top + area - 16, bw, 16));
        root.common.children.push_back(kw::placed(
            kw::button::Button::label(str::report_remove, chat_msg(H::CloseReport{})).named("rvr_remove"), detail_x + bw + 4,
            top + area - 16, bw, 16));
    }
}

}  // namespace

// Kinds 0 to 4 ignore the id, so two tabs of one such kind would get the same key. The other kinds
// include it, and the default adds the kind as well to keep unlisted kinds apart.
std::string tab_widget_key(tabs::ChatTab tab) {
    switch (tab.kind) {
        case 0: return "local";
        case 1: return "server_log";
        case 2: return "loot";
        case 3: return "rvr_report";
        case 4: return "rule_violations";
        case 5: return fmt::format("rvr_chat_{}", tab.id);
        case 6: return fmt::format("channel_{}", tab.id);
        case 7: return fmt::format("private_{}", tab.id);
        default: return fmt::format("tab_{}_{}", tab.kind, tab.id);
    }
}

ku::tree::RootSpec chat_root(const ChatKey& key, const ConsoleBindings& b) {
    const float w = key.rect.w, h = key.rect.h;
    Element root = Element::make(ChatFrame{}).named("chat");
    auto& children = root.common.children;

    // The stay-on box; its tooltip comes from the host, like the say-mode button's.
    kw::check::CheckWidget stay_on(Text::literal(""));
    // Read from the key, not bound, so the box changes only when a key with the new value rebuilds
    // the tree.
    stay_on.checked = key.stay_on;
    stay_on.msg = chat_msg(H::ToggleChatOn{});
    children.push_back(kw::placed(Element::make(std::move(stay_on)).named("toggle"), 6, 9, 12, 12));

    // The tab strip, the "+" tab and the two icon buttons.
    Element tabs = kw::placed(Element::make(ConsoleGroup{}).named("tabs"), 24, 6, std::max(0.0f, w - 72), 18);
    for (const TabView& view : key.tabs) tabs.common.children.push_back(tab_element(view, b));
    children.push_back(std::move(tabs));
    Element plus = kw::tabs::Tab::base(kw::tabs::Page::of(Text::literal("+")), chat_msg(H::OpenChannelList{}))
                       .named("plus")
                       .tooltip_key(str::open_channel);
    // Unlike the tabs, this is a child of the root, so plus_x is used as it stands, without the
    // shift by 24.
    children.push_back(at(std::move(plus), key.plus_x, 6));
    const auto icon_button = [](std::string_view name, std::uint8_t icon, Str tip, ku::Msg msg) {
        return kw::button::Button::art(icons::icon_art_px(icon, 10), std::move(msg)).icon().named(name).tooltip_key(tip);
    };
    children.push_back(at(icon_button("clear", icons::bin_icon, str::clear_messages, chat_msg(H::ClearActiveTab{})), w - 42, 7));
    children.push_back(at(icon_button("ignore", icons::forbidden_icon, str::ignore_list, chat_msg(H::OpenIgnoreList{})), w - 22, 7));

    // The band under the tabs: the owner strip, then the rows or the rule-violation pane.
    if (key.strip) add_owner_strip(root, *key.strip, w, b);
    if (key.rvr) {
        add_rvr_pane(root, *key.rvr, w, h, b);
    } else {
        ChatHistoryView history;
        history.scroll = ku::bind::Prop<std::optional<ScrollTriple>>::from(b.scroll);
        const auto [hw, hh] = key.history_size;
        // strip_shown moves the history down by the strip's 36 px, while the key's separate strip
        // field draws it, so the two must be set together. The well then starts at y 74 instead of
        // 38.
        Element well = kw::placed(Element::make(std::move(history)).named("history"), 6, 38 + (key.strip_shown ? kStripHeight : 0),
                                  hw, hh);
        // The rows stand on the well's bottom and paint inside the rectangle they fill, whatever their text.
        const float rows_h = key.row_height * static_cast<float>(key.line_count);
        // Five rows of 12 px in a well 100 px high start at y 40, leaving the free space above
        // them.
        Element rows = kw::placed(Element::make(ConsoleGroup{}).named("rows"), 0, hh - rows_h, hw, rows_h);
        rows.common.clip = true;
        for (std::size_t i = 0; i < key.line_count; ++i) {
            ChatLine line;
            line.index = i;
            line.row = ku::bind::Prop<std::optional<ChatRow>>::from([row = b.row, i](ku::AppRef app) { return row(app, i); });
            // Row 0 is the bottom one, so y falls as the index grows: with five rows of 12 px, row
            // 0 is at 48 and row 4 at 0. The elements stay put and only the bound text changes, so
            // scrolling needs no rebuild.
            rows.common.children.push_back(kw::placed(Element::make(std::move(line)).keyed(i), 0,
                                                      rows_h - key.row_height * static_cast<float>(i + 1), hw, key.row_height));
        }
        well.common.children.push_back(std::move(rows));
        children.push_back(std::move(well));
    }

    // The input row. The say-mode button is at least 48 px wide and as wide as its label; the line starts 4 px
    // after it and ends 6 px before the panel's right edge.
    constexpr Str say_modes[3] = {23, 22, 24};
    // The index is capped at 2, so a larger mode shows the third label instead of reading past the
    // array.
    children.push_back(kw::placed_at_least(
        kw::button::Button::label(say_modes[std::min<std::uint8_t>(key.say_mode, 2)], chat_msg(H::CycleSayMode{})).named("say_mode"),
        6, h - 26, 48, 20));
    auto line = edited_field(b.line_text, b.line_caret, chat_msg(H::BlurInput{}))
                    .placeholder(Str{static_cast<std::uint16_t>(key.stay_on ? 192 : 193)})
                    .place_caret([](std::size_t offset) -> std::optional<ku::Msg> { return chat_msg(H::PlaceInputCaret{offset}); })
                    .named("line");
    Element line_el = kw::placed(std::move(line), 58, h - 26, std::max(0.0f, w - 64), 20);
    // The fixed width is released because the right edge is now anchored; the width follows from
    // where the line starts. With the button at its minimum the start is 6 + 48 + 4 = 58, as
    // placed, and a button 70 px wide moves it to 80. The anchor finds the button by the name
    // "say_mode", so the two must stay the same.
    line_el.common.layout.width = ku::layout::Size::automatic();
    line_el.common.layout.right = kw::to_parent(ku::layout::Edge::Right, 6);
    line_el.common.layout.not_before_x = ku::layout::Anchor{"say_mode", 4, ku::layout::Edge::Right};
    children.push_back(std::move(line_el));

    ChatGrip grip;
    grip.resizing = ku::bind::Prop<bool>::from(b.resizing);
    // Straddles the panel's top edge, 3 px above it and 3 px below, and stays 2 px clear of both
    // sides.
    children.push_back(
        kw::placed(Element::make(std::move(grip)).named("grip").tooltip_key(str::resize_chat), 2, -3, std::max(0.0f, w - 4), 6));

    // The root is moved out here, and children refers into it, so elements must be added before
    // this point.
    return ku::tree::RootSpec{.element = std::move(root),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::base(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = "hud",
                              .placement = ku::layout::RootPlacement::at(key.rect),
                              .host_painted = true};
}

}  // namespace vandel::chat_model::console
