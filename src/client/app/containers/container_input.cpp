// The container windows among the input routing's steps: the wheel over a window scrolls or pages it, and a
// window whose root is not laid out keeps the pointer from the docked panels beneath it. UI thread only.

#include <fmt/format.h>

#include <variant>

#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::containers {

using ::vandel::input::GameEvent;
using ::vandel::input::TakerResult;

bool ContainersFeature::covers_docked_panels(float x, float y) const {
    // The top-most window under the pointer, where its root is not laid out.
    const auto* window = topmost_window_at(windows, x, y);
    return window && !core.ui_rect_holds(fmt::format("hud/containers/{}/window", window->container_id), x, y);
}

TakerResult ContainersFeature::container_wheel(GameEvent& game) {
    const auto* wheel = std::get_if<kemu::platform::input::MouseWheel>(&game.event);
    if (!wheel || core.modal_open_except(255) || !wheel_container_window(core.pointer.first, core.pointer.second, wheel->dy)) {
        return TakerResult::NotTaken;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::containers
