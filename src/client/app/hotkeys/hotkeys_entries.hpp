#pragma once
// ClientApp's names for the entries of the hotkeys and action bars: the bars and lines of the character in play,
// what a bound key or a clicked cell does, the bars on screen and the hotkey windows. The record inherits them;
// each forwards to the feature method of the same name (hotkeys_feature.hpp), which the feature host owns. UI
// thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "client/app/entries.hpp"
#include "client/app/hotkeys/hotkeys.hpp"
#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::hotkeys {

class HotkeysEntries : public EntriesBase {
public:
    void ensure_action_bars();
    bool set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg);
    bool release_owner(const ComboCheck& check);
    void edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit);
    ComboCheck check_combo(const hotkey_model::KeyCombo& combo, std::optional<std::size_t> skip_line,
                           std::optional<CellRef> skip_cell, std::optional<hotkey_model::KeyCombo> pending);
    void rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags);
    void drop_hotkey_capture();
    void refresh_action_drop();

    void fire_bar_slot(std::size_t bar, std::size_t cell);
    std::optional<std::chrono::milliseconds> held_spell_lock(const hotkey_model::KeyCombo& press);
    std::optional<actionbar::BattleAction> combo_battle_key(const hotkey_model::KeyCombo& press);
    void battle_key(actionbar::BattleAction action);
    void use_item_by_id(std::uint16_t id, std::uint8_t count);

    void open_hotkey_assign(std::size_t line);
    void open_action_text_assign_on(std::size_t bar, std::size_t slot);
};

}  // namespace vandel::app::hotkeys
