// The console's two windows in the client: the channel picker "channels" (rebuilt when the server's list
// arrives) and the "Ignore List" window over its working copy; their messages and their keys. UI thread only.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/shown_log.hpp"
#include "client/input_model/tab_focus.hpp"
#include "client/ui_bridge/roots.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/cursor.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::chat {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace in = kemu::platform::input;
using input_model::TakerResult;
using kemu::platform::Key;
using ku::layout::Size;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using PickerMsg = ChannelPickerMsg;
using IgnoreMsg = IgnoreListMsg;
using Row = std::pair<std::uint16_t, std::string>;

// These ids name the windows both when they are built and when the sync methods open, close, frame
// or mark them inert in the tree, so both uses must go through the same constant.
constexpr std::string_view channels_id = ui_bridge::roots::channels, ignore_list_id = ui_bridge::roots::ignore_list;

// Kinds that carry no row or name leave the defaults, and apply_channel_picker_msg reads the row
// just for ClickRow and the name just for EditName.
ku::Msg picker_msg(PickerMsg::Kind kind, std::uint16_t row = 0, std::string name = {}) {
    return ui_bridge::UiMsg{PickerMsg{kind, row, std::move(name)}};
}
// What arg means depends on the kind: a flag index for ToggleOption, a list number for SelectRow,
// FocusName, Add and Remove. The row counts for SelectRow alone.
ku::Msg ignore_msg(IgnoreMsg::Kind kind, std::uint8_t arg = 0, std::uint64_t row = 0) {
    return ui_bridge::UiMsg{IgnoreMsg{kind, arg, row}};
}

// Pins the element's left and top to its parent's and leaves its size alone, unlike kw::placed and
// kw::placed_at_least, which also take a width and a height.
ku::tree::Element at(ku::tree::Element e, float x, float y) {
    e.common.layout.left = kw::to_parent(kw::Edge::Left, x);
    e.common.layout.top = kw::to_parent(kw::Edge::Top, y);
    return e;
}

// ---- The channel picker

ku::tree::RootSpec channels_root(bool waiting, const ku::text::TextMetrics& metrics) {
    // While the list is awaited a loading notice stands in for the rows. Both variants get the
    // same fixed size below, so the window keeps its measurements when the rows replace the
    // notice.
    ku::tree::Element list =
        waiting ? ku::tree::Element(kw::state_view::StateView::empty(str::loading).named("loading"))
                : ku::tree::Element(
                      kw::list::List::keyed([](const ChatFeature& chat) { return chat.panel.picker_rows(); },
                                            [](const Row& row) { return row.first; },
                                            [](Row row) {
                                                // The id is copied out first because the closures
                                                // built here outlive this row, and the row's name is
                                                // moved away into the label further down.
                                                const std::uint16_t id = row.first;
                                                return std::move(kw::list::ListRow::make()
                                                                     .on_click(picker_msg(PickerMsg::Kind::ClickRow, id))
                                                                     .selected([id](const ChatFeature& chat) {
                                                                         return chat.channel_picker.selection == id;
                                                                     }))
                                                    .child(kw::label::Label::of(Text::literal(std::move(row.second))).text_size(10));
                                            })
                          .row_height(16)
                          .named("list"));
    // The 112 px height is counted again in the content sum below, and at 16 px a row it shows
    // seven channels; change both places together.
    list.common.layout.width = Size::fixed(224);
    list.common.layout.height = Size::fixed(112);
    // The field shows channel_picker.name and sends edits back as EditName messages, so the text
    // lives in the feature and survives the window being closed and rebuilt when the list arrives.
    auto name = kw::field::Field{}
                    .text(kw::bound<std::string>([](const ChatFeature& chat) { return chat.channel_picker.name; }))
                    .placeholder(str::character_name)
                    .on_edit([](const std::string& text) -> std::optional<ku::Msg> {
                        return picker_msg(PickerMsg::Kind::EditName, 0, text);
                    })
                    .submit(picker_msg(PickerMsg::Kind::Commit))
                    .named("name");
    // This 120 and the 6 px gap of the name row are added up again for the window's width below.
    name.common.layout.width = Size::fixed(120);
    auto body = kw::flex::Column{}
                    .gap(4)
                    .child(std::move(list))
                    .child(kw::label::Label::of(str::choose_channel_to_open).text_size(10).tone(kw::label::Tone::Muted).named("hint"))
                    .child(kw::flex::Row{}
                               .gap(6)
                               .child(kw::label::Label::of(str::private_chat_with).text_size(10).named("private_label"))
                               .child(std::move(name)));
    // The button sends the same Commit as the field's submit, and the Enter key calls the same
    // commit method directly.
    auto open = kw::button::Button::label(str::channel_picker_open, picker_msg(PickerMsg::Kind::Commit))
                    .keyed("open")
                    .style(kw::button::ButtonStyle::Primary);
    // The condition can be a constant because the whole root is rebuilt when waiting changes; the
    // rebuilt window simply gets a button without it.
    if (waiting) open = std::move(open).disabled([](const ChatFeature&) { return true; });
    // As tall as the body needs at the text zoom in use: the list, the hint line and the name row (the field,
    // or its label when the zoom makes that taller), 4 px apart, with the buttons below them.
    const float line = metrics.line_height(ku::scale::TextSize{10}.px());
    // With a 12 px line this is 112 + 4 + 12 + 4 + 20 = 152, the field deciding the last row; with
    // a 24 px line the label decides it and the sum is 112 + 4 + 24 + 4 + 24 = 168.
    const float content = 112 + 4 + line + 4 + std::max(line, 20.0f);
    // As wide as the name row needs, its label growing with the text zoom, and at least as wide as the list.
    const float row = metrics.measure(Text(str::private_chat_with).resolve().view(), ku::scale::TextSize{10}.px()) + 6 + 120;
    // The row is rounded up so that a fraction of a pixel can't cut it short: a label measuring
    // 150.4 gives a row of 276.4, counted as 277 plus an inset on both sides. Short labels fall
    // back to 240.
    const float width = std::max(240.0f, std::ceil(row) + 2 * kw::window::INSET);
    auto window = kw::window::Window::make(channels_id)
                      .titled(str::channels)
                      .with_close()
                      .on_close(picker_msg(PickerMsg::Kind::Close))
                      .at_least(width, kw::window::height_for_body(content, true, true))
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(str::cancel, picker_msg(PickerMsg::Kind::Close)).keyed("cancel"))
                      .button(std::move(open));
    return kw::window::Window::root(std::move(window));
}

// ---- The Ignore List window

const chat_model::comm_window::CommunicationWindow* comm(const ChatFeature& chat) {
    // Null when there is no working copy. The bindings below read live state, and the copy can go
    // before the next sync closes the root, so each of them has to handle null.
    const auto& window = chat.ignore_window;
    return window ? &*window : nullptr;
}

// The same index picks the flag to show and travels in the ToggleOption message, so the box holds
// no state of its own: a click changes the working copy and the binding shows the result. Without
// a working copy it reads as unchecked.
ku::tree::Element flag_box(std::string_view name, Str label, std::uint8_t flag) {
    return kw::check::Check::make<ChatFeature>(name, label, [flag](const ChatFeature& chat) {
               const auto* w = comm(chat);
               return w && w->flags[flag];
           })
        .on_click(ignore_msg(IgnoreMsg::Kind::ToggleOption, flag));
}

// Add or Remove under a list, enabled while the working copy says it can do it for that list.
ku::tree::Element list_button(std::string_view name, Str label, IgnoreMsg::Kind kind, std::uint8_t list,
                              bool (chat_model::comm_window::CommunicationWindow::*can)(std::uint8_t) const) {
    // The list number goes out as the message's arg and is also what the predicate is asked about,
    // so a button can't be enabled for one list and act on the other.
    return kw::button::Button::label(label, ignore_msg(kind, list))
        .named(name)
        .min_w(48)
        .disabled([list, can](const ChatFeature& chat) {
            // Passing the check as a member pointer lets Add and Remove share this builder. With
            // no working copy the button is disabled.
            const auto* w = comm(chat);
            return !w || !(w->*can)(list);
        });
}

// What differs between the window's two columns. comm_column fills it by position, and
// neighbouring members share a type, so reordering them would swap names or labels without a
// compile error. The views point at string literals, which outlive the elements built from them.
struct Column {
    // These are element names, not shown text. Despite its name, use_label_key belongs to the
    // heading above the list, the one showing list_label, and not to the checkbox named by use.
    // The names in field and add also serve as anchors for the buttons beside them.
    std::string_view use, use_label_key, list, field, add, remove, global;
    Str use_label, list_label, global_label;
    std::uint8_t use_flag;
    // Element name, label and flag index of each extra checkbox, drawn from top to bottom in this
    // order.
    std::vector<std::tuple<std::string_view, Str, std::uint8_t>> options;
};

// Builds one column of the window at the given x; a list other than kIgnoredList gets the allowed
// players' texts. The flag indices are split between the columns, 0, 2 and 3 here and 1 and 4
// there, and must match the working copy's flags.
ku::tree::Element comm_column(std::uint8_t list, float x) {
    const Column c = list == chat_model::comm_window::kIgnoredList
                         ? Column{"use_ignore", "ignored_label", "ignored", "ignore_name", "ignore_add", "ignore_remove",
                                  "ignore_global", str::activate_ignore_list, str::ignored_players, str::global_ignore_settings, 0,
                                  {{"ignore_private", str::ignore_private_messages, 2}, {"ignore_yelling", str::ignore_yelling, 3}}}
                         : Column{"use_white", "allowed_label", "allowed", "white_name", "white_add", "white_remove",
                                  "white_global", str::activate_whitelist, str::allowed_players, str::global_whitelist_settings, 1, {{"allow_vips", str::allow_vips_to_message, 4}}};
    // The column's places are the least: at a larger text size its field shows its whole placeholder, its buttons
    // their labels, each stepping aside for the one before, and the column grows to hold them.
    auto column = kw::placed_at_least(ku::tree::Element(kw::flex::Column{}.named(list == 0 ? "ignore_column" : "white_column")), x,
                                      0, 208, 200);
    column.common.layout.hug = true;
    if (list != chat_model::comm_window::kIgnoredList) {
        // At the least sizes the anchor changes nothing: the ignored column ends at 208, and 208 +
        // 12 is the 220 this column is given. If the first column grows to 240 wide, this one
        // starts at 252. The name must stay equal to the one given to the first column above.
        column.common.layout.not_before_x = ku::layout::Anchor{"ignore_column", 12, kw::Edge::Right};
    }
    auto& children = column.common.children;
    children.push_back(at(flag_box(c.use, c.use_label, c.use_flag), 0, 0));
    children.push_back(at(kw::label::Label::of(c.list_label).text_size(10).tone(kw::label::Tone::Muted).named(c.use_label_key), 0, 18));
    auto rows = kw::list::List::keyed(
                    [list](const ChatFeature& chat) {
                        // Rows are keyed by their position in the list, the same number SelectRow
                        // sends. After a removal the later names move up and take over the keys of
                        // the rows before them, so a key identifies a place and not a player.
                        std::vector<std::pair<std::size_t, std::string>> out;
                        if (const auto* w = comm(chat)) {
                            for (std::size_t i = 0; i < w->names(list).size(); ++i) out.emplace_back(i, w->names(list)[i]);
                        }
                        return out;
                    },
                    [](const std::pair<std::size_t, std::string>& row) { return row.first; },
                    [list](std::pair<std::size_t, std::string> row) {
                        const std::size_t i = row.first;
                        return std::move(kw::list::ListRow::make()
                                             .on_click(ignore_msg(IgnoreMsg::Kind::SelectRow, list, i))
                                             .selected([list, i](const ChatFeature& chat) {
                                                 const auto* w = comm(chat);
                                                 // The selection is one pair of list and row shared
                                                 // by both columns, so selecting in one list takes
                                                 // the highlight off the other. Comparing the row
                                                 // alone would light the same position in both.
                                                 return w && w->selection == std::pair{list, i};
                                             }))
                            .child(kw::label::Label::of(Text::literal(std::move(row.second))).text_size(10).padding(6, 0, 0, 0));
                    })
                    .row_height(16)
                    .named(c.list);
    // The 80 px hold five rows of 16 and end at 114, just above the name field at 120.
    children.push_back(kw::placed(ku::tree::Element(std::move(rows)), 0, 34, 208, 80));
    // Unlike the picker's field, this one is edited by the application: chat_window_keys changes
    // the text and the caret in the working copy, and the field displays them and reports a
    // request for focus with FocusName.
    auto field = kw::field::Field{}
                     .text(kw::bound<std::string>([list](const ChatFeature& chat) {
                         const auto* w = comm(chat);
                         return w ? w->text(list) : std::string();
                     }))
                     .placeholder(str::character_name)
                     .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([list](const ChatFeature& chat) {
                                        std::optional<kw::field::Selection> caret;
                                        const auto* w = comm(chat);
                                        // No caret is given unless this list's field is the
                                        // focused one, so at most one of the two fields shows it.
                                        if (!w || w->focused != list) return caret;
                                        const auto& f = list == 0 ? w->ignore_caret : w->white_caret;
                                        const std::size_t at = f.cursor(w->text(list));
                                        // Without an anchor both ends are the caret and nothing is
                                        // selected: a caret at 3 gives {3, 3}, while an anchor at
                                        // 0 gives {0, 3}, the first three places.
                                        caret = kw::field::Selection{f.anchor.value_or(at), at};
                                        return caret;
                                    }),
                                    ignore_msg(IgnoreMsg::Kind::FocusName, list))
                     .named(c.field);
    children.push_back(kw::placed_at_least(std::move(field), 0, 120, 104, 20));
    auto add = at(list_button(c.add, str::ignore_list_add, IgnoreMsg::Kind::Add, list, &chat_model::comm_window::CommunicationWindow::can_add), 108, 122);
    // The field's least width of 104 plus this gap of 4 is the 108 above, so the anchor takes
    // effect once the field grows.
    add.common.layout.not_before_x = ku::layout::Anchor{c.field, 4, kw::Edge::Right};
    children.push_back(std::move(add));
    auto remove =
        at(list_button(c.remove, str::ignore_list_remove, IgnoreMsg::Kind::Remove, list, &chat_model::comm_window::CommunicationWindow::can_remove), 160, 122);
    // Add starts at 108 and is at least 48 wide; with the 4 px gap that gives the 160 above. A
    // wider Add label pushes Remove to the right.
    remove.common.layout.not_before_x = ku::layout::Anchor{c.add, 4, kw::Edge::Right};
    children.push_back(std::move(remove));
    children.push_back(at(kw::label::Label::of(c.global_label).text_size(10).tone(kw::label::Tone::Muted).named(c.global), 0, 152));
    for (std::size_t i = 0; i < c.options.size(); ++i) {
        const auto& [name, label, flag] = c.options[i];
        // Boxes are 16 px apart from 170 down, so the ignored column's two stand at 170 and 186.
        children.push_back(at(flag_box(name, label, flag), 0, 170 + 16 * static_cast<float>(i)));
    }
    return column;
}

// Takes no state: what changes while the window is open is read through bindings to the working
// copy, so the root is built once for each opening.
ku::tree::RootSpec ignore_list_root() {
    // At least the design's 440 x 250 body, with the buttons over its lower part; wider where its columns grow.
    constexpr float body_w = 440, body_h = 250;
    auto body = kw::flex::Column{};
    body.common.children.push_back(comm_column(chat_model::comm_window::kIgnoredList, 0));
    // The column has to follow the ignored one, whose name its anchor refers to. At the least
    // sizes it spans 220 to 428, inside the 440 px body.
    body.common.children.push_back(comm_column(chat_model::comm_window::kAllowedList, 220));
    auto window = kw::window::Window::make(ignore_list_id)
                      .titled(str::ignore_list_title)
                      .with_close()
                      .on_close(ignore_msg(IgnoreMsg::Kind::Close))
                      .at_least(body_w + 2 * kw::window::INSET, kw::window::TITLED_BODY_TOP + body_h + kw::window::INSET)
                      .with_body(ku::tree::Element(std::move(body)))
                      .button(kw::button::Button::label(str::cancel, ignore_msg(IgnoreMsg::Kind::Close)).keyed("cancel"))
                      .button(kw::button::Button::label(str::ignore_list_save, ignore_msg(IgnoreMsg::Kind::SaveClose))
                                  .keyed("save")
                                  .style(kw::button::ButtonStyle::Primary));
    return kw::window::Window::root(std::move(window));
}

}  // namespace

// Brings the picker's root in line with channel_picker. The key remembers which variant was built
// last, waiting or loaded, and is empty when none stands.
void ChatFeature::sync_channels_root(bool inert) {
    auto& picker = channel_picker;
    // With the picker closed and the interface not ready there is no root to tend, so the key is
    // dropped to force a build at the next opening. An open picker goes on whatever the state.
    if (!picker.open && core.ui.state != ui_bridge::UiSlot::State::Ready) {
        picker.key.reset();
        return;
    }
    core.with_ui([&](ku::tree::Ui& tree) {
        const bool waiting = panel.picker_requested;
        bool build = false;
        if (!picker.open) {
            tree.close(channels_id);
            picker.key.reset();
        } else {
            // An empty key equals neither value, so a fresh opening builds. Opening while the list
            // is awaited stores true; when it arrives waiting turns false, the comparison fails
            // and the window is rebuilt with rows. The is_open check also rebuilds a root that has
            // gone from the tree in the meantime.
            build = !(picker.key == waiting && tree.is_open(channels_id));
        }
        if (build) {
            // The old variant has to go first, since the new one is opened under the same id.
            tree.close(channels_id);
            tree.open(channels_root(waiting, tree.metrics));
            // Frames the new root within this pass, before the log lines below ask where its parts
            // stand.
            tree.frame_root(channels_id, ku::AppRef(std::as_const(core)), core.clock.now());
            picker.key = waiting;
            app::log_window_shown(tree, channels_id);
            if (!waiting) {
                // Where each channel's row stands, for whoever drives the client from outside.
                std::string rows;
                for (const auto& [id, name] : panel.picker_rows()) {
                    // The path joins the list's name "list" with the row's key, which is the
                    // channel id; changing either in channels_root breaks this lookup.
                    rows += fmt::format(" row_{}={}", id, app::part_rect_text(tree, channels_id, fmt::format("list/{}", id)));
                }
                spdlog::info("channels: picker rows{}", rows);
            }
        }
        // Set on each pass and not just after a build, because inert can change while the window
        // stands. The check covers the pass that has just closed it.
        if (tree.is_open(channels_id)) tree.set_inert(channels_id, inert);
    });
}

// Opens or closes the root when it disagrees with the presence of the working copy. No key is
// needed as for the picker, because there is one variant and its bindings follow the data.
void ChatFeature::sync_ignore_list_root() {
    if (!ignore_window && core.ui.state != ui_bridge::UiSlot::State::Ready) return;
    core.with_ui([&](ku::tree::Ui& tree) {
        const bool open = tree.is_open(ignore_list_id);
        if (ignore_window && !open) {
            tree.open(ignore_list_root());
            tree.frame_root(ignore_list_id, ku::AppRef(std::as_const(core)), core.clock.now());
        } else if (!ignore_window && open) {
            tree.close(ignore_list_id);
        }
    });
}

// Runs the ignore list's sync before marking its root inert, so a window requested since the last
// pass is already in the tree by then.
void ChatFeature::sync_chat_windows(bool inert) {
    sync_channels_root(inert);
    sync_ignore_list_root();
    if (ignore_window) {
        core.with_ui([&](ku::tree::Ui& tree) { tree.set_inert(ignore_list_id, inert); });
    }
}

// The messages built by picker_msg and ignore_msg come back through these routes, chosen by the
// handler's parameter type.
void ChatFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &ChatFeature::apply_chat_message);
    routes.add(*this, &ChatFeature::apply_channel_picker_msg);
    routes.add(*this, &ChatFeature::apply_ignore_list_msg);
}

void ChatFeature::apply_channel_picker_msg(const ChannelPickerMsg& msg) {
    // A message sent before the picker closed may still arrive afterwards; it is dropped so that
    // it can't commit or edit a closed picker.
    if (!channel_picker.open) return;
    switch (msg.kind) {
        case PickerMsg::Kind::ClickRow: click_picker_row(msg.row); break;
        case PickerMsg::Kind::Commit: commit_channel_picker(); break;
        case PickerMsg::Kind::Close: channel_picker.close(); break;
        // Stores the whole new text, not a single change; the field's binding then shows it.
        case PickerMsg::Kind::EditName: channel_picker.name = msg.name; break;
        case PickerMsg::Kind::Noop: break;
    }
}

// Translates window messages into the working copy's own. Cancel and Close both end as W::Cancel,
// while SaveClose becomes W::Save.
void ChatFeature::apply_ignore_list_msg(const IgnoreListMsg& msg) {
    using W = chat_model::comm_window::IgnoreWindowMsg;
    switch (msg.kind) {
        case IgnoreMsg::Kind::ToggleOption: apply_ignore_window_message({W::ToggleFlag{msg.arg}}); break;
        case IgnoreMsg::Kind::SelectRow: apply_ignore_window_message({W::SelectRow{msg.arg, msg.row}}); break;
        case IgnoreMsg::Kind::FocusName: apply_ignore_window_message({W::FocusField{msg.arg}}); break;
        case IgnoreMsg::Kind::Add: apply_ignore_window_message({W::Add{msg.arg}}); break;
        case IgnoreMsg::Kind::Remove: apply_ignore_window_message({W::Remove{msg.arg}}); break;
        case IgnoreMsg::Kind::SaveClose: apply_ignore_window_message({W::Save{}}); break;
        case IgnoreMsg::Kind::Close: apply_ignore_window_message({W::Cancel{}}); break;
    }
}

// Handles keys for whichever window is open, the ignore list first: while it exists its block
// returns in each case, so the picker's keys below aren't reached. NotTaken leaves the decision to
// the caller, as ignore_list_keys and channel_picker_keys rely on.
TakerResult ChatFeature::chat_window_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    // The Ignore List: typing into the focused name field, Tab moves between the two, Enter adds, Escape cancels.
    if (ignore_window) {
        auto& w = *ignore_window;
        if (typed && w.focused) {
            w.caret(*w.focused).type_char(w.text(*w.focused), typed->c);
            return TakerResult::Taken;
        }
        // Mouse events end here, and so does text typed while neither field has the focus.
        if (!key) return TakerResult::NotTaken;
        // Releases are taken without effect, so that the actions below run once per key press and
        // the release doesn't travel on.
        if (!key->pressed) return TakerResult::Taken;
        if (key->code == Key::Escape) {
            // Return straight after this: cancelling may discard the working copy that w refers
            // to.
            apply_ignore_window_message({chat_model::comm_window::IgnoreWindowMsg::Cancel{}});
            return TakerResult::Taken;
        }
        // Tested before the focus check below, so Tab can also enter a field when neither has the
        // focus.
        if (const auto back = input_model::tab_press(event)) {
            // The name field under the ignored players, then the one under the allowed players.
            static constexpr std::uint8_t fields[] = {chat_model::comm_window::kIgnoredList,
                                                      chat_model::comm_window::kAllowedList};
            // The array gives the tab order. The callback focuses the chosen field and selects its
            // whole name.
            input_model::tab_enter(fields, w.focused, *back, [&](std::uint8_t list) {
                w.focus_field(list);
                w.caret(list).select_all(w.text(list));
            });
            return TakerResult::Taken;
        }
        if (!w.focused) return TakerResult::NotTaken;
        const std::uint8_t list = *w.focused;
        if (key->code == Key::Enter) {
            w.add(list);
            return TakerResult::Taken;
        }
        const auto m = key->modifiers;
        std::optional<std::string> paste;
        // The clipboard is read for plain Ctrl+V alone; with Shift or Alt held as well, or for
        // other keys, the caret code is passed no paste text.
        if (m.ctrl && !m.shift && !m.alt && key->code == Key::V) paste = core.clipboard_text();
        // The view passed here points into paste, which must therefore live until the call
        // returns.
        auto outcome = w.caret(list).handle_key(w.text(list), key->code, m, paste ? std::optional<std::string_view>(*paste) : std::nullopt);
        using Kind = kemu::ui::widgets::field::cursor::KeyOutcome::Kind;
        // The caret code hands copied text back in its outcome, and putting it on the clipboard is
        // left to this method.
        if (outcome.kind == Kind::Copied) core.copy_to_clipboard(outcome.copied);
        // Once a field has the focus each key press counts as taken, even one that changed
        // nothing, so typing can't set off other shortcuts.
        return TakerResult::Taken;
    }
    // The picker: Enter commits it and Escape closes it, whatever has the focus.
    if (channel_picker.open && key && key->pressed) {
        if (key->code == Key::Enter) {
            commit_channel_picker();
            return TakerResult::Taken;
        }
        if (key->code == Key::Escape) {
            channel_picker.close();
            return TakerResult::Taken;
        }
    }
    // Other keys, and releases, are left to channel_picker_keys, which does the picker's text
    // editing.
    return TakerResult::NotTaken;
}

// Makes the ignore list modal for the keyboard and the wheel. Keys that chat_window_keys declines,
// such as a letter with no field focused, are swallowed here, while mouse events other than the
// wheel pass on as NotTaken.
TakerResult ChatFeature::ignore_list_keys(const kemu::platform::InputEvent& event) {
    const bool wheel = std::holds_alternative<in::MouseWheel>(event);
    if (ignore_window) {
        if (wheel) return TakerResult::Taken;
        if (const auto r = chat_window_keys(event); r != TakerResult::NotTaken) return r;
        if (input_model::is_key_or_text(event)) return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

// Makes the picker modal for the keyboard. Enter and Escape are settled by chat_window_keys; of
// the rest, typed characters and Backspace edit the name and other keys are taken without effect.
TakerResult ChatFeature::channel_picker_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    if (channel_picker.open && input_model::is_key_or_text(event)) {
        if (const auto r = chat_window_keys(event); r != TakerResult::NotTaken) return r;
        // Created anew for each event, so no caret or selection carries over from one key to the
        // next; the name itself is kept in channel_picker.
        kemu::ui::widgets::field::cursor::TextField field;
        field.max_chars = 32;
        if (typed) (void)field.type_char(channel_picker.name, typed->c);
        // Modifiers are passed as none, so Ctrl+Backspace acts like plain Backspace.
        if (key && key->pressed && key->code == Key::Backspace) (void)field.handle_key(channel_picker.name, key->code, {});
        return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

// The windows' part in the core's loops: the channel picker and the ignore list are modal; leaving the game
// closes the picker.

void ChatFeature::sync_roots(const SyncPass& pass) { sync_chat_windows(pass.keyboard); }

// The toggle asked about makes no difference: either window being open counts as modal for all of
// them.
bool ChatFeature::modal_open(std::optional<ToggleId>) const { return channel_picker.open || ignore_window.has_value(); }

// Changes the state alone; the next sync pass finds the windows gone and closes their roots. Edits
// in the ignore list's working copy that weren't saved are dropped with it.
void ChatFeature::leave_game() {
    channel_picker = {};
    ignore_window.reset();
}

}  // namespace vandel::app::chat
