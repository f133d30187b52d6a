#pragma once
// What the world pass marks on the map: the thing highlighted under the pointer and the use-with crosshair,
// found in the frame's draw list, and the crosshair's picture. Map picking decides what is marked; these only
// read the draw list it is drawn from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "game/view.hpp"
#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}

namespace vandel::frame {

struct ItemMark {
    kemu::game::world::Position square;
    std::uint16_t item_id = 0;
    std::size_t index = 0;
    bool operator==(const ItemMark&) const = default;
};
struct CreatureMark {
    std::uint32_t id = 0;
    bool operator==(const CreatureMark&) const = default;
};
// The thing highlighted under the pointer; no highlight is an absent value.
using HoverMark = std::variant<ItemMark, CreatureMark>;

// The draw-list entry of the marked thing: the marked creature, or the item of the mark's id at its rank
// among the items of that id on the square.
std::optional<std::size_t> marked_draw_index(std::span<const kemu::game::view::VisibleThing> draw_list,
                                             const std::optional<HoverMark>& mark,
                                             const kemu::game::world::WorldMap& map, const kemu::dat::Things& types);
// Where the crosshair is drawn: after this draw-list entry, at the column and row of the square's first entry.
struct CrosshairPlace {
    std::size_t after = 0;
    std::int64_t column = 0;
    std::int64_t row = 0;
    bool operator==(const CrosshairPlace&) const = default;
};
std::optional<CrosshairPlace> crosshair_draw_after(std::span<const kemu::game::view::VisibleThing> draw_list,
                                                   kemu::game::world::Position square, const kemu::dat::Things& types);
// The 32 x 32 RGBA image of crosshair style 2 or 3; none for other styles.
std::optional<std::array<std::uint8_t, 4096>> crosshair_rgba(std::uint8_t style);

}  // namespace vandel::frame
