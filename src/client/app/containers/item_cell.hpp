#pragma once
// One item cell drawn straight into the renderer, as the container windows show their cells: a sunken cell,
// the item's sprite for its count, and the count of a stack or charges. The cyclopedia's painter draws loot
// with it. UI thread.

#include <cstdint>
#include <optional>
#include <utility>

#include "graphics/color.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}
namespace kemu::graphics {
class Renderer;
}

namespace vandel::app::containers {

// The cell; with an item of the table also its sprite for the count, and the count (size 11, outlined, at the
// cell's bottom right) when it is above 1 and the type is stackable or chargeable.
void draw_item_cell(kemu::graphics::Renderer& renderer, const kemu::dat::Things& things,
                    const kemu::dat::spr::Sprites& sprites, std::optional<std::pair<std::uint16_t, std::uint16_t>> item,
                    const kemu::graphics::Rect& rect);

// A count at a cell's bottom right: size 11, outlined in black, 3 px from the right edge and 12 from the bottom.
void draw_cell_count(kemu::graphics::Renderer& renderer, std::uint32_t count, const kemu::graphics::Color& colour,
                     const kemu::graphics::Rect& rect);

}  // namespace vandel::app::containers
