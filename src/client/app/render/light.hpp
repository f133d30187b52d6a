#pragma once
// Gathering the light sources of the drawn world for the renderer's light-map grid, and smoothing the
// server's ambient light level. Lights are ordered by floor from the deepest up; per cell the grid starts at
// the first light of the highest floor that covers the cell with ground, so deeper lights do not shine
// through floors. Built anew every frame; only the ambient fade keeps state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/world.hpp"
#include "graphics/light_map.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::game {
struct FarLight;
}

namespace vandel::app::render::light {

// A light as the server gives it: strength and 8-bit colour index.
struct LightPair {
    std::uint8_t level = 0;
    std::uint8_t colour = 0;
    bool operator==(const LightPair&) const = default;
};

inline constexpr std::uint8_t default_light_colour = 215;
inline constexpr std::uint8_t rainbow_colour = 254;

// One drawn tile or far light with the lights on it.
struct LitTile {
    std::vector<LightPair> lights;
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool has_ground = false;  // the tile's first thing is a ground item; never for a far light
    std::uint8_t floor = 0;
    bool operator==(const LitTile&) const = default;
};

// The renderer's light entry (cell units; a cell's centre is (c + 0.5, r + 0.5)).
using PointLight = kemu::graphics::LightSource;

struct GatheredLights {
    std::vector<PointLight> lights;
    std::vector<std::uint64_t> cover_start;         // row-major, columns x rows
    std::vector<std::uint64_t> player_floor_start;  // row-major, columns x rows
};

// Whether the square's stack starts with a ground, and its lights in stack order.
std::pair<bool, std::vector<LightPair>> tile_lights(const kemu::game::world::TileView& things, std::uint32_t player_id,
                                                    const kemu::dat::Things& types);

// The drawn tiles with light or ground: floors from `first_visible` down, cells inside the visible grid.
std::vector<LitTile> lit_tiles(const kemu::game::world::WorldMap& map, std::uint8_t first_visible,
                               kemu::game::world::Position centre, std::uint32_t player_id,
                               const kemu::dat::Things& types);

// The server's far lights that reach the grid and are not on a tile the map shows.
std::vector<LitTile> far_lit_tiles(std::span<const kemu::game::FarLight> far_lights, std::uint8_t first_visible,
                                   kemu::game::world::Position centre, const kemu::game::world::WorldMap* map);

GatheredLights gather_lights(std::span<const LitTile> tiles, std::size_t columns, std::size_t rows,
                             std::uint8_t player_floor);

// Twelve lights turning around (x, y) once every 6 seconds, at `t` seconds.
std::vector<PointLight> rainbow_lights(std::uint8_t level, float x, float y, float t);

// The ambient level, faded linearly over 10 seconds for small changes and switched at once for big ones.
struct LightFade {
    float from = 0;
    std::uint8_t target = 0;
    std::optional<kemu::base::SteadyTime> since;

    std::uint8_t sample(std::uint8_t level, kemu::base::SteadyTime now);
};

// The grid cell (column, row) of a square seen from `centre`, inside the visible grid or not.
std::pair<std::int64_t, std::int64_t> grid_cell(kemu::game::world::Position p, kemu::game::world::Position centre);

}  // namespace vandel::app::render::light
