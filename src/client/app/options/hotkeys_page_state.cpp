/*
 * Words a hotkey-manager line's action for its row, from either the say text or the item with its
 * way of use.
 */
#include "client/app/options/hotkeys_page_state.hpp"

#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"

namespace vandel::app::options {

std::string hotkey_manager_label(const hotkey_model::Hotkey& line) {
    if (const auto* say = std::get_if<hotkey_model::Say>(&line.action)) return hotkeys::hotkey_slot_label(say->text, 14);
    // An action that is not Say must be Item; std::get throws for any other alternative.
    const auto& item = std::get<hotkey_model::Item>(line.action);
    std::string label = "use item " + actionbar::item_label(item.id, item.count);
    switch (item.mode) {
        // Plain use adds no suffix.
        case hotkey_model::ItemUseMode::Use: break;
        case hotkey_model::ItemUseMode::OnSelf: label += " self"; break;
        case hotkey_model::ItemUseMode::OnTarget: label += " target"; break;
        case hotkey_model::ItemUseMode::WithCrosshair: label += " crosshair"; break;
    }
    return label;
}

}  // namespace vandel::app::options
