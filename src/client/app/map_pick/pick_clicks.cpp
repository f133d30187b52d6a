// The crosshair's and the map's steps in the mouse routes: a click carries out the crosshair, a right click
// drops it, a left press under it waits for its release; Shift looks; a right click on the map greets, attacks
// or uses what stands there, a left press there may start carrying its top movable thing, and a dragged item
// released over it lands there. UI thread.

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <variant>

#include "client/app/battle/battle_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::map_pick {

namespace world = kemu::game::world;
using kemu::platform::Modifiers;

bool MapPickFeature::click_resolves_crosshair(Modifiers, float x, float y) {
    if (crosshair.kind == CrosshairKind::None) return false;
    resolve_use_with(x, y);
    return true;
}

bool MapPickFeature::shift_click_looks(Modifiers modifiers, float x, float y) {
    return modifiers.shift && look_at_point(x, y);
}

bool MapPickFeature::right_click_drops_crosshair(Modifiers, float, float) {
    if (crosshair.kind == CrosshairKind::None) return false;
    crosshair.kind = CrosshairKind::None;
    return true;
}

bool MapPickFeature::shift_right_click_looks(Modifiers modifiers, float x, float y) {
    if (!modifiers.shift) return false;
    look_at_point(x, y);
    return true;
}

bool MapPickFeature::right_click_on_map(Modifiers, float x, float y) {
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const auto square = tile_at_screen(x, y);
    if (!square || game == nullptr || !game->world) return true;
    const world::TileView* tile = game->world->tile(*square);
    if (tile == nullptr) return true;
    const auto greet_or_attack = [&](std::uint32_t creature) {
        if (!core.feature<battle::BattleFeature>().greet_npc(creature)) {
            core.feature<context_menu::ContextMenuFeature>().toggle_attack(creature);
        }
        return true;
    };
    if (const auto creature = other_creature_on(*tile, game->player_id)) return greet_or_attack(*creature);
    const auto& things = core.things;
    if (!things) return true;
    const auto use = top_use_thing(*tile, *things);
    if (!use) return true;
    // A thing that is not for using gives way to a creature drawn over it.
    const auto* type = kemu::game::item_type(*things, use->id);
    namespace flag = kemu::dat::flag;
    const auto has = [&](unsigned bit) { return type != nullptr && type->has_flag(bit); };
    const bool for_using = has(flag::force_use) || has(flag::multi_use) || has(flag::elevation) || has(flag::usable);
    const bool walkable_floor_thing =
        has(flag::blocks_path) && (has(flag::ground) || has(flag::on_bottom)) && !has(flag::light);
    if (has(flag::container) || (!for_using && !walkable_floor_thing)) {
        if (const auto drawn = creature_drawn_at_screen(x, y)) return greet_or_attack(*drawn);
    }
    // Use it: a multi-use thing starts the crosshair; a distant one is walked to first.
    const std::uint8_t stack = wire_stack(use->index);
    if (has(flag::multi_use)) {
        start_crosshair(*square, stack, use->id, CrosshairKind::UseWith);
        return true;
    }
    const world::Position centre = game->world->centre;
    const bool far = square->z == centre.z &&
                     (std::abs(int{square->x} - int{centre.x}) > 1 || std::abs(int{square->y} - int{centre.y}) > 1);
    // Without a free square beside it, the thing is used from here: the server answers for the distance.
    auto& walk = core.feature<walk::WalkFeature>();
    if (far && walk.walk_then_use(*square)) return true;
    const auto next_container = core.feature<containers::ContainersFeature>().next_container_id();
    if (!core.send_game_command(net::cmd::UseItem{*square, use->id, stack, next_container})) {
        core.show_walk_failure(app::not_sent_text);
    }
    return true;
}

bool MapPickFeature::press_under_crosshair(Modifiers, float x, float y) {
    if (crosshair.kind == CrosshairKind::None) return false;
    core.routing.crosshair_press = true;
    core.drag_pointer = {x, y};
    return true;
}

bool MapPickFeature::release_resolves_crosshair(LeftRelease& release) {
    if (!std::exchange(core.routing.crosshair_press, false)) return false;
    resolve_use_with(release.x, release.y);
    return true;
}

bool MapPickFeature::drag_origin_on_square(bool ctrl, float x, float y,
                                           std::optional<drag::ItemDragOrigin>& origin) const {
    const auto* state = core.game.get();
    const auto* types = core.things.get();
    const auto square = tile_at_screen(x, y);
    if (!square || types == nullptr || state == nullptr || !state->world) return false;
    const auto* tile = state->world->tile(*square);
    if (tile == nullptr) return false;
    const auto pick = top_move_thing(*tile, *types);
    if (!pick) return false;
    origin = drag::ItemDragOrigin{.kind = drag::OriginKind::MapSquare, .item_id = pick->id,
                                  .count = drag::carried_count(types, pick->id, pick->count), .square = *square,
                                  .stack = std::min<std::uint8_t>(wire_stack(pick->index), 9), .ctrl = ctrl};
    return true;
}

bool MapPickFeature::drop_on_map(LeftRelease& release) {
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const auto square = tile_at_screen(release.x, release.y);
    if (!square || game == nullptr || !game->world) return false;
    const world::TileView* tile = game->world->tile(*square);
    world::Position target = *square;
    if ((tile == nullptr || tile->empty()) && core.things) {
        const auto& fade = core.scene.floor_fade.opacities;
        const auto fade_of = [&](std::uint8_t floor) { return floor < 16 ? fade[floor] : 0.0f; };
        if (const auto lower = app::input::lower_floor_target(*square, *game->world, *core.things, fade_of)) target = *lower;
    }
    core.feature<dialogs::move_dialog::MoveDialogFeature>().drop_carried(release, target);
    return true;
}

}  // namespace vandel::app::map_pick
