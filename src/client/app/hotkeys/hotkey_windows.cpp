// The roots of the hotkey windows: the assign window "hotkey_assign", and the two key captures "add_key" and
// "slot_key", each a dialog of the Options window while that is open. A root is rebuilt only when what gives
// it structure changes; texts and fields are bound to the state. UI thread.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

// The window roots' keyed-root rule is a template over the core.
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkey_windows.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/options/options_feature.hpp"
#include "game/catalog.hpp"
#include "ui/string_names.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::hotkeys {

std::pair<float, float> capture_window_origin(float x, float y, float w, float h, float height) {
    return {std::round(x + (w - kCaptureWidth) / 2), std::round(y + (h - height) / 2)};
}

namespace {

namespace kw = kemu::ui::widgets;
namespace ku = kemu::ui;
using ku::layout::Size;
using ku::strings::Text;
using ku::tree::Element;
using Kind = AssignMsg::Kind;

ku::Msg assign_msg(Kind kind, std::uint8_t arg = 0) {
    AssignMsg m;
    m.kind = kind;
    m.arg = arg;
    return ku::Msg(ui_bridge::UiMsg{m});
}

const HotkeyWindows& windows_of(const HotkeysFeature& hotkeys) { return hotkeys.windows; }

// The item field's text: the catalogue name without its article for a valid id that has one, else as typed.
std::string assign_item_shown(const HotkeyWindows& w) {
    if (const auto id = assign_item_from(w.assign_item_text)) {
        if (const auto name = kemu::game::catalog::name(*id)) {
            std::string_view n = *name;
            if (n.starts_with("a ")) n.remove_prefix(2);
            else if (n.starts_with("an ")) n.remove_prefix(3);
            return std::string(n);
        }
    }
    return w.assign_item_text;
}

Element text_label(std::string_view name, std::string text) {
    return kw::label::Label::of(Text::literal(std::move(text))).named(name);
}

// The structure of the assign window: its target, whether the mode radios and the picture show, and
// whether it is a dialog of the Options window.
std::string assign_key(const HotkeyWindows& w, bool valid_item, bool inside_options) {
    std::string key = w.assign_cell ? fmt::format("cell {} {}", w.assign_cell->first, w.assign_cell->second)
                                    : fmt::format("line {}", w.assign_line.value_or(0));
    const bool mode_section = w.assign_line && valid_item;
    return fmt::format("{} mode={} picture={} options={}", key, mode_section, valid_item, inside_options);
}

ku::tree::RootSpec assign_root(const HotkeysFeature& hotkeys, bool valid_item, bool inside_options) {
    const auto& w = hotkeys.windows;
    const bool cell = w.assign_cell.has_value();
    const bool mode_section = !cell && valid_item;
    // Rows at fixed places in a 284 px body: say, item with its Choose button, mode or send, and for a cell the
    // rule and the battle buttons. The item's picture makes its row taller by what the slot stands above the
    // field. The places are the least: the rows of buttons are as wide as their labels, and the body and the
    // window grow to hold them at a larger text size.
    const float picture = valid_item ? kw::slot::SLOT_SIDE - 20 : 0;
    const float body_h = (cell ? 156 : 118) + picture;
    auto column = kw::flex::Column{};
    column = std::move(column).child(kw::placed(text_label("say_label", "Say"), 0, 0, 284, 14));
    column = std::move(column).child(kw::placed(
        kw::field::Field{}
            .text(kw::bound<std::string>([](const HotkeysFeature& a) { return windows_of(a).assign_text; }))
            .placeholder(Text::literal("Text to say"))
            .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const HotkeysFeature& a) -> std::optional<kw::field::Selection> {
                               const auto& s = windows_of(a);
                               if (s.assign_focus != AssignFocus::Say) return std::nullopt;
                               const std::size_t caret = s.assign_editor.cursor(s.assign_text);
                               const auto sel = s.assign_editor.selection(s.assign_text);
                               return kw::field::Selection{sel ? (sel->first == caret ? sel->second : sel->first) : caret, caret};
                           }),
                           assign_msg(Kind::AssignSayMode))
            .named("say"),
        0, 16, 284, 20));
    column = std::move(column).child(kw::placed(text_label("item_label", "Item"), 0, 40, 284, 14));
    // The field stands beside the picture, centred on it.
    const float field_x = valid_item ? kw::slot::SLOT_SIDE + 6 : 0, field_y = 56 + picture / 2;
    if (valid_item) {
        column = std::move(column).child(kw::placed(
            kw::slot::Slot::bound([](const HotkeysFeature& a) {
                kw::slot::SlotState state;
                const auto& s = windows_of(a);
                if (const auto id = assign_item_from(s.assign_item_text)) {
                    const std::uint64_t count = std::max<std::uint8_t>(s.assign_count, 1);
                    state.item = std::uint64_t{*id} | count << 16;
                }
                return state;
            }).named("item_picture"),
            0, 56, kw::slot::SLOT_SIDE, kw::slot::SLOT_SIDE));
    }
    column = std::move(column).child(kw::placed(
        kw::field::Field{}
            .text(kw::bound<std::string>([](const HotkeysFeature& a) { return assign_item_shown(windows_of(a)); }))
            .placeholder(Text::literal("No item"))
            .edited_by_app(kw::bound<std::optional<kw::field::Selection>>([](const HotkeysFeature& a) -> std::optional<kw::field::Selection> {
                               const auto& s = windows_of(a);
                               if (s.assign_focus != AssignFocus::Item) return std::nullopt;
                               // The field may show the item's name for its id: what Tab selected is all of it.
                               const std::size_t end = assign_item_shown(s).size();
                               const bool selected = s.assign_item_caret.selected(s.assign_item_text, 0).has_value();
                               return kw::field::Selection{selected ? 0 : end, end};
                           }),
                           assign_msg(Kind::AssignItemMode))
            .named("item"),
        field_x, field_y, 204 - field_x, 20));
    column = std::move(column).child(kw::placed(
        kw::button::Button::label(Text::literal("Choose"), assign_msg(Kind::ChooseAssignItem)).named("choose"), 212, field_y + 2, 72, 16));
    const float below = 82 + picture;
    if (mode_section) {
        column = std::move(column).child(kw::placed(text_label("mode_label", "Mode"), 0, below, 284, 14));
        static constexpr std::array<std::string_view, 4> modes{"Use", "On yourself", "On target", "With crosshair"};
        auto radios = kw::flex::Row{}.gap(4);
        for (std::uint8_t m = 0; m < modes.size(); ++m) {
            radios = std::move(radios).child(
                kw::button::Button::toggle("radio", Text::literal(std::string(modes[m])),
                                           [m](const HotkeysFeature& a) { return static_cast<std::uint8_t>(windows_of(a).assign_mode) == m; })
                    .on_click(assign_msg(Kind::SetUseMode, m))
                    .keyed(std::uint64_t{m}));
        }
        column = std::move(column).child(kw::placed_at_least(Element(std::move(radios)), 0, below + 16, 284, 16));
    } else {
        // A check box: its tick says which way the toggle stands, and the note below says what "off" does.
        column = std::move(column).child(kw::placed(
            kw::check::Check::make<HotkeysFeature>("send_immediately", ku::strings::str::send_immediately,
                                              [](const HotkeysFeature& a) { return windows_of(a).assign_send; })
                .on_click(assign_msg(Kind::ToggleSendImmediately)),
            0, below, 140, 16));
        column = std::move(column).child(
            kw::placed(text_label("send_immediately_note", "Off: the text only fills the chat line."), 0, below + 18, 284, 14));
    }
    if (cell) {
        column = std::move(column).child(kw::placed(kw::rule::Rule{}.named("battle_rule"), 0, below + 35, 284, 1));
        column = std::move(column).child(kw::placed(text_label("battle_label", "Battle target (monsters only)"), 0, below + 38, 284, 14));
        static constexpr std::array<std::string_view, 3> actions{"Next Monster", "Previous Monster", "Stop Attack"};
        auto buttons = kw::flex::Row{}.gap(4);
        for (std::uint8_t b = 0; b < actions.size(); ++b) {
            buttons = std::move(buttons).child(
                kw::button::Button::toggle("battle", Text::literal(std::string(actions[b])),
                                           [b](const HotkeysFeature& a) {
                                               const auto& s = windows_of(a);
                                               if (!s.assign_cell || s.assign_cell->first >= kBars) return false;
                                               const auto& binding = a.state.bar(s.assign_cell->first).cells[s.assign_cell->second];
                                               const auto* battle = binding ? std::get_if<actionbar::BattleSlot>(&binding->slot) : nullptr;
                                               return battle && static_cast<std::uint8_t>(battle->action) == b;
                                           })
                    .on_click(assign_msg(Kind::AssignBattleAction, b))
                    .keyed(std::uint64_t{b}));
        }
        column = std::move(column).child(kw::placed_at_least(Element(std::move(buttons)), 0, below + 54, 284, 16));
    }
    std::string title;
    if (cell) {
        title = fmt::format("Action Slot {}", w.assign_cell->second + 1);
    } else if (w.assign_line && *w.assign_line < hotkeys.state.hotkeys.lines.size()) {
        title = fmt::format("Hotkey {}", hotkey_model::combo_label(hotkeys.state.hotkeys.lines[*w.assign_line].combo));
    }
    auto window = kw::window::Window::make(kAssignRoot)
                      .titled(Text::literal(std::move(title)))
                      .with_close()
                      .on_close(assign_msg(Kind::CloseAssign))
                      .at_least(300, body_h + 56)
                      .with_body(Element(std::move(column)))
                      .button(kw::button::Button::label(Text::literal("Clear"), assign_msg(Kind::ClearAssignTarget)).named("clear"))
                      .button(kw::flex::Row{}.width(Size::fill(1)))
                      .button(kw::button::Button::label(Text::literal("Cancel"), assign_msg(Kind::CloseAssign)).named("cancel"))
                      .button(kw::button::Button::label(Text::literal("OK"), assign_msg(Kind::ConfirmAssign))
                                  .named("ok")
                                  .style(kw::button::ButtonStyle::Primary));
    auto root = kw::window::Window::root(std::move(window));
    if (inside_options) root.kind = ku::tree::RootKind::dialog(std::string(app::options::kRootName));
    return root;
}

// The body's width inside a capture window, and the height of one row of its text.
constexpr float kCaptureBody = app::hotkeys::kCaptureWidth - 2 * kw::window::INSET;
float text_row(const ku::text::TextMetrics& metrics) { return metrics.line_height(ku::scale::TextSize{10}.px()); }

// A text wrapped to the body's width at the text size the window is built at: one label a row, in a column named
// `name`.
Element wrapped(std::string_view name, std::string_view text, const ku::text::TextMetrics& metrics) {
    auto column = kw::flex::Column{}.named(name);
    std::size_t i = 0;
    for (auto& row : metrics.wrap(text, ku::scale::TextSize{10}.px(), kCaptureBody)) {
        column = std::move(column).child(kw::label::Label::of(Text::literal(std::move(row))).keyed(std::uint64_t{i++}));
    }
    return column;
}
std::size_t rows_of(std::string_view text, const ku::text::TextMetrics& metrics) {
    return text.empty() ? 0 : metrics.wrap(text, ku::scale::TextSize{10}.px(), kCaptureBody).size();
}

// The capture field: the combination pressed last, and under it the capture's refusal or question, wrapped to
// the window's width.
template <class Part>
Element capture_field(std::string (*combo)(const Part&), std::string_view message, const ku::text::TextMetrics& metrics) {
    return kw::flex::Column{}
        .named("capture")
        .child(kw::field::Field{}
                   .text(kw::bound<std::string>([combo](const Part& a) { return combo(a); }))
                   .align(kw::field::FieldAlign::Center)
                   .named("combo")
                   .with_layout([] {
                       ku::layout::Layout l;
                       l.width = Size::fixed(kCaptureBody - 4);
                       l.height = Size::fixed(20);
                       return l;
                   }()))
        .child(wrapped("message", message, metrics));
}

// A capture window of at least `height`, taller by what its wrapped texts need: a title, `rows` rows of text and
// the 20 px field.
ku::tree::RootSpec capture_root(std::string_view name, float height, std::size_t rows, Element body, Kind close,
                                const std::optional<kemu::graphics::Rect>& options_rect, const ku::text::TextMetrics& metrics) {
    height = std::max(height, kw::window::height_for_body(static_cast<float>(rows) * text_row(metrics) + 20, true, false));
    auto window = kw::window::Window::make(name)
                      .titled(Text::literal("Assign Key"))
                      .with_close()
                      .on_close(assign_msg(close))
                      .width(Size::fixed(kCaptureWidth))
                      .height(Size::fixed(height))
                      .with_body(std::move(body));
    auto root = kw::window::Window::root(std::move(window));
    if (options_rect) {
        const auto [x, y] = capture_window_origin(options_rect->x, options_rect->y, options_rect->w,
                                                  options_rect->h, height);
        root.kind = ku::tree::RootKind::dialog(std::string(app::options::kRootName));
        root.placement = ku::layout::RootPlacement::at({x, y, kCaptureWidth, height});
    }
    return root;
}

std::string combo_text(const std::optional<hotkey_model::KeyCombo>& combo) { return combo ? hotkey_model::combo_label(*combo) : std::string(); }

constexpr std::string_view kAddPrompt = "Press the key combination for the new hotkey.";

// The add-hotkey capture's refusal or question, if any.
std::string add_capture_message(const app::options::OptionsFeature& options) {
    const auto& c = options.hotkey_page.add_capture;
    return c && *c ? **c : std::string();
}

ku::tree::RootSpec add_key_root(const std::string& message, const std::optional<kemu::graphics::Rect>& options_rect,
                                const ku::text::TextMetrics& metrics) {
    auto body = kw::flex::Column{}
                    .child(wrapped("prompt", kAddPrompt, metrics))
                    .child(capture_field<app::options::OptionsFeature>(
                        [](const app::options::OptionsFeature& a) { return combo_text(a.hotkey_page.add_captured); }, message,
                        metrics))
                    .child(text_label("note", "Esc cancels."));
    const std::size_t rows = rows_of(kAddPrompt, metrics) + rows_of(message, metrics) + 1;
    return capture_root(app::hotkeys::kAddKeyRoot, app::hotkeys::kAddKeyHeight, rows, Element(std::move(body)),
                        Kind::CloseAddKeyCapture, options_rect, metrics);
}

ku::tree::RootSpec slot_key_root(const HotkeysFeature& hotkeys, const std::optional<kemu::graphics::Rect>& options_rect,
                                 const ku::text::TextMetrics& metrics) {
    const auto& w = hotkeys.windows;
    const auto [bar, cell] = w.cell_key_capture.value_or(std::pair<std::size_t, std::size_t>{0, 0});
    std::string current = "None";
    if (w.cell_key_capture && bar < kBars && cell < actionbar::kCells) {
        if (const auto key = hotkeys.state.bar(bar).key_of(cell)) current = hotkey_model::combo_label(*key);
    }
    // The slot, then its current key after its caption.
    auto row = kw::flex::Row{}
                   .gap(6)
                   .child(text_label("slot", fmt::format("Action bar {}, slot {}", bar + 1, cell + 1)))
                   .child(kw::flex::Row{}
                              .gap(4)
                              .child(text_label("caption", "Current key:"))
                              .child(text_label("value", std::move(current))));
    const std::string message = w.key_capture_message.value_or("");
    constexpr std::string_view note = "Press a new key for this slot. Esc cancels.";
    auto body = kw::flex::Column{}
                    .child(std::move(row))
                    .child(capture_field<HotkeysFeature>(
                        [](const HotkeysFeature& a) { return combo_text(a.windows.key_capture_captured); }, message, metrics))
                    .child(wrapped("note", note, metrics));
    const std::size_t rows = 1 + rows_of(message, metrics) + rows_of(note, metrics);
    return capture_root(app::hotkeys::kSlotKeyRoot, app::hotkeys::kSlotKeyHeight, rows, Element(std::move(body)),
                        Kind::CloseCellKeyCapture, options_rect, metrics);
}

}  // namespace

void HotkeysFeature::sync_hotkey_windows(bool inert) {
    const bool in_game = core.screen == Screen::InGame && core.in_world;
    auto& w = windows;
    const bool valid_item = assign_item_from(w.assign_item_text).has_value();
    core.with_ui([&](ku::tree::Ui& tree) {
        const bool inside_options = tree.is_open(app::options::kRootName);
        const auto options_rect = inside_options ? tree.rect(app::options::kRootName) : std::nullopt;
        // Opens the root when its key changes, closes it when it is not wanted.
        const auto keep = [&](std::string_view name, std::optional<std::string> key, std::optional<std::string>& memo, auto&& build) {
            if (!key) {
                if (tree.close(name)) spdlog::info("hotkeys: window closed root={}", name);
                memo.reset();
                return;
            }
            if (memo != key || !tree.is_open(name)) {
                // Opened over the old tree: a press held across the rebuild still clicks.
                const bool was_open = tree.is_open(name);
                tree.open(build());
                tree.frame_root(name, ku::AppRef(std::as_const(core)), core.clock.now());
                memo = key;
                if (const auto r = tree.rect(name)) {
                    spdlog::info("hotkeys: window {} root={} rect={},{},{},{}", was_open ? "rebuilt" : "shown", name, r->x, r->y,
                                 r->w, r->h);
                }
            }
            tree.set_inert(name, inert);
        };
        // Picking an item hides the assign window; it comes back unchanged.
        const bool assign_shown = w.assign_open && in_game && !core.feature<app::item_selector::ItemSelectorFeature>().open() && !w.select_pick;
        std::optional<std::string> assign;
        if (assign_shown) assign = assign_key(w, valid_item, inside_options);
        const bool assign_built = assign && assign != w.assign_root_key;
        keep(kAssignRoot, assign, w.assign_root_key, [&] { return assign_root(*this, valid_item, inside_options); });
        if (assign_built) {
            // Where the item row's parts landed, for whoever drives the window from outside.
            const auto at = [&](std::string_view part) { return app::part_rect_text(tree, kAssignRoot, part); };
            spdlog::info("hotkeys: assign window item_text={} item={} picture={} choose={}", w.assign_item_text, at("item"),
                         at("item_picture"), at("choose"));
        }

        // The capture windows are keyed on where the Options window stands, which places them.
        const std::string placed =
            options_rect ? fmt::format("{},{},{},{}", options_rect->x, options_rect->y, options_rect->w, options_rect->h) : "-";
        // And on the capture's message, which they wrap to their width.
        const auto& options = core.feature<app::options::OptionsFeature>();
        std::optional<std::string> add;
        if (options.hotkey_page.add_capture && in_game && inside_options) add = placed + "|" + add_capture_message(options);
        keep(app::hotkeys::kAddKeyRoot, add, w.add_key_root_key,
             [&] { return add_key_root(add_capture_message(options), options_rect, tree.metrics); });

        std::optional<std::string> slot;
        if (w.cell_key_capture && in_game) {
            const auto [bar, cell] = *w.cell_key_capture;
            std::string current;
            if (bar < kBars && cell < actionbar::kCells) {
                if (const auto key = state.bar(bar).key_of(cell)) current = hotkey_model::combo_label(*key);
            }
            slot = fmt::format("{} {} {} {}|{}", bar, cell, current, placed, w.key_capture_message.value_or(""));
        }
        keep(app::hotkeys::kSlotKeyRoot, slot, w.slot_key_root_key, [&] { return slot_key_root(*this, options_rect, tree.metrics); });
    });
}

}  // namespace vandel::app::hotkeys
