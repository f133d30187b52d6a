#pragma once
// What dropping a dragged item sends: where its origin lies as commands address it, and whether the drop
// moves the item at once (with which count) or asks for the amount first. Also the drop through an empty
// square to the floors below that show through it. Pure; the release route's steps (declare_left_up_route)
// read the application's state and call these.

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "client/app/drag/item_drag_origin.hpp"
#include "client/net/command.hpp"
#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}

namespace vandel::app::input {

using kemu::game::world::Position;

// The origin's location in a command, none for a container number that cannot be addressed; and its stack
// position (the map's stack index, 0 elsewhere).
std::optional<Position> origin_location(const app::drag::ItemDragOrigin& origin);
std::uint8_t origin_stack(const app::drag::ItemDragOrigin& origin);

// A stack of two or more dragged with neither Ctrl nor Shift: the amount dialog opens with these.
struct AskAmount {
    Position from;
    std::uint8_t stack = 0;
    Position to;
    std::uint16_t item = 0;
    std::uint8_t count = 0;
    bool operator==(const AskAmount&) const = default;
};
struct NoMove {
    bool operator==(const NoMove&) const = default;
};
using Outcome = std::variant<NoMove, AskAmount, net::cmd::MoveItem>;

// The drop of `origin` on `target`: nothing on its own place, else the amount dialog or the move (the whole
// count with Ctrl or with no modifier, one with Shift alone, always one of an unstackable item).
Outcome drop_on(const app::drag::ItemDragOrigin& origin, Position target, bool stackable, bool shift);

// The square one or two floors down that an empty square lets a drop fall to: one floor down and one
// square up-left when that floor is drawn (fade above 10) and the square qualifies, else two down if it
// holds anything. A square qualifies when an item with flag 0 or 2 comes before any with flag 31.
std::optional<Position> lower_floor_target(Position p, const kemu::game::world::WorldMap& map,
                                           const kemu::dat::Things& types,
                                           const std::function<float(std::uint8_t floor)>& fade_of);

}  // namespace vandel::app::input
