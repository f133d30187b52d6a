#pragma once
// A finished house preview as world tiles the preview well paints floor by floor in the world view's drawing
// order. Building checks the preview once more against the asset type table: an item the client cannot draw
// (past the item list, a placeholder, no sprite) yields no scene at all. Never changes once built. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dat/things.hpp"
#include "game/cyclopedia/houses/cache.hpp"
#include "game/view.hpp"
#include "game/world.hpp"

namespace kemu::game::cyclopedia::houses {

struct HousePreviewScene {
    std::string version;
    std::vector<HouseFloor> floors;  // rising z
    std::unordered_map<world::Position, world::Tile, world::PositionHash> tiles;
    std::uint32_t house_id = 0;

    // None when the preview breaks a floor, tile or item rule or names an item that cannot be drawn.
    static std::optional<HousePreviewScene> make(const HousePreview& preview, const dat::Things& things);
    // The things of floor z in drawing order, cells counted from the floor's north-west corner; empty for a
    // floor the scene does not have.
    std::vector<view::VisibleThing> draw_floor(std::uint8_t z, const dat::Things& things) const;
    const world::Tile* tile(world::Position position) const;
    const HouseFloor* floor(std::uint8_t z) const;
};

}  // namespace kemu::game::cyclopedia::houses
