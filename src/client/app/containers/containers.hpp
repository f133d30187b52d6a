#pragma once
// The container windows as the last frame drew them: where each lies on screen, where its slot cells are
// and which container it shows. The HUD pass rebuilds the list every frame; map picking, the hover mark
// and Look read it to tell a click on a window from a click on the map beneath.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/world.hpp"
#include "graphics/color.hpp"

namespace vandel::app::containers {

struct ContainerWindowUi {
    kemu::graphics::Rect rect;
    std::vector<kemu::graphics::Rect> slots;  // in slot order
    std::uint8_t container_id = 0;
};

// Whether the point lies in the rectangle, all four edges included.
inline bool contains(const kemu::graphics::Rect& r, float x, float y) {
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

}  // namespace vandel::app::containers
