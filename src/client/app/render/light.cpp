/*
 * Turns the drawn world into point lights for the light-map grid, and supplies two parts driven by
 * time: the turning rainbow lights and the faded ambient level. lit_tiles and far_lit_tiles both
 * yield LitTile records placed by grid_cell. Joined into one list, these go to gather_lights,
 * which flattens them and records for each cell where in the flat list its lights begin. Because
 * those starts are indexes, later additions to the flat list must go at its end.
 */
#include "client/app/render/light.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numeric.hpp"
#include "client/frame/walk_animator.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/view.hpp"

namespace vandel::app::render::light {

namespace world = kemu::game::world;
namespace view = kemu::game::view;

namespace {

std::optional<LightPair> skull_light(std::uint8_t skull) {
    switch (skull) {
    case 1: return LightPair{8, 210};
    case 3: return LightPair{4, 215};
    case 4: return LightPair{6, 180};
    case 5: return LightPair{7, 86};
    default: return std::nullopt;
    }
}

bool on_screen(std::pair<std::int64_t, std::int64_t> cell) {
    return cell.first >= 0 && cell.first < view::grid_columns && cell.second >= 0 && cell.second < view::grid_rows;
}

}  // namespace

// Each floor of difference shifts a square one cell diagonally: one floor below the centre at the
// same x and y lands at (centre_column + 1, centre_row + 1), one floor above at -1 each. The
// result may be negative or past the grid, so callers test it themselves.
std::pair<std::int64_t, std::int64_t> grid_cell(world::Position p, world::Position centre) {
    const std::int64_t dz = std::int64_t{p.z} - centre.z;
    return {std::int64_t{p.x} - centre.x + dz + view::centre_column, std::int64_t{p.y} - centre.y + dz + view::centre_row};
}

std::pair<bool, std::vector<LightPair>> tile_lights(const world::TileView& things, std::uint32_t player_id,
                                                    const kemu::dat::Things& types) {
    const auto type_of = [&](const world::Thing& t) -> const kemu::dat::ThingType* {
        const auto* item = std::get_if<world::Item>(&t);
        return item ? types.get(kemu::dat::ThingCategory::Item, item->id) : nullptr;
    };
    // Only the front of the stack decides about ground; a creature there, or an item without a
    // known type, means no ground.
    const kemu::dat::ThingType* first = things.empty() ? nullptr : type_of(things.front());
    const bool has_ground = first && first->has_flag(kemu::dat::flag::ground);
    std::vector<LightPair> lights;
    for (const world::Thing& thing : things) {
        if (const auto* t = type_of(thing)) {
            if (t->light) {
                lights.push_back({static_cast<std::uint8_t>(std::min<std::uint16_t>(t->light->level, 255)),
                                  static_cast<std::uint8_t>(std::min<std::uint16_t>(t->light->color, 255))});
            }
            continue;
        }
        const auto* c = std::get_if<world::Creature>(&thing);
        if (!c) continue;
        if (c->id == player_id) {
            // The player always carries a light of at least level 2.
            if (c->light.colour == rainbow_colour) {
                lights.push_back({2, default_light_colour});
            } else {
                const std::uint8_t colour =
                    (c->light.colour == 0 || c->light.colour >= 216) ? default_light_colour : c->light.colour;
                lights.push_back({std::max<std::uint8_t>(c->light.level, 2), colour});
            }
        } else if (c->light.colour != rainbow_colour && c->light.level != 0) {
            // Unlike the player's, another creature's colour is passed on unchanged, and a rainbow
            // one is left out here.
            lights.push_back({c->light.level, c->light.colour});
        }
        // Ids below 0x40000000 are players; a skull's glow is added to the light they carry, so
        // one player can give two entries.
        if (c->id < 0x40000000) {
            if (const auto skull = skull_light(c->skull)) lights.push_back(*skull);
        }
    }
    return {has_ground, std::move(lights)};
}

std::vector<LitTile> lit_tiles(const world::WorldMap& map, std::uint8_t first_visible, world::Position centre,
                               std::uint32_t player_id, const kemu::dat::Things& types) {
    std::vector<LitTile> out;
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        if (p.z < first_visible) return;
        const auto cell = grid_cell(p, centre);
        if (!on_screen(cell)) return;
        auto [ground, lights] = tile_lights(tile, player_id, types);
        // Ground without light is kept because gather_lights needs it to hide deeper lights.
        if (!ground && lights.empty()) return;
        out.push_back({std::move(lights), static_cast<std::int32_t>(cell.first), static_cast<std::int32_t>(cell.second),
                       ground, p.z});
    });
    return out;
}

std::vector<LitTile> far_lit_tiles(std::span<const kemu::game::FarLight> far_lights, std::uint8_t first_visible,
                                   world::Position centre, const world::WorldMap* map) {
    std::vector<LitTile> out;
    out.reserve(4);
    for (const kemu::game::FarLight& f : far_lights) {
        if (f.z < first_visible) continue;
        const world::Position p{f.x, f.y, f.z};
        const auto cell = grid_cell(p, centre);
        const float u = static_cast<float>(cell.first) + 0.5f, v = static_cast<float>(cell.second) + 0.5f;
        // Distance from the light to the 18 x 14 grid, 0 inside it. Column -4 gives u = -3.5 and
        // px = 3.5, so in a row on the grid level 4 reaches it and level 3 does not. The
        // comparison is strict, which drops level 0 everywhere.
        const float px = std::max({-u, u - 18.0f, 0.0f}), qy = std::max({-v, v - 14.0f, 0.0f});
        if (!(std::sqrt(px * px + qy * qy) < static_cast<float>(f.level))) continue;
        // A square the map holds and shows lights itself.
        if (map && map->tile(p) && on_screen(cell)) continue;
        const std::uint8_t colour = f.colour == rainbow_colour ? default_light_colour : f.colour;
        out.push_back({{{f.level, colour}},
                       kemu::base::clamp_cast<std::int32_t>(cell.first),
                       kemu::base::clamp_cast<std::int32_t>(cell.second),
                       false,
                       f.z});
    }
    return out;
}

GatheredLights gather_lights(std::span<const LitTile> tiles, std::size_t columns, std::size_t rows,
                             std::uint8_t player_floor) {
    // 1. Deepest floor first; a floor keeps its tiles' order.
    std::vector<const LitTile*> sorted;
    sorted.reserve(tiles.size());
    for (const LitTile& t : tiles) sorted.push_back(&t);
    std::ranges::stable_sort(sorted, [](const LitTile* a, const LitTile* b) { return a->floor > b->floor; });

    GatheredLights out;
    // A cell that no ground covers keeps 0 and so takes lights from the deepest on.
    out.cover_start.assign(columns * rows, 0);
    out.player_floor_start.assign(columns * rows, 0);
    std::optional<std::size_t> above_ground_start;
    // 2. Floor by floor: the group's ground tiles point their cells at the group's first light.
    for (std::size_t g = 0; g < sorted.size();) {
        const std::uint8_t f = sorted[g]->floor;
        std::size_t end = g;
        while (end < sorted.size() && sorted[end]->floor == f) ++end;
        // Taken before this floor's lights are appended, so a floor's ground hides what lies
        // deeper but not its own lights.
        const std::size_t n = out.lights.size();
        if (f <= 7 && !above_ground_start) above_ground_start = n;
        for (std::size_t k = g; k < end; ++k) {
            const LitTile& t = *sorted[k];
            if (!t.has_ground || t.column < 0 || t.row < 0 || std::size_t(t.column) >= columns ||
                std::size_t(t.row) >= rows) {
                continue;
            }
            const std::size_t i = std::size_t(t.row) * columns + std::size_t(t.column);
            // Higher floors come later and overwrite the start. If floor 7 is the deepest, has
            // three lights, and floors 7 and 6 both have ground here, the start goes from 0 to 3.
            out.cover_start[i] = n;
            // Floors above the player leave this start alone. From floor 7 upward it points back
            // to the first light of the whole above-ground range, so in the same example it stays
            // 0 for a player on floor 7 or 6.
            if (f >= player_floor) out.player_floor_start[i] = f <= 7 ? *above_ground_start : n;
        }
        for (std::size_t k = g; k < end; ++k) {
            const LitTile& t = *sorted[k];
            for (const LightPair& l : t.lights) {
                out.lights.push_back({static_cast<float>(t.column) + 0.5f, static_cast<float>(t.row) + 0.5f, l.level,
                                      l.colour});
            }
        }
        g = end;
    }
    return out;
}

std::vector<PointLight> rainbow_lights(std::uint8_t level, float x, float y, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr std::uint8_t colours[6] = {180, 192, 210, 30, 5, 113};
    // Fraction of the six-second turn: t = 7.5 gives 0.25, hence a0 = 0, which puts the first
    // light of each ring at (x + radius, y).
    const float phase = t / 6.0f - std::trunc(t / 6.0f);
    const float a0 = phase * 2.0f * pi - pi / 2.0f;
    // Computed as int so that a level below 2 goes negative and is raised to 5 instead of
    // wrapping.
    const std::uint8_t l = static_cast<std::uint8_t>(std::max(int{level} - 2, 5));
    std::vector<PointLight> out;
    out.reserve(12);
    for (const float radius : {2.2f, 3.6f}) {
        for (int k = 0; k < 6; ++k) {
            const float a = a0 + static_cast<float>(k) * pi / 3.0f;
            out.push_back({x + radius * std::cos(a), y + radius * std::sin(a), l, colours[k]});
        }
    }
    return out;
}

std::uint8_t LightFade::sample(std::uint8_t level, kemu::base::SteadyTime now) {
    const auto rounded = [](float v) { return kemu::base::saturating_cast<std::uint8_t>(std::round(v)); };
    if (!since) {
        from = level, target = level, since = now;
        return level;
    }
    const float s = frame::seconds_f32(now - *since);
    // Fading from 100 to 120, v is 110 after 5 seconds; from 10 seconds on it stays at the target.
    const float v = (static_cast<float>(target) - from) * std::min(s / 10.0f, 1.0f) + from;
    // The start time is left alone so the running fade goes on; resetting it on each call would
    // hold the value back.
    if (level == target) return rounded(v);
    // Compared with the value shown now, not with the old target. The new fade starts from v, so a
    // change midway causes no jump.
    if (std::fabs(v - static_cast<float>(level)) <= 40.0f) {
        from = v, target = level, since = now;
        return rounded(v);
    }
    from = level, target = level, since = now;
    return level;
}

}  // namespace vandel::app::render::light
