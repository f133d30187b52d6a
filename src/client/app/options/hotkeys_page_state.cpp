#include "client/app/options/hotkeys_page_state.hpp"

#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"

namespace vandel::app::options {

std::string hotkey_manager_label(const vandel::hotkeys::Hotkey& line) {
    if (const auto* say = std::get_if<vandel::hotkeys::Say>(&line.action)) return hotkeys::hotkey_slot_label(say->text, 14);
    const auto& item = std::get<vandel::hotkeys::Item>(line.action);
    std::string label = "use item " + actionbar::item_label(item.id, item.count);
    switch (item.mode) {
        case vandel::hotkeys::ItemUseMode::Use: break;
        case vandel::hotkeys::ItemUseMode::OnSelf: label += " self"; break;
        case vandel::hotkeys::ItemUseMode::OnTarget: label += " target"; break;
        case vandel::hotkeys::ItemUseMode::WithCrosshair: label += " crosshair"; break;
    }
    return label;
}

}  // namespace vandel::app::options
