// The full map's keys and wheel while it is the open window: Escape closes it, Space follows the player
// again, the page keys and Ctrl+wheel change the floor, Equal, Minus and the wheel zoom. Every other key and
// typed text stays with the map; its pointer is in fullmap_pointer.cpp. UI thread.

#include <algorithm>
#include <variant>

#include "client/app/core.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"

namespace vandel::app::minimap {

using input_model::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

namespace {
constexpr float kMaxZoom = 8.0f;
constexpr float kMinZoom = 0.125f;
}

TakerResult MinimapFeature::fullmap_keys(const kemu::platform::InputEvent& event) {
    if (core.feature<dialogs::map_mark::MapMarkFeature>().dialog || !view.fullmap_open || core.quit_dialog.mode ||
        core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog || core.dead) {
        return TakerResult::NotTaken;
    }
    auto& zoom = view.fullmap_zoom;
    const auto zoom_in = [&] { zoom = std::min(zoom.value_or(default_fullmap_zoom) * 2, kMaxZoom); };
    const auto zoom_out = [&] { zoom = std::max(zoom.value_or(default_fullmap_zoom) / 2, kMinZoom); };
    if (const auto* key = std::get_if<in::Key>(&event)) {
        if (!key->pressed) return TakerResult::Taken;
        switch (key->code) {
            case Key::Escape: close_fullmap(); break;
            case Key::Space: view.fullmap_centre.reset(); break;
            case Key::PageUp: step_fullmap_floor(-1); break;
            case Key::PageDown: step_fullmap_floor(1); break;
            case Key::Equal: zoom_in(); break;
            case Key::Minus: zoom_out(); break;
            default: break;
        }
        return TakerResult::Taken;
    }
    if (std::holds_alternative<in::Text>(event)) return TakerResult::Taken;
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event)) {
        const auto m = wheel->modifiers;
        if (wheel->dy == 0 || m.shift || m.alt) return TakerResult::Taken;
        if (m.ctrl) {
            step_fullmap_floor(wheel->dy > 0 ? 1 : -1);
        } else if (wheel->dy > 0) {
            zoom_in();
        } else {
            zoom_out();
        }
        return TakerResult::Taken;
    }
    return fullmap_pointer(event);
}

}  // namespace vandel::app::minimap
