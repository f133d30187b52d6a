#pragma once
// ClientApp's names for the entries of the hotkeys and action bars: the bars and lines of the character in play,
// what a bound key or a clicked cell does, the bars on screen and the hotkey windows. The record inherits them;
// each forwards to the feature (hotkeys_feature.hpp), which the feature host owns. UI thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/hotkeys/hotkeys.hpp"
#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::hotkeys {

class HotkeysFeature;

class HotkeysEntries {
public:
    void ensure_action_bars();
    bool set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg);
    bool bars_locked_notice();
    std::optional<CellRef> free_bar_cell();
    bool bar_shown(std::size_t bar) const;
    bool bar_saveable(std::size_t bar) const;
    bool release_owner(const ComboCheck& check);
    void edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit);
    ComboCheck check_combo(const ::vandel::hotkeys::KeyCombo& combo, std::optional<std::size_t> skip_line,
                           std::optional<CellRef> skip_cell, std::optional<::vandel::hotkeys::KeyCombo> pending);
    void rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags);
    void drop_hotkey_capture();
    void refresh_action_drop();
    std::vector<hud::settings::MineLine> my_hotkey_lines();

    bool dispatch_bound_combo(const ::vandel::hotkeys::KeyCombo& press);
    std::optional<CellRef> bar_slot_for_combo(kemu::platform::Key key, kemu::platform::Modifiers flags);
    bool bar_combo_fires_action(kemu::platform::Key key, kemu::platform::Modifiers flags);
    void fire_bar_slot(std::size_t bar, std::size_t cell);
    void run_hotkey_line(const ::vandel::hotkeys::Hotkey& line);
    const std::string* held_say_text(const ::vandel::hotkeys::KeyCombo& press);
    std::optional<std::chrono::milliseconds> held_spell_lock(const ::vandel::hotkeys::KeyCombo& press);
    std::optional<actionbar::BattleAction> combo_battle_key(const ::vandel::hotkeys::KeyCombo& press);
    void battle_key(actionbar::BattleAction action);
    void use_item_by_id(std::uint16_t id, std::uint8_t count);
    void use_item_in_mode(std::uint16_t id, std::uint8_t count, ::vandel::hotkeys::ItemUseMode mode);
    void say_after_hotkey_delay(std::string text);
    void send_due_says(kemu::base::SteadyTime now);
    void hotkey_key_press(const kemu::platform::input::Key& key);
    void hotkey_key_release(kemu::platform::Key key);
    void tick_hotkeys(kemu::base::SteadyTime now);

    std::optional<hud::hotkey_bar::BarsKey> action_bars_key() const;
    void sync_action_bars_root();
    hud::hotkey_bar::CellFace action_cell_face(std::uint64_t bar, std::uint64_t cell) const;
    bool action_cell_open_at(float x, float y) const;

    void open_hotkey_assign(std::size_t line);
    void open_action_text_assign_on(std::size_t bar, std::size_t slot);
    void open_cell_key_capture(std::size_t bar, std::size_t slot);
    void abandon_action_key_capture();
    void open_parameter_assign_on(std::size_t bar, std::size_t slot, std::string parameter);
    bool object_selection_active() const;
    ::vandel::input::TakerResult action_key_capture_input(const kemu::platform::InputEvent& event);
    ::vandel::input::TakerResult hotkey_add_capture_keys(const kemu::platform::InputEvent& event);
    void confirm_hotkey_assign();
    void resolve_select_object(float x, float y);
    void sync_hotkey_windows(bool inert);

    // Set once when the features are declared.
    HotkeysFeature* hotkeys = nullptr;
};

}  // namespace vandel::app::hotkeys
