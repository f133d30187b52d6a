// The application's side of client-side walking: accepting a goal, planning and sending the route,
// predicting the first step, standing beside a target to use it, and the short walk lock.

#include "client/app/client_app.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/walk/player_walk.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"
#include "game/path.hpp"

namespace vandel {

namespace world = kemu::game::world;
using world::Position;

namespace {

// The UI copy of the game state while the player is in the world with a map and the type table.
const kemu::game::GameState* walking_state(const ClientApp& app) {
    if (!app.in_world || !app.scene.game || !app.scene.game->world || !app.things) return nullptr;
    return app.scene.game.get();
}

// A goal on the player's floor that the map knows and nobody could stand on.
bool unwalkable_goal(const ClientApp& app, Position goal) {
    const auto* game = walking_state(app);
    return game != nullptr && goal.z == game->world->centre.z && game->world->tile(goal) != nullptr &&
           !kemu::game::motion::tile_walkable_ignoring_creatures(*game->world, *app.things, goal);
}

}  // namespace

void ClientApp::autowalk_to(Position goal) {
    // 1. A goal nobody can stand on is refused at once.
    if (unwalkable_goal(*this, goal)) {
        walk.reset_autowalk();
        show_walk_failure(app::walk::not_possible_text);
        return;
    }
    // 2. Otherwise it is routed; a goal on another floor or out of sight fails in the search if it must.
    walk.reset_autowalk();
    walk.goal = goal;
    route_autowalk(goal);
}

void ClientApp::route_autowalk(Position goal) {
    const auto* game = walking_state(*this);
    if (game == nullptr) return;
    const auto now = clock.now();

    // 1.-3. Search from the square the player is stepping onto, first around fields, then through them.
    const std::uint32_t factor = kemu::game::path::min_ground_speed(*things);
    Position start = game->world->centre;
    if (scene.predicted_step) start = app::walk::offset(start, scene.predicted_step->first, scene.predicted_step->second);
    const app::walk::CostView view{.map = &*game->world,
                                   .types = things.get(),
                                   .minimap = &minimap->map,
                                   .player_id = game->player_id,
                                   .blocked = walk.blocked,
                                   .goal = goal,
                                   .factor = factor};
    auto steps = kemu::game::path::pathfind_cost(
        start, goal, [&](Position p) { return app::walk::field_avoiding_cost(view, p); }, factor,
        app::walk::node_limit);
    if (!steps) {
        steps = kemu::game::path::pathfind_cost(
            start, goal, [&](Position p) { return app::walk::tile_cost(view, p); }, factor, app::walk::node_limit);
    }
    // 4. No way there.
    if (!steps || steps->empty()) {
        walk.reset_autowalk();
        show_walk_failure(app::walk::no_way_text);
        return;
    }
    // Nothing is planned or predicted that the server will not hear of.
    if (!net) {
        walk.reset_autowalk();
        show_walk_failure(app::walk::not_sent_text);
        return;
    }

    // 5. The route's squares.
    std::vector<Position> route{start};
    for (const std::uint8_t code : *steps) {
        const auto delta = kemu::game::path::step_delta(code);
        if (!delta) break;
        route.push_back(app::walk::offset(route.back(), delta->first, delta->second));
    }

    // 6-7. Walking away ends following, and chasing when the player asked walking to win over it.
    app::walk::walk_away_from_targets(*this);
    // 8. The route goes out as one command.
    const std::uint8_t first = steps->front();
    if (!send_game_command(net::cmd::AutoWalk{std::move(*steps)})) {
        walk.reset_autowalk();
        show_walk_failure(app::walk::not_sent_text);
        return;
    }
    walk.route = std::move(route);
    walk.route_end = walk.route.back();
    walk.route_ends_short = walk.route_end != goal;

    // 9. The first step starts on screen at once, unless something holds the player.
    const auto delta = kemu::game::path::step_delta(first);
    const auto direction = delta ? app::walk::direction_of(delta->first, delta->second) : std::nullopt;
    if (!direction || scene.predicted_step || dead || (walk.lock && *walk.lock > now)) return;
    if (const auto* player = app::walk::player_creature(*game); player != nullptr && (player->speed == 0 || player->health == 0)) {
        return;
    }
    install_prewalk(*direction, kemu::game::motion::is_diagonal(*direction), now);
}

void ClientApp::install_prewalk(std::uint8_t direction, bool diagonal, kemu::base::SteadyTime now) {
    // 1. A new prediction replaces the old one.
    scene.predicted_step.reset();
    const auto* game = walking_state(*this);
    if (game == nullptr) return;
    // 2.-3. Only onto a square the player may enter.
    const auto delta = app::walk::direction_delta(direction);
    if (!delta) return;
    const Position from = game->world->centre;
    const Position target = app::walk::offset(from, delta->first, delta->second);
    if (!kemu::game::motion::tile_prewalkable(*game->world, *things, target)) return;
    // 4. The step takes as long as the server will make it take.
    const auto* player = app::walk::player_creature(*game);
    const std::uint16_t speed = player != nullptr ? player->speed : 220;
    auto duration = kemu::game::motion::step_duration(speed, kemu::game::motion::ground_speed_at(*game->world, *things, target));
    if (diagonal) duration *= 3;
    // 5.-6. The player's glide starts now and the view follows it.
    scene.walk.motions[game->player_id] = frame::Motion{direction, now, duration, {}};
    scene.predicted_step = *delta;
    scene.predicted_origin = from;
}

std::optional<Position> ClientApp::stand_beside(Position target) const {
    const auto* game = walking_state(*this);
    if (game == nullptr) return std::nullopt;
    return app::walk::stand_beside_on(*game->world, *things, target, game->world->centre);
}

bool ClientApp::walk_then_use(Position target) {
    // A thing nobody may stand on (a chest) is walked up to: the free square beside it nearest to the player,
    // as a use-with does. Walking onto it would end in the server's refusal of the last step.
    Position goal = target;
    if (unwalkable_goal(*this, target)) {
        const auto beside = stand_beside(target);
        if (!beside) return false;
        goal = *beside;
    }
    autowalk_to(goal);
    if (walk.goal == goal) {
        walk.pending = app::walk::PendingAction{};
        walk.pending.kind = app::walk::use_action;
        walk.pending.target = target;
        walk.pending.goal = goal;
    }
    return true;
}

void ClientApp::lock_walk_for() {
    const auto until = clock.now() + std::chrono::milliseconds(200);
    if (!walk.lock || *walk.lock < until) walk.lock = until;
}

void ClientApp::replan_autowalk(kemu::base::SteadyTime now) {
    if (!walk.replan_at || *walk.replan_at > now) return;
    walk.replan_at.reset();
    if (walk.goal) route_autowalk(*walk.goal);
}

// A refusal shows like any status line.
void ClientApp::show_walk_failure(std::string_view text) { status_message(text); }

}  // namespace vandel

namespace vandel::app::walk {

namespace game_world = kemu::game::world;

const game_world::Creature* player_creature(const kemu::game::GameState& game) {
    const game_world::TileView* tile = game.world->tile(game.world->centre);
    if (tile == nullptr) return nullptr;
    for (const game_world::Thing& thing : *tile) {
        const auto* c = std::get_if<game_world::Creature>(&thing);
        if (c != nullptr && c->id == game.player_id) return c;
    }
    return nullptr;
}

void walk_away_from_targets(ClientApp& app) {
    if (app.follow_target) {
        app.follow_target.reset();
        app.send_game_command(net::cmd::Follow{0});
    }
    auto& modes = app.combat_modes;
    if (app.settings.auto_chase_override && app.attack_target && modes.chase == 1) {
        modes.chase = 0;
        app.save_combat_modes();
        app.send_game_command(net::cmd::FightModes{modes.fight, modes.chase, modes.secure});
    }
}

}  // namespace vandel::app::walk
