// The application's side of client-side walking: accepting a goal, planning and sending the route,
// predicting the first step, standing beside a target to use it, and the short walk lock.

#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/walk/player_walk.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"
#include "game/path.hpp"

namespace vandel::app::walk {

namespace world = kemu::game::world;

namespace {

// The UI copy of the game state while the player is in the world with a map and the type table.
const kemu::game::GameState* walking_state(const Core& core) {
    if (!core.in_world || !core.game || !core.game->world || !core.things) return nullptr;
    return core.game.get();
}

// A goal on the player's floor that the map knows and nobody could stand on.
bool unwalkable_goal(const Core& core, Position goal) {
    const auto* game = walking_state(core);
    return game != nullptr && goal.z == game->world->centre.z && game->world->tile(goal) != nullptr &&
           !kemu::game::motion::tile_walkable_ignoring_creatures(*game->world, *core.things, goal);
}

}  // namespace

void WalkFeature::forget_walking() { state = {}; }

void WalkFeature::autowalk_to(Position goal) {
    // 1. A goal nobody can stand on is refused at once.
    if (unwalkable_goal(core, goal)) {
        state.reset_autowalk();
        core.show_walk_failure(not_possible_text);
        return;
    }
    // 2. Otherwise it is routed; a goal on another floor or out of sight fails in the search if it must.
    state.reset_autowalk();
    state.goal = goal;
    route_autowalk(goal);
}

void WalkFeature::route_autowalk(Position goal) {
    const auto* game = walking_state(core);
    if (game == nullptr) return;
    const auto now = core.clock.now();

    // 1.-3. Search from the square the player is stepping onto, first around fields, then through them.
    const std::uint32_t factor = kemu::game::path::min_ground_speed(*core.things);
    Position start = game->world->centre;
    if (const auto& step = core.scene.predicted_step) start = offset(start, step->first, step->second);
    const CostView view{.map = &*game->world,
                        .types = core.things.get(),
                        .minimap = &core.feature<minimap::MinimapFeature>().map,
                        .player_id = game->player_id,
                        .blocked = state.blocked,
                        .goal = goal,
                        .factor = factor};
    auto steps = kemu::game::path::pathfind_cost(
        start, goal, [&](Position p) { return field_avoiding_cost(view, p); }, factor, node_limit);
    if (!steps) {
        steps = kemu::game::path::pathfind_cost(
            start, goal, [&](Position p) { return tile_cost(view, p); }, factor, node_limit);
    }
    // 4. No way there.
    if (!steps || steps->empty()) {
        state.reset_autowalk();
        core.show_walk_failure(no_way_text);
        return;
    }
    // Nothing is planned or predicted that the server will not hear of.
    if (!core.net) {
        state.reset_autowalk();
        core.show_walk_failure(not_sent_text);
        return;
    }

    // 5. The route's squares.
    std::vector<Position> route{start};
    for (const std::uint8_t code : *steps) {
        const auto delta = kemu::game::path::step_delta(code);
        if (!delta) break;
        route.push_back(offset(route.back(), delta->first, delta->second));
    }

    // 6-7. Walking away ends following, and chasing when the player asked walking to win over it.
    walk_away_from_targets(core);
    // 8. The route goes out as one command.
    const std::uint8_t first = steps->front();
    if (!core.send_game_command(net::cmd::AutoWalk{std::move(*steps)})) {
        state.reset_autowalk();
        core.show_walk_failure(not_sent_text);
        return;
    }
    state.route = std::move(route);
    state.route_end = state.route.back();
    state.route_ends_short = state.route_end != goal;

    // 9. The first step starts on screen at once, unless something holds the player.
    const auto delta = kemu::game::path::step_delta(first);
    const auto direction = delta ? direction_of(delta->first, delta->second) : std::nullopt;
    if (!direction || core.scene.predicted_step || core.dead || (state.lock && *state.lock > now)) return;
    if (const auto* player = player_creature(*game); player != nullptr && (player->speed == 0 || player->health == 0)) {
        return;
    }
    install_prewalk(*direction, kemu::game::motion::is_diagonal(*direction), now);
}

void WalkFeature::install_prewalk(std::uint8_t direction, bool diagonal, SteadyTime now) {
    // 1. A new prediction replaces the old one.
    core.scene.predicted_step.reset();
    const auto* game = walking_state(core);
    if (game == nullptr) return;
    // 2.-3. Only onto a square the player may enter.
    const auto delta = direction_delta(direction);
    if (!delta) return;
    const Position from = game->world->centre;
    const Position target = offset(from, delta->first, delta->second);
    if (!kemu::game::motion::tile_prewalkable(*game->world, *core.things, target)) return;
    // 4. The step takes as long as the server will make it take.
    const auto* player = player_creature(*game);
    const std::uint16_t speed = player != nullptr ? player->speed : 220;
    const auto ground = kemu::game::motion::ground_speed_at(*game->world, *core.things, target);
    auto duration = kemu::game::motion::step_duration(speed, ground);
    if (diagonal) duration *= 3;
    // 5.-6. The player's glide starts now and the view follows it.
    core.scene.walk.motions[game->player_id] = frame::Motion{direction, now, duration, {}};
    core.scene.predicted_step = *delta;
    core.scene.predicted_origin = from;
}

std::optional<Position> WalkFeature::stand_beside(Position target) const {
    const auto* game = walking_state(core);
    if (game == nullptr) return std::nullopt;
    return stand_beside_on(*game->world, *core.things, target, game->world->centre);
}

bool WalkFeature::walk_then_use(Position target) {
    // A thing nobody may stand on (a chest) is walked up to: the free square beside it nearest to the player,
    // as a use-with does. Walking onto it would end in the server's refusal of the last step.
    Position goal = target;
    if (unwalkable_goal(core, target)) {
        const auto beside = stand_beside(target);
        if (!beside) return false;
        goal = *beside;
    }
    autowalk_to(goal);
    if (state.goal == goal) {
        state.pending = PendingAction{};
        state.pending.kind = use_action;
        state.pending.target = target;
        state.pending.goal = goal;
    }
    return true;
}

void WalkFeature::lock_walk_for() {
    const auto until = core.clock.now() + std::chrono::milliseconds(200);
    if (!state.lock || *state.lock < until) state.lock = until;
}

void WalkFeature::replan_autowalk(SteadyTime now) {
    if (!state.replan_at || *state.replan_at > now) return;
    state.replan_at.reset();
    if (state.goal) route_autowalk(*state.goal);
}

const world::Creature* player_creature(const kemu::game::GameState& game) {
    const world::TileView* tile = game.world->tile(game.world->centre);
    if (tile == nullptr) return nullptr;
    for (const world::Thing& thing : *tile) {
        const auto* c = std::get_if<world::Creature>(&thing);
        if (c != nullptr && c->id == game.player_id) return c;
    }
    return nullptr;
}

void walk_away_from_targets(Core& core) {
    if (core.follow_target) {
        core.follow_target.reset();
        core.send_game_command(net::cmd::Follow{0});
    }
    auto& modes = core.combat_modes;
    if (core.settings.auto_chase_override && core.attack_target && modes.chase == 1) {
        modes.chase = 0;
        core.save_combat_modes();
        core.send_game_command(net::cmd::FightModes{modes.fight, modes.chase, modes.secure});
    }
}

std::optional<std::uint8_t> WalkFeature::player_facing(std::uint8_t shown) const {
    if (const auto& turn = state.predicted_facing; turn.active && shown == turn.previous) return turn.facing;
    const auto& hint = state.turn_hint;
    if (hint.active && shown == hint.facing) return hint.direction;
    return std::nullopt;
}

bool WalkFeature::click_walks(kemu::platform::Modifiers, float x, float y) {
    const auto square = core.feature<map_pick::MapPickFeature>().tile_at_screen(x, y);
    if (!square || !core.game || !core.game->world) return true;
    autowalk_to(walk_goal_on_player_floor(*square, core.game->world->centre.z));
    return true;
}

}  // namespace vandel::app::walk
