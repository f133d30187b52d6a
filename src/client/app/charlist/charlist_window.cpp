/*
 * Builds the character list's root, in a window form and a full-screen form, and decides when it
 * is opened anew. The path starts in sync_charlist_root, which compares the memo key with the one
 * last shown, prepares one row per character and hands the finished root to the tree. The
 * selection and the scroll position stay out of that build: the rows and the well read them from
 * the features through bound functions, so they can change under an unchanged root. Input leaves
 * the other way, as CharListMsg values; the widgets here never change the selection or the scroll
 * themselves.
 */
#include "client/app/charlist/charlist_window.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/charlist/charlist_msg.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_window.hpp"
#include "client/app/reports/rule_violations.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/scrollbar.hpp"
#include "ui/widgets/switch.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::charlist {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Anchor;
using ku::layout::Edge;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using kw::to_parent;
using kw::label::Label;
using kw::label::Tone;
using M = CharListMsg;

namespace {

constexpr ku::strings::Str list_title = 96, heading_text = 439, name_header = 440, world_header = 441,
                           status_caption = 442, free_text = 443, gratis_text = 444, no_characters_text = 445,
                           premium_days_text = 325, log_out_text = 69, play_text = 70, visit_website_text = 66;
// The list's height is the header plus the visible rows, 16 + 6 * 16 = 112, so a change to
// row_height or rows_visible needs a new list_height as well.
constexpr float panel_width = 460, list_height = 112, row_height = 16;
constexpr float window_top = 22, framed_top = 16;
// The largest 16-bit value. premium_status tests for it before it formats a day count, or the
// label would speak of 65535 days.
constexpr std::uint16_t gratis_days = 65535;
constexpr std::size_t well_fill = 3;

// The index is copied into the selection test, which runs after this call, when `row` may be gone.
// It is the place in the whole character list and not among the visible rows: scrolled down by
// two, the top row still compares and sends index 2.
Element row_of(const CharRowCells& row, const std::string& key) {
    const std::size_t index = row.index;
    return kw::list::ListRow::make()
        .keyed(key)
        .selected([index](const CharListFeature& list) { return list.selected == index; })
        .on_click(ui_bridge::UiMsg{M{M::ClickCharacter{index}}})
        .child(Label::of(Text::literal(row.name)).tone(Tone::White).text_size(10).width(Size::fill()).keyed("name"))
        .child(Label::of(Text::literal(row.world))
                   .tone(Tone::Normal)
                   .text_size(10)
                   .width(Size::fixed(world_column_width))
                   .keyed("world"));
}

Element list_area(std::vector<CharRowCells> rows, float top) {
    // Counted before `rows` is moved from below. The well needs the full number of entries, not
    // the visible one, to draw its scrollbar.
    const std::size_t count = rows.size();
    Element well(ku::tree::Common{},
                 std::make_unique<CharWell>(kw::bound<CharWell::Pair>([count](const login::LoginFeature& login) {
                     return CharWell::Pair{login.state.char_scroll, count};
                 })));
    well.common.layout.left = to_parent(Edge::Left, 16);
    well.common.layout.right = to_parent(Edge::Right, 16);
    well.common.layout.top = to_parent(Edge::Top, top);
    well.common.layout.height = Size::fixed(list_height);
    // The rows are shared and constant because the switch's builder runs again for later scroll
    // positions, long after this function has returned. Its closure holds the vector alive, so
    // scrolling needs no new preparation of the rows.
    auto shared = std::make_shared<const std::vector<CharRowCells>>(std::move(rows));
    well.common.children.push_back(
        kw::flex::Column{}
            .left(to_parent(Edge::Left))
            .top(to_parent(Edge::Top))
            .bottom(to_parent(Edge::Bottom))
            .right(to_parent(Edge::Right, kw::list::SCROLLBAR_RESERVE))
            .child(kw::list::ListHeader::make()
                       .keyed("header")
                       .with_layout([] {
                           ku::layout::Layout l;
                           l.width = Size::fill();
                           l.height = Size::fixed(row_height);
                           l.pad[0] = 6, l.pad[1] = 3, l.pad[2] = 6;
                           l.gap = 6;
                           l.direction = ku::layout::Direction::Row;
                           return l;
                       }())
                       .child(Label::of(name_header).tone(Tone::Normal).text_size(10).width(Size::fill()).keyed("name"))
                       .child(Label::of(world_header)
                                  .tone(Tone::Normal)
                                  .text_size(10)
                                  .width(Size::fixed(world_column_width))
                                  .keyed("world")))
            .child([&] {
                // The first function reads the scroll position and the second builds the rows for
                // it, so a scroll step replaces only this part and leaves the header and the well
                // in place.
                Element rows_switch = kw::switch_::Switch::bound<login::LoginFeature>(
                    [](const login::LoginFeature& login) { return login.state.char_scroll; },
                    [shared](const login::LoginFeature& login) { return char_rows_shown(*shared, login.state.char_scroll); });
                rows_switch.common.layout.width = Size::fill();
                return rows_switch;
            }()));
    return well;
}

Element status_row(std::optional<std::uint16_t> premium_days, float top) {
    const PremiumStatus status = premium_status(premium_days);
    return kw::flex::Row{}
        .keyed("account_status")
        .left(to_parent(Edge::Left, 16))
        .right(to_parent(Edge::Right, 16))
        .top(to_parent(Edge::Top, top))
        .height(Size::fixed(16))
        .gap(2)
        .align(ku::layout::Align::Center)
        .justify(ku::layout::Justify::Center)
        .child(Label::of(status_caption).tone(Tone::Muted).text_size(12).keyed("caption"))
        .child(Label::of(Text::literal(status.text))
                   .tone(status.tone)
                   .text_size(12)
                   .keyed("value"));
}

// The panel's children, positioned from its top edge down by K (the title bar or the frame's margin). The buttons'
// widths are their least: a label that a larger text size makes wider widens its button, and "VISIT WEBSITE"
// grows to the left, away from PLAY.
void fill_panel(Element& panel, std::vector<CharRowCells> rows, std::optional<std::uint16_t> premium_days, float k) {
    auto& children = panel.common.children;
    children.push_back(list_area(std::move(rows), k));
    children.push_back(kw::button::Button::label(log_out_text, ui_bridge::UiMsg{M{M::LogOut{}}})
                           .named("log_out")
                           .button_height(30)
                           .min_w(96)
                           .left(to_parent(Edge::Left, 16))
                           .top(to_parent(Edge::Top, k + 150)));
    children.push_back(kw::button::Button::label(play_text, ui_bridge::UiMsg{M{M::PlaySelected{}}})
                           .named("play")
                           .style(kw::button::ButtonStyle::Primary)
                           .button_height(30)
                           .min_w(120)
                           .right(to_parent(Edge::Right, 16))
                           .top(to_parent(Edge::Top, k + 150)));
    // The anchor refers to the play button by its name, so that name and this one must change
    // together. The right edge sits 8 left of PLAY's left edge.
    children.push_back(kw::button::Button::label(visit_website_text, ui_bridge::UiMsg{M{M::OpenSite{}}})
                           .named("visit_website")
                           .button_height(30)
                           .min_w(112)
                           .right(Anchor{"play", 8, Edge::Left})
                           .top(to_parent(Edge::Top, k + 150)));
    children.push_back(status_row(premium_days, k + 128));
}

}  // namespace

std::vector<CharRowCells> char_rows(const std::vector<kemu::protocol::login::Character>& characters,
                                    const std::function<float(std::string_view)>& measure) {
    std::vector<CharRowCells> out;
    out.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto& c = characters[i];
        // The world's key comes from the full world name and only the displayed text is shortened,
        // so two long worlds that look alike once cut can still form separate groups.
        out.push_back({login::widget_key(c.world), login::widget_key(c.name), c.name,
                       app::reports::ellipsize_with(c.world, world_column_width, measure), i});
    }
    return out;
}

std::vector<std::string> running_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Counts equal keys strictly before position i. For "A", "B", "A" the third finds one
        // earlier match and becomes "A-2", while a first occurrence finds none and keeps its key
        // as it is.
        const auto n = static_cast<std::size_t>(std::count(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]));
        out.push_back(n == 0 ? keys[i] : fmt::format("{}-{}", keys[i], n + 1));
    }
    return out;
}

// Reduces the rows to the first key of each run before numbering. "A", "A", "B", "A" has the runs
// "A", "B", "A" and gives "A", "B", "A-2": one key per group, not per row.
std::vector<std::string> world_group_keys(const std::vector<std::string>& world_keys) {
    std::vector<std::string> starts;
    for (std::size_t i = 0; i < world_keys.size(); ++i) {
        if (i == 0 || world_keys[i] != world_keys[i - 1]) starts.push_back(world_keys[i]);
    }
    return running_keys(starts);
}

// The special cases come first: no value gives an empty text, 0 the free text and 65535 the gratis
// text. What remains is a real day count, red from 1 to 7 and bright from 8 on.
PremiumStatus premium_status(std::optional<std::uint16_t> days) {
    if (!days) return {"", Tone::Bright};
    if (*days == 0) return {std::string(ku::strings::en(free_text)), Tone::Bright};
    if (*days == gratis_days) return {std::string(ku::strings::en(gratis_text)), Tone::Bright};
    const std::string text = Text::fmt(premium_days_text, {{"days", std::to_string(*days)}}).resolve().str();
    return {text, *days <= 7 ? Tone::Red : Tone::Bright};
}

// A changed scroll position or count asks only for a repaint, since the scrollbar is painted by
// the well itself; the rows follow through their own switch.
std::uint8_t CharWell::bind(ku::AppRef app) { return m_shown.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void CharWell::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) { cx.fill(r, cx.theme[well_fill]); }

void CharWell::paint_over(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    // Falls back to an empty list at the top while the bound pair has no value yet.
    const Pair shown = m_shown.value_or({0, 0});
    const float lane = kw::list::SCROLLBAR_WIDTH;
    // The strip starts below the header so that it spans the rows alone: a well 112 high gives a
    // strip of 96. The lower bound of 0 keeps a well shorter than its header from producing a
    // negative height.
    const kemu::graphics::Rect strip{r.x + r.w - lane, r.y + row_height, lane, std::max(0.0f, r.h - row_height)};
    kw::scrollbar::paint_scrollbar(cx, strip, shown.first, rows_visible, shown.second);
}

std::uint8_t CharWell::hit() const { return ku::input::Solid; }

// Events other than the wheel give no message. The size of the wheel movement is dropped and only
// its sign counts, so one event is one row; the step is not limited to the list's range here.
std::optional<ku::Msg> CharWell::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    if (!wheel) return std::nullopt;
    return ui_bridge::UiMsg{M{M::Scroll{wheel->dy > 0 ? -1 : 1}}};
}

Element char_rows_shown(const std::vector<CharRowCells>& rows, std::size_t first) {
    kw::flex::Column column = kw::flex::Column{}.keyed("rows").width(Size::fill());
    if (rows.empty()) {
        column = std::move(column).child(kw::flex::Row{}
                                             .height(Size::fixed(row_height))
                                             .padding(6, 3, 0, 0)
                                             .child(Label::of(no_characters_text).tone(Tone::Muted).text_size(10)));
        return column;
    }
    // Clamping the start keeps the range valid when the scroll position lies past the end, which
    // then shows no rows. With 8 rows and first = 5 the range is 5 to 8, three rows.
    const std::size_t from = std::min(first, rows.size());
    const std::size_t to = std::min(rows.size(), from + rows_visible);
    std::vector<std::string> world_keys;
    for (std::size_t i = from; i < to; ++i) world_keys.push_back(rows[i].world_key);
    // Computed from the visible rows only, with the same test for a new world as the loop below.
    // That is what keeps `group` in step: each group opened there takes the next key.
    const auto group_keys = world_group_keys(world_keys);
    // Groups show nothing themselves: they keep rows of equal names in different worlds apart for the keyed
    // reconciliation.
    // Two names that make the same key (they differ only in characters the key replaces) stay apart by the
    // running number within their group.
    std::size_t group = 0;
    std::optional<kw::flex::Column> open;
    std::vector<std::string> group_names;
    // Moves the finished group into the column. The moved-from `open` must then be replaced before
    // it is used again, which the loop does at once.
    const auto close_group = [&] {
        if (open) column = std::move(column).child(std::move(*open));
    };
    for (std::size_t i = from; i < to; ++i) {
        // `open` is empty on the first pass, so the test stops there and never reads the row
        // before `from`, which for from = 0 would not exist.
        if (!open || rows[i].world_key != rows[i - 1].world_key) {
            close_group();
            open = kw::flex::Column{}.keyed(group_keys[group++]).width(Size::fill());
            group_names.clear();
        }
        group_names.push_back(rows[i].name_key);
        // The names gathered so far in this group are numbered anew and the last result is this
        // row's key: a second "x" gives "x-2". Since the names are cleared for each group, the
        // same name in another world keeps its plain key.
        open = std::move(*open).child(row_of(rows[i], running_keys(group_names).back()));
    }
    // The loop closes a group only when the next one begins, so the last one is added here. With
    // no rows in range nothing is open and the column stays empty.
    close_group();
    return column;
}

ku::tree::RootSpec charlist_root(std::vector<CharRowCells> rows, std::optional<std::uint16_t> premium_days,
                                 bool in_world) {
    // The offset also sets the panel's height: 22 + 196 = 218 for the window and 16 + 196 = 212
    // for the full-screen frame.
    const float k = in_world ? window_top : framed_top;
    if (in_world) {
        // The window form over the game: its title bar, its close button and Escape leave the list.
        kw::window::Window window = kw::window::Window::make("charlist")
                                        .titled(list_title)
                                        .on_close(ui_bridge::UiMsg{M{M::Escape{}}})
                                        .with_close()
                                        .size(Size::fixed(panel_width), Size::fixed(k + 196));
        Element panel(std::move(window));
        fill_panel(panel, std::move(rows), premium_days, k);
        return ku::tree::RootSpec{.element = std::move(panel),
                                  .backdrop = std::nullopt,
                                  .kind = ku::tree::RootKind::window(),
                                  .on_close = ui_bridge::UiMsg{M{M::Escape{}}},
                                  .enter_target = std::nullopt,
                                  .owner = std::nullopt,
                                  .placement = {}};
    }
    Element panel(ku::tree::Common{}, std::make_unique<login::LoginFrame>());
    panel.common.layout.width = Size::fixed(panel_width);
    panel.common.layout.height = Size::fixed(k + 196);
    panel.common.layout.center_x = to_parent(Edge::CenterX);
    // The panel's top lies 88 above the screen's centre and the heading's top 134 above it, so the
    // heading has 46 for itself.
    panel.common.layout.top = to_parent(Edge::CenterY, -88);
    fill_panel(panel, std::move(rows), premium_days, k);

    Element root = login::login_art();
    // The same name as the window form's, because sync_charlist_root closes the root by it
    // whichever form is open.
    root.common.key = ku::id::Segment::name("charlist");
    Label heading = Label::of(heading_text).tone(Tone::White).text_size(22).keyed("heading");
    heading.common.layout.center_x = to_parent(Edge::CenterX);
    heading.common.layout.top = to_parent(Edge::CenterY, -134);
    root.common.children.push_back(std::move(heading));
    root.common.children.push_back(std::move(panel));
    return login::screen_root(std::move(root));
}

std::optional<std::string> CharListFeature::charlist_memo_key() const {
    if (core.screen != Screen::CharSelect) return std::nullopt;
    // Unknown premium days are written as "-", which keeps them apart from a known 0. Whether the
    // player is in the world is part of the key because it picks the form of the root.
    std::string key = fmt::format("{}|{}|{}", core.in_world, core.feature<login::LoginFeature>().form.account,
                                  premium_days ? std::to_string(*premium_days) : std::string("-"));
    // The line break between world and name keeps "A" with "Bc" from giving the same key as "AB"
    // with "c".
    for (const auto& entry : characters) key += fmt::format("|{}\n{}", entry.world, entry.name);
    return key;
}

void CharListFeature::sync_charlist_root(ku::tree::Ui& tree, const std::vector<EntryDialog>&) {
    // A reference into the login feature's state, so the assignment at the end is what the next
    // call compares against.
    auto& shown = core.feature<login::LoginFeature>().state.charlist_key;
    const auto key = charlist_memo_key();
    if (key == shown) return;
    if (!key) tree.close("charlist");
    if (key) {
        // Measured at text size 10, the size of the world labels, so the shortened names fit their
        // column. The measuring function holds references to locals, which is fine because
        // char_rows finishes with it before the root is opened.
        const float px = ku::scale::TextSize{10}.px();
        const auto measure = [&](std::string_view s) { return tree.metrics.measure(s, px); };
        tree.open(charlist_root(char_rows(characters, measure), premium_days, core.in_world));
    }
    shown = key;
}

}  // namespace vandel::app::charlist
