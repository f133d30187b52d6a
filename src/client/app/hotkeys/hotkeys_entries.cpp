// ClientApp's hotkey entries, each forwarded to the feature. UI thread only.

#include "client/app/hotkeys/hotkeys_entries.hpp"

#include <utility>

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"

namespace vandel::app::hotkeys {

// Each entry looks the feature up through entries_core() at the moment of the call and keeps
// nothing itself, so the bars, lines and captures have one holder, the feature's own state.
void HotkeysEntries::ensure_action_bars() { entries_core().feature<HotkeysFeature>().ensure_action_bars(); }

// False does not mean the edit was refused: a bar whose saved form could not be read still takes
// it in memory. The bar is taken by value and moved on, so it is not copied again here.
bool HotkeysEntries::set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg) {
    return entries_core().feature<HotkeysFeature>().set_action_bar_cfg(bar, std::move(cfg));
}

bool HotkeysEntries::release_owner(const ComboCheck& check) {
    return entries_core().feature<HotkeysFeature>().release_owner(check);
}

void HotkeysEntries::edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit) {
    entries_core().feature<HotkeysFeature>().edit_bar(bar, cell, edit);
}

// The two skips name the line or cell being edited, so that its own key is no conflict. With F5 on
// another cell, a call without `pending` yields AskAgain, and one with `pending` F5 yields
// TakeFromCell, which release_owner then carries out.
ComboCheck HotkeysEntries::check_combo(const hotkey_model::KeyCombo& combo, std::optional<std::size_t> skip_line,
                                       std::optional<CellRef> skip_cell,
                                       std::optional<hotkey_model::KeyCombo> pending) {
    return entries_core().feature<HotkeysFeature>().check_combo(combo, skip_line, skip_cell, pending);
}

void HotkeysEntries::rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags) {
    entries_core().feature<HotkeysFeature>().rebind_hotkey(line, key, flags);
}

void HotkeysEntries::drop_hotkey_capture() { entries_core().feature<HotkeysFeature>().drop_hotkey_capture(); }

void HotkeysEntries::refresh_action_drop() { entries_core().feature<HotkeysFeature>().refresh_action_drop(); }

void HotkeysEntries::fire_bar_slot(std::size_t bar, std::size_t cell) {
    entries_core().feature<HotkeysFeature>().fire_bar_slot(bar, cell);
}

std::optional<std::chrono::milliseconds> HotkeysEntries::held_spell_lock(const hotkey_model::KeyCombo& press) {
    return entries_core().feature<HotkeysFeature>().held_spell_lock(press);
}

std::optional<actionbar::BattleAction> HotkeysEntries::combo_battle_key(const hotkey_model::KeyCombo& press) {
    return entries_core().feature<HotkeysFeature>().combo_battle_key(press);
}

void HotkeysEntries::battle_key(actionbar::BattleAction action) {
    entries_core().feature<HotkeysFeature>().battle_key(action);
}

void HotkeysEntries::use_item_by_id(std::uint16_t id, std::uint8_t count) {
    entries_core().feature<HotkeysFeature>().use_item_by_id(id, count);
}

// `line` is a zero-based index into the hotkey lines, so a line just appended is size() - 1.
void HotkeysEntries::open_hotkey_assign(std::size_t line) {
    entries_core().feature<HotkeysFeature>().open_hotkey_assign(line);
}

// Both indices count from zero: (0, 1) is the second cell of bar 0.
void HotkeysEntries::open_action_text_assign_on(std::size_t bar, std::size_t slot) {
    entries_core().feature<HotkeysFeature>().open_action_text_assign_on(bar, slot);
}

}  // namespace vandel::app::hotkeys
