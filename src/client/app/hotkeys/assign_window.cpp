// The assign window's logic: opening it on a hotkey line or a cell, its keys (typing into the focused field,
// Tab and Shift+Tab move between its two fields, Enter confirms, Escape closes), its messages and the
// confirmation that writes the line or the cell. UI thread.

#include <spdlog/spdlog.h>

#include <charconv>
#include <variant>

#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/hotkey_model/firing.hpp"
#include "client/input_model/tab_focus.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "client/persist/hotkeys.hpp"
#include "game/item_types.hpp"

namespace vandel::app::hotkeys {

// Reads an item id from 1 to 65535, with white space around it and one leading plus allowed.
// "+3031" gives 3031, while "0", "12a" and "70000" give nothing.
std::optional<std::uint16_t> assign_item_from(std::string_view text) {
    text = kemu::base::trim(text);
    // from_chars accepts no plus sign, so it is taken off first.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint16_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Checking `end` turns down text with something after the digits; a number too big for 16 bits
    // comes back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

using input_model::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

namespace {

// Opening puts the caret after the text and the focus on the say field, which holds no more than a cell says.
void reset_assign(HotkeyWindows& w, std::string_view text, bool send, std::string item, std::uint8_t count,
                  hotkey_model::ItemUseMode mode) {
    w.assign_text = actionbar::say_text(text);
    w.assign_editor = {};
    // The caret is taken from the stored text rather than from `text`, as say_text may have
    // shortened it.
    w.assign_editor.caret = w.assign_text.size();
    w.assign_send = send;
    w.assign_item_text = std::move(item);
    w.assign_count = count;
    w.assign_mode = mode;
    w.assign_focus = AssignFocus::Say;
    // Each opening starts in the normal form; open_parameter_assign_on switches to the parameter
    // form after this call.
    w.assign_param_mode = false;
    w.assign_open = true;
}

// Without loaded types, or for a placeholder type, the answer is false, so callers need no null
// check of their own.
bool has_flag(const kemu::dat::Things* types, std::uint16_t id, unsigned flag) {
    const auto* type = types ? kemu::game::item_type(*types, id) : nullptr;
    return type && !type->placeholder && kemu::game::item_has_flag(*types, id, flag);
}

}  // namespace

// Fills the window from a hotkey line: a text goes to the say field with its send choice, an item
// to the item field with its count and use mode. A line index past the end leaves the window as it
// was.
void HotkeysFeature::open_hotkey_assign(std::size_t line) {
    const auto& lines = state.hotkeys.lines;
    if (line >= lines.size()) return;
    auto& w = windows;
    std::visit(kemu::base::Overloaded{
                   [&](const hotkey_model::Say& say) { reset_assign(w, say.text, say.send, "", 1, hotkey_model::ItemUseMode::Use); },
                   [&](const hotkey_model::Item& item) {
                       reset_assign(w, "", true, std::to_string(item.id), item.count, item.mode);
                   },
               },
               lines[line].action);
    w.assign_line = line;
    // Only one target may be set. confirm_hotkey_assign looks at the cell first, so a cell left
    // from an earlier opening would get the edit meant for this line.
    w.assign_cell.reset();
}

// Opens the window on a bar cell. Unlike a hotkey line, a cell that holds an item hands over only
// its count and leaves the item field empty.
void HotkeysFeature::open_action_text_assign_on(std::size_t bar, std::size_t slot) {
    if (bar >= kBars || slot >= actionbar::kCells) return;
    // The binding read below must belong to the character in play.
    ensure_action_bars();
    auto& w = windows;
    std::string text;
    bool send = true;
    std::uint8_t count = 1;
    if (const auto& binding = state.bar(bar).cells[slot]) {
        // The defaults above stand for an empty cell and for whatever a slot kind does not set: a
        // spell gives its words and keeps `send` true, a battle action changes nothing.
        std::visit(kemu::base::Overloaded{
                       [&](const actionbar::ItemSlot& item) { count = item.count; },
                       [&](const actionbar::SpellSlot& spell) { text = spell.words; },
                       [&](const actionbar::TextSlot& said) {
                           text = said.text;
                           send = said.send;
                       },
                       [&](const actionbar::BattleSlot&) {},
                   },
                   binding->slot);
    }
    reset_assign(w, text, send, "", count, hotkey_model::ItemUseMode::Use);
    // Clearing the line matters for ClearAssignTarget, which looks at the line first and would
    // otherwise delete a hotkey line instead of emptying this cell.
    w.assign_line.reset();
    w.assign_cell = std::pair{bar, slot};
}

// "Set parameter" on a spell cell: the assign window in its parameter form, starting from the cell's parameter.
void HotkeysFeature::open_parameter_assign_on(std::size_t bar, std::size_t slot, std::string parameter) {
    if (bar >= kBars || slot >= actionbar::kCells) return;
    auto& w = windows;
    reset_assign(w, parameter, true, "", 1, hotkey_model::ItemUseMode::Use);
    w.assign_line.reset();
    w.assign_cell = std::pair{bar, slot};
    // This has to follow reset_assign, which turns the parameter form off.
    w.assign_param_mode = true;
}

// A pick is under way once ChooseAssignItem has stored a hotkey line in `select_pick`; picking for
// a bar cell goes through the item selector and does not count here.
bool HotkeysFeature::object_selection_active() const { return windows.select_pick.has_value(); }

// While the window is open it takes all text and key events, even those it has no use for, so that
// they do not go on to other takers. Other kinds of event are passed on.
TakerResult HotkeysFeature::hotkey_assign_keys(const kemu::platform::InputEvent& event) {
    auto& w = windows;
    if (!w.assign_open) return TakerResult::NotTaken;
    const bool item_field = w.assign_focus == AssignFocus::Item;
    // Typed or pasted, the say field takes what a cell may say and no more.
    w.assign_editor.max_chars = actionbar::kTextLimit;
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        if (!item_field) {
            (void)w.assign_editor.type_char(w.assign_text, typed->c);
        } else if (typed->c >= U'0' && typed->c <= U'9') {
            // A typed digit replaces the selected text, for example after Tab has entered the
            // field.
            w.assign_item_caret.take_selection(w.assign_item_text, 0);
            // Digits are added while the field holds at most five characters. The largest id,
            // 65535, has five; assign_item_from turns down anything greater.
            if (w.assign_item_text.size() <= 5) w.assign_item_text.push_back(static_cast<char>(typed->c));
        }
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    // Releases are taken as well but do nothing, so each key acts once, on its press.
    if (!key->pressed) return TakerResult::Taken;
    if (const auto back = input_model::tab_press(event)) {
        // The say field over the item field.
        static constexpr AssignFocus fields[] = {AssignFocus::Say, AssignFocus::Item};
        // The callback prepares the field being entered, with its text selected in the say field.
        // If tab_enter gives no field, the focus stays where it is.
        w.assign_focus = input_model::tab_enter(fields, w.assign_focus, *back, [&](AssignFocus field) {
                             if (field == AssignFocus::Say) {
                                 w.assign_editor.select_all(w.assign_text);
                             } else {
                                 w.assign_item_caret.enter(w.assign_item_text, 0);
                             }
                         }).value_or(w.assign_focus);
        return TakerResult::Taken;
    }
    // Enter and Escape are handled before the fields, so they work the same whichever field has
    // the focus.
    if (key->code == Key::Enter) {
        confirm_hotkey_assign();
    } else if (key->code == Key::Escape) {
        w.assign_open = false;
    } else if (item_field) {
        // Backspace first tries to remove a selection; only when there was none does it delete the
        // last digit. The item field has no caret movement of its own here, so editing happens at
        // the end.
        if (key->code == Key::Backspace && !w.assign_item_caret.take_selection(w.assign_item_text, 0) &&
            !w.assign_item_text.empty()) {
            w.assign_item_text.pop_back();
        }
    } else {
        std::optional<std::string> paste;
        const auto m = key->modifiers;
        // The clipboard is read only for plain Ctrl+V; with Shift or Alt held, the editor gets the
        // key without any text to paste.
        if (key->code == Key::V && m.ctrl && !m.shift && !m.alt) paste = core.clipboard_text();
        const auto outcome = w.assign_editor.handle_key(w.assign_text, key->code, m, paste);
        // The editor only reports what was copied; putting it on the clipboard is left to this
        // method.
        if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
    }
    return TakerResult::Taken;
}

// Writes the window's contents to its target, a cell or else a hotkey line. An item wins over a
// text, and with neither the target is emptied. Bars are saved through set_action_bar_cfg, lines
// through save_hotkeys_to.
void HotkeysFeature::confirm_hotkey_assign() {
    auto& w = windows;
    if (!w.assign_open) return;
    // 1. The item: an id not allowed on hotkeys makes OK do nothing at all.
    std::optional<std::pair<std::uint16_t, std::uint8_t>> item;
    if (const auto id = assign_item_from(w.assign_item_text)) {
        // Returning before anything is changed leaves the window open, so another id can be
        // entered.
        if (!item_selector_model::hotkey_item_allowed(*id)) return;
        const bool fluid = has_flag(core.things.get(), *id, kemu::dat::flag::fluid_container);
        // A fluid container keeps its count exactly as it is; for any other item clamp_count
        // brings it into the range for that id.
        item = std::pair{*id, fluid ? w.assign_count : item_selector_model::clamp_count(*id, w.assign_count)};
    }
    // 2. The text counts when it holds more than white space, and is kept as typed.
    const bool has_text = !kemu::base::trim(w.assign_text).empty();

    if (w.assign_cell) {
        const auto [bar, cell] = *w.assign_cell;
        // The window closes before the lock is checked, so on locked bars the player gets the
        // notice and the edit is dropped.
        w.assign_open = false;
        if (w.assign_param_mode) {
            w.assign_param_mode = false;
            // The lock is tested first, so its notice appears before the index is looked at.
            if (bars_locked_notice() || bar >= kBars) return;
            ensure_action_bars();
            // The edit is made on a copy and handed over whole, so that set_action_bar_cfg stores
            // and saves it in one place.
            auto cfg = state.bar(bar);
            actionbar::set_spell_param(cfg, cell, w.assign_text);
            set_action_bar_cfg(bar, std::move(cfg));
            return;
        }
        if (bars_locked_notice() || bar >= kBars) return;
        ensure_action_bars();
        auto cfg = state.bar(bar);
        if (item) {
            actionbar::set_payload(cfg, cell, actionbar::ItemSlot{item->first, item->second});
        } else if (!has_text) {
            // Text of white space alone counts as none, so confirming with both fields blank
            // clears the cell.
            actionbar::clear_slot(cfg, cell);
        } else if (!w.assign_send) {
            // A text that only fills the chat line stays a text, even when it is the words of a
            // spell; the spell lookup below is for texts sent at once.
            actionbar::set_payload(cfg, cell, actionbar::TextSlot{w.assign_text, false});
        } else if (const auto spell = hotkey_model::spell_of_phrase(w.assign_text)) {
            actionbar::assign_spell(cfg, cell, spell->row);
            // The parameter belongs to the spell just placed, so it is set second; a phrase
            // without one writes an empty parameter.
            actionbar::set_spell_param(cfg, cell, spell->param.value_or(""));
        } else {
            actionbar::set_payload(cfg, cell, actionbar::TextSlot{w.assign_text, true});
        }
        set_action_bar_cfg(bar, std::move(cfg));
        return;
    }
    if (!w.assign_line) {
        w.assign_open = false;
        return;
    }
    auto& lines = state.hotkeys.lines;
    const std::size_t index = *w.assign_line;
    // The index was stored when the window opened, and the list may have become shorter since
    // then.
    if (index < lines.size()) {
        if (item) {
            lines[index].action = hotkey_model::Item{item->first, item->second, w.assign_mode};
        } else if (!has_text) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
            core.feature<app::options::OptionsFeature>().hotkey_page.selected_line.reset();
            drop_hotkey_capture();
        } else {
            lines[index].action = hotkey_model::Say{w.assign_text, w.assign_send};
        }
    }
    w.assign_open = false;
    // Without a path the change lives in memory only. A failed write is logged and the change in
    // memory stays.
    if (state.hotkeys_path) {
        if (auto saved = persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys); !saved) {
            spdlog::error("hotkeys: saving the lines failed e={}", saved.error().message());
        }
    }
}

// Applies one message from the windows. Messages that edit a bar cell follow the same steps as
// confirming: check the lock, load the bars, change a copy, then store it.
void HotkeysFeature::apply_assign_msg(const AssignMsg& msg) {
    using Kind = AssignMsg::Kind;
    auto& w = windows;
    switch (msg.kind) {
        case Kind::AssignSayMode: w.assign_focus = AssignFocus::Say; return;
        case Kind::AssignItemMode: w.assign_focus = AssignFocus::Item; return;
        case Kind::ChooseAssignItem:
            if (!w.assign_open) return;
            if (w.assign_cell) {
                const auto [bar, cell] = *w.assign_cell;
                // For a cell the item selector takes over with the same bar and slot.
                core.feature<app::item_selector::ItemSelectorFeature>().open_item_selector_on(bar, cell);
            } else if (w.assign_line) {
                // For a line its index is remembered, which makes object_selection_active true.
                w.select_pick = *w.assign_line;
            }
            return;
        case Kind::ToggleSendImmediately: w.assign_send = !w.assign_send; return;
        case Kind::SetUseMode:
            // The argument is a bare number, so it is checked before the cast; a value above the
            // last mode leaves the mode unchanged.
            if (msg.arg <= static_cast<std::uint8_t>(hotkey_model::ItemUseMode::WithCrosshair)) {
                w.assign_mode = static_cast<hotkey_model::ItemUseMode>(msg.arg);
            }
            return;
        case Kind::AssignBattleAction:
            // The lock check stands last because it also shows a message: the notice appears only
            // when there is a cell and a valid action to refuse.
            if (w.assign_cell && msg.arg <= static_cast<std::uint8_t>(actionbar::BattleAction::Stop) && !bars_locked_notice()) {
                const auto [bar, cell] = *w.assign_cell;
                if (bar < kBars) {
                    ensure_action_bars();
                    auto cfg = state.bar(bar);
                    actionbar::set_payload(cfg, cell, actionbar::BattleSlot{static_cast<actionbar::BattleAction>(msg.arg)});
                    set_action_bar_cfg(bar, std::move(cfg));
                }
            }
            // The window closes in every case, also when the bars are locked or the target is a
            // hotkey line, for which nothing is stored.
            w.assign_open = false;
            return;
        case Kind::ClearAssignTarget:
            if (w.assign_line) {
                auto& lines = state.hotkeys.lines;
                if (*w.assign_line < lines.size()) {
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*w.assign_line));
                    core.feature<app::options::OptionsFeature>().hotkey_page.selected_line.reset();
                    drop_hotkey_capture();
                }
                w.assign_open = false;
                if (state.hotkeys_path) (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
            } else if (w.assign_cell) {
                const auto [bar, cell] = *w.assign_cell;
                if (!bars_locked_notice() && bar < kBars) {
                    ensure_action_bars();
                    auto cfg = state.bar(bar);
                    // In the parameter form only the parameter is emptied and the spell stays in
                    // its cell; otherwise the slot itself is cleared.
                    if (w.assign_param_mode) {
                        actionbar::set_spell_param(cfg, cell, "");
                    } else {
                        actionbar::clear_slot(cfg, cell);
                    }
                    set_action_bar_cfg(bar, std::move(cfg));
                }
                w.assign_param_mode = false;
                w.assign_open = false;
            }
            return;
        // The fields keep their contents, which does no harm: confirming needs an open window, and
        // each opening fills them anew.
        case Kind::CloseAssign: w.assign_open = false; return;
        case Kind::ConfirmAssign: confirm_hotkey_assign(); return;
        case Kind::CloseAddKeyCapture: core.feature<app::options::OptionsFeature>().hotkey_page.add_capture.reset(); return;
        case Kind::CloseCellKeyCapture: abandon_action_key_capture(); return;
    }
}

}  // namespace vandel::app::hotkeys
