// ClientApp's hotkey entries, each forwarded to the feature. UI thread only.

#include "client/app/hotkeys/hotkeys_entries.hpp"

#include <utility>

#include "client/app/hotkeys/hotkeys_feature.hpp"

namespace vandel::app::hotkeys {

void HotkeysEntries::ensure_action_bars() { hotkeys->ensure_action_bars(); }

bool HotkeysEntries::set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg) {
    return hotkeys->set_action_bar_cfg(bar, std::move(cfg));
}

bool HotkeysEntries::bars_locked_notice() { return hotkeys->bars_locked_notice(); }

std::optional<CellRef> HotkeysEntries::free_bar_cell() { return hotkeys->free_bar_cell(); }

bool HotkeysEntries::bar_shown(std::size_t bar) const { return hotkeys->bar_shown(bar); }

bool HotkeysEntries::bar_saveable(std::size_t bar) const { return hotkeys->bar_saveable(bar); }

bool HotkeysEntries::release_owner(const ComboCheck& check) { return hotkeys->release_owner(check); }

void HotkeysEntries::edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit) {
    hotkeys->edit_bar(bar, cell, edit);
}

ComboCheck HotkeysEntries::check_combo(const ::vandel::hotkeys::KeyCombo& combo, std::optional<std::size_t> skip_line,
                                       std::optional<CellRef> skip_cell,
                                       std::optional<::vandel::hotkeys::KeyCombo> pending) {
    return hotkeys->check_combo(combo, skip_line, skip_cell, pending);
}

void HotkeysEntries::rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags) {
    hotkeys->rebind_hotkey(line, key, flags);
}

void HotkeysEntries::drop_hotkey_capture() { hotkeys->drop_hotkey_capture(); }

void HotkeysEntries::refresh_action_drop() { hotkeys->refresh_action_drop(); }

std::vector<hud::settings::MineLine> HotkeysEntries::my_hotkey_lines() { return hotkeys->my_hotkey_lines(); }

bool HotkeysEntries::dispatch_bound_combo(const ::vandel::hotkeys::KeyCombo& press) {
    return hotkeys->dispatch_bound_combo(press);
}

std::optional<CellRef> HotkeysEntries::bar_slot_for_combo(kemu::platform::Key key, kemu::platform::Modifiers flags) {
    return hotkeys->bar_slot_for_combo(key, flags);
}

bool HotkeysEntries::bar_combo_fires_action(kemu::platform::Key key, kemu::platform::Modifiers flags) {
    return hotkeys->bar_combo_fires_action(key, flags);
}

void HotkeysEntries::fire_bar_slot(std::size_t bar, std::size_t cell) { hotkeys->fire_bar_slot(bar, cell); }

void HotkeysEntries::run_hotkey_line(const ::vandel::hotkeys::Hotkey& line) { hotkeys->run_hotkey_line(line); }

const std::string* HotkeysEntries::held_say_text(const ::vandel::hotkeys::KeyCombo& press) {
    return hotkeys->held_say_text(press);
}

std::optional<std::chrono::milliseconds> HotkeysEntries::held_spell_lock(const ::vandel::hotkeys::KeyCombo& press) {
    return hotkeys->held_spell_lock(press);
}

std::optional<actionbar::BattleAction> HotkeysEntries::combo_battle_key(const ::vandel::hotkeys::KeyCombo& press) {
    return hotkeys->combo_battle_key(press);
}

void HotkeysEntries::battle_key(actionbar::BattleAction action) { hotkeys->battle_key(action); }

void HotkeysEntries::use_item_by_id(std::uint16_t id, std::uint8_t count) { hotkeys->use_item_by_id(id, count); }

void HotkeysEntries::use_item_in_mode(std::uint16_t id, std::uint8_t count, ::vandel::hotkeys::ItemUseMode mode) {
    hotkeys->use_item_in_mode(id, count, mode);
}

void HotkeysEntries::say_after_hotkey_delay(std::string text) { hotkeys->say_after_hotkey_delay(std::move(text)); }

void HotkeysEntries::send_due_says(kemu::base::SteadyTime now) { hotkeys->send_due_says(now); }

void HotkeysEntries::hotkey_key_press(const kemu::platform::input::Key& key) { hotkeys->hotkey_key_press(key); }

void HotkeysEntries::hotkey_key_release(kemu::platform::Key key) { hotkeys->hotkey_key_release(key); }

void HotkeysEntries::tick_hotkeys(kemu::base::SteadyTime now) { hotkeys->tick_hotkeys(now); }

std::optional<hud::hotkey_bar::BarsKey> HotkeysEntries::action_bars_key() const { return hotkeys->action_bars_key(); }

void HotkeysEntries::sync_action_bars_root() { hotkeys->sync_action_bars_root(); }

hud::hotkey_bar::CellFace HotkeysEntries::action_cell_face(std::uint64_t bar, std::uint64_t cell) const {
    return hotkeys->action_cell_face(bar, cell);
}

bool HotkeysEntries::action_cell_open_at(float x, float y) const { return hotkeys->action_cell_open_at(x, y); }

void HotkeysEntries::open_hotkey_assign(std::size_t line) { hotkeys->open_hotkey_assign(line); }

void HotkeysEntries::open_action_text_assign_on(std::size_t bar, std::size_t slot) {
    hotkeys->open_action_text_assign_on(bar, slot);
}

void HotkeysEntries::open_cell_key_capture(std::size_t bar, std::size_t slot) {
    hotkeys->open_cell_key_capture(bar, slot);
}

void HotkeysEntries::abandon_action_key_capture() { hotkeys->abandon_action_key_capture(); }

void HotkeysEntries::open_parameter_assign_on(std::size_t bar, std::size_t slot, std::string parameter) {
    hotkeys->open_parameter_assign_on(bar, slot, std::move(parameter));
}

bool HotkeysEntries::object_selection_active() const { return hotkeys->object_selection_active(); }

::vandel::input::TakerResult HotkeysEntries::action_key_capture_input(const kemu::platform::InputEvent& event) {
    return hotkeys->action_key_capture_input(event);
}

::vandel::input::TakerResult HotkeysEntries::hotkey_add_capture_keys(const kemu::platform::InputEvent& event) {
    return hotkeys->hotkey_add_capture_keys(event);
}

void HotkeysEntries::confirm_hotkey_assign() { hotkeys->confirm_hotkey_assign(); }

void HotkeysEntries::resolve_select_object(float x, float y) { hotkeys->resolve_select_object(x, y); }

void HotkeysEntries::sync_hotkey_windows(bool inert) { hotkeys->sync_hotkey_windows(inert); }

}  // namespace vandel::app::hotkeys
