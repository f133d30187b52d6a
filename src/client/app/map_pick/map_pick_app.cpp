// The application's side of map picking: it gathers the window, the view and the last frame's creatures and
// hands them to the free functions of map_pick.
#include <fmt/format.h>

#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/panels/item_tooltip.hpp"
#include "game/game_state.hpp"
#include "platform/window.hpp"

namespace vandel::app::map_pick {

// Gathers what the core holds and turns a window point into a square, a creature id, a hover mark
// or a tooltip. The creature and hover queries go through tile_at_screen, so its check that a game
// and a world exist also covers the places where they use both unchecked. Squares and things are
// read from the world as it is now, while drawn creatures come from the hit list of the last
// frame. The view borrows the fade, the map and the item types by pointer, and lives only for the
// one call that reads them.
std::optional<Position> MapPickFeature::tile_at_screen(float x, float y) const {
    const auto& game = core.game;
    if (!game || !game->world || !((core.renderer && core.window) || core.world_target)) return std::nullopt;
    const auto [width, height] = core.window_size();
    ScreenPickView view;
    view.map_area = core.feature<hud_frame::HudFrameFeature>().hud(width, height).map;
    view.zoom_level = core.scene.map_zoom_level;
    view.centre = game->world->centre;
    view.predicted_step = core.scene.predicted_step;
    if (const auto walk = core.scene.walk.sample(game->player_id, core.clock.now())) {
        view.player_walk = std::pair{walk->direction, walk->progress};
    }
    view.opacities = &core.scene.floor_fade.opacities;
    view.map = &*game->world;
    view.types = core.things.get();
    return square_at_point(view, x, y);
}

// The square is asked for only as a test: a point off the map gives no creature, even if a hit
// record lies there. Passing the player's id and the world makes the search pass over the player
// and creatures shown as nothing.
std::optional<std::uint32_t> MapPickFeature::creature_drawn_at_screen(float x, float y) const {
    if (!tile_at_screen(x, y) || !core.sprites) return std::nullopt;
    const auto& game = core.game;
    return creature_hit_at(core.scene.creature_hits, *core.sprites, x, y, game->player_id, &*game->world);
}

// Unlike creature_drawn_at_screen this leaves nobody out, so a use-with can aim at the player too.
std::optional<std::uint32_t> MapPickFeature::use_with_creature_at_screen(float x, float y) const {
    const auto square = tile_at_screen(x, y);
    if (!square) return std::nullopt;
    if (const auto* tile = core.game->world->tile(*square)) {
        // The creature standing on the square wins over one merely drawn across it.
        if (const auto id = first_creature(*tile)) return id;
    }
    if (!core.sprites) return std::nullopt;
    return creature_hit_at(core.scene.creature_hits, *core.sprites, x, y, std::nullopt, nullptr);
}

// Clears source, item and stack as well; Escape and a right click set only the kind to None.
void MapPickFeature::forget_crosshair() { crosshair = {}; }

// A creature is tried first, so it is marked rather than the item beneath it, and that answer
// needs no item types.
std::optional<frame::HoverMark> MapPickFeature::hover_mark_at(float x, float y) const {
    if (const auto creature = use_with_creature_at_screen(x, y)) return CreatureMark{*creature};
    const auto square = tile_at_screen(x, y);
    if (!square || !core.game || !core.game->world || !core.things) return std::nullopt;
    const auto* tile = core.game->world->tile(*square);
    if (!tile) return std::nullopt;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return map_pick::hover_mark_at(*square, *tile, *core.things);
}

// True comes back on every path, so the result is read from tooltip, which stays untouched when
// there is nothing to show.
bool MapPickFeature::map_square_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    const auto& game = core.game;
    if (!game || !game->world) return true;
    // A panel or window of the interface standing over the square hides it: the pointer is on that, not on the
    // map.
    if (core.interface_stands_at(x, y)) return true;
    const auto square = tile_at_screen(x, y);
    if (!square) return true;
    const auto* tile = game->world->tile(*square);
    // An empty tile must leave here, because the index below needs at least one thing to point at.
    if (!tile || tile->empty()) return true;
    const auto& thing = (*tile)[top_look_index(*tile, *core.things)];
    if (const auto* item = std::get_if<kemu::game::world::Item>(&thing)) {
        tooltip.emplace(panels::item_tooltip_text(*core.things, item->id, item->count), true);
    } else if (const auto* creature = std::get_if<kemu::game::world::Creature>(&thing)) {
        tooltip.emplace(fmt::format("{}\ncreature", creature->name), true);
    }
    return true;
}

}  // namespace vandel::app::map_pick
