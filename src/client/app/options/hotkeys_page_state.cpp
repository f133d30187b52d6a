#include "client/app/options/hotkeys_page_state.hpp"

#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"

namespace vandel::hud::settings {

std::string hotkey_manager_label(const hotkeys::Hotkey& line) {
    if (const auto* say = std::get_if<hotkeys::Say>(&line.action)) return hotkey_bar::hotkey_slot_label(say->text, 14);
    const auto& item = std::get<hotkeys::Item>(line.action);
    std::string label = "use item " + actionbar::item_label(item.id, item.count);
    switch (item.mode) {
        case hotkeys::ItemUseMode::Use: break;
        case hotkeys::ItemUseMode::OnSelf: label += " self"; break;
        case hotkeys::ItemUseMode::OnTarget: label += " target"; break;
        case hotkeys::ItemUseMode::WithCrosshair: label += " crosshair"; break;
    }
    return label;
}

}  // namespace vandel::hud::settings
