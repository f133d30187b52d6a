// The walk step of the world-update merge: each snapshot says where the server really put the player and
// whether it refused a step. The client, which walks ahead of the server, confirms or abandons its
// predicted step, advances or ends the auto-walk, carries out a walk-then-use on arrival, reacts to a
// refused step and holds the walking keys briefly after a jump.

#include <algorithm>
#include <cstdlib>

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel {

namespace world = kemu::game::world;
using world::Position;
using namespace std::chrono_literals;

namespace {

const world::Creature* find_creature(const world::WorldMap& map, std::uint32_t id) {
    const world::Creature* found = nullptr;
    map.find_tile([&](Position, const world::TileView& tile) {
        for (const world::Thing& thing : tile) {
            if (const auto* c = std::get_if<world::Creature>(&thing); c != nullptr && c->id == id) {
                found = c;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::int32_t distance(std::uint16_t a, std::uint16_t b) { return std::abs(std::int32_t{a} - std::int32_t{b}); }

}  // namespace

void ClientApp::reconcile_walk(const kemu::game::GameState* previous, const kemu::game::GameState& next,
                               kemu::base::SteadyTime now) {
    if (!next.world) return;
    const world::WorldMap& map = *next.world;
    const Position p = map.centre;

    // 1. A jump (teleport, stairs) forgets the blocked square and holds the walking keys a moment.
    if (previous != nullptr && previous->world) {
        const Position q = previous->world->centre;
        const std::int32_t dx = distance(p.x, q.x), dy = distance(p.y, q.y), dz = distance(p.z, q.z);
        if (dz != 0 || dx > 1 || dy > 1) {
            walk.blocked_square.reset();
            walk.post_jump_hold = now + ((dx > 2 || dy > 2 || dz >= 2) ? 200ms : 50ms);
        }
        if (p != q) walk.replan_count = 0;
    }

    // 2. The turn hint and the turn the player asked for fade once the server shows the player facing elsewhere.
    const world::Creature* player = find_creature(map, next.player_id);
    if (walk.turn_hint.active && player != nullptr && player->direction != walk.turn_hint.facing) {
        walk.turn_hint.active = false;
    }
    if (walk.predicted_facing.active && player != nullptr && player->direction != walk.predicted_facing.previous) {
        walk.predicted_facing.active = false;
    }

    // 3. A walk-then-use fires once the player stands next to its target.
    if (walk.pending.kind != app::walk::no_action) {
        if (walk.goal && *walk.goal == walk.pending.goal) {
            const app::walk::PendingAction action = walk.pending;
            const Position t = action.target;
            if (p.z == t.z && distance(p.x, t.x) <= 1 && distance(p.y, t.y) <= 1) {
                walk.pending = {};
                std::optional<app::map_pick::UsePick> pick;
                if (const world::TileView* tile = map.tile(t); tile != nullptr && things) {
                    pick = action.kind == app::walk::use_action
                               ? app::map_pick::top_use_thing(*tile, *things)
                               : app::map_pick::use_with_item_target(*things, action.item, *tile);
                }
                const std::uint8_t container = next_container_id();
                walk.reset_autowalk();
                if (!net) {
                    if (pick) show_walk_failure(app::walk::not_sent_text);
                } else {
                    if (p != action.goal) send_game_command(net::cmd::StopWalk{});
                    if (pick) {
                        const auto stack = app::map_pick::wire_stack(pick->index);
                        if (action.kind == app::walk::use_action) {
                            send_game_command(net::cmd::UseItem{t, pick->id, stack, container});
                        } else {
                            send_game_command(
                                net::cmd::UseWith{action.source, action.item, action.stack, t, pick->id, stack});
                        }
                    }
                }
            }
        } else {
            walk.pending = {};
        }
    }

    // 4. The auto-walk ends at its goal; reaching the end of a short route re-plans at once.
    if (walk.goal) {
        if (p == *walk.goal) {
            walk.reset_autowalk();
        } else if (walk.route_ends_short && p == walk.route_end) {
            walk.route_ends_short = false;
            walk.replan_count = 0;
            walk.replan_at = now;
        }
    }

    if (next.walk_cancelled) {
        // 5. A refused step.
        walk.blocked_square.reset();
        if (!walk.goal) {
            // A key step the server refused marks the square it aimed at.
            const auto& key = walk.last_key_step;
            if (key.active && now < key.at + 1s) {
                const auto delta = app::walk::direction_delta(key.direction);
                const Position square = delta ? app::walk::offset(p, delta->first, delta->second) : p;
                const world::TileView* tile = map.tile(square);
                walk.blocked_square = app::walk::BlockedSquare{
                    square, tile ? std::optional<world::Tile>(*tile) : std::nullopt, now, p};
            }
        } else {
            // The auto-walk avoids the square it could not enter.
            const auto here = std::find(walk.route.begin(), walk.route.end(), p);
            if (here != walk.route.end() && here + 1 != walk.route.end() &&
                std::find(walk.blocked.begin(), walk.blocked.end(), *(here + 1)) == walk.blocked.end()) {
                walk.blocked.push_back(*(here + 1));
            }
        }
        if (!walk.lock || *walk.lock < now + 50ms) walk.lock = now + 50ms;
        if (walk.goal) {
            if (walk.replan_count > 3) {
                walk.reset_autowalk();
                show_walk_failure(app::walk::no_way_text);
            } else {
                ++walk.replan_count;
                walk.replan_at = now + 50ms;
            }
        }
        scene.predicted_step.reset();
        scene.walk.motions.erase(next.player_id);
        if (player != nullptr) walk.turn_hint = {true, *next.walk_cancelled, player->direction};
        spdlog::info("walk: step refused direction={} facing={}", *next.walk_cancelled,
                     player != nullptr ? int{player->direction} : -1);
    } else if (scene.predicted_step) {
        // 6. The predicted step is confirmed at its destination, abandoned anywhere but its start.
        const Position origin = scene.predicted_origin;
        const Position destination = app::walk::offset(origin, scene.predicted_step->first, scene.predicted_step->second);
        if (p == destination) {
            scene.predicted_step.reset();
        } else if (p != origin) {
            scene.predicted_step.reset();
            scene.walk.motions.erase(next.player_id);
        }
    }
}

}  // namespace vandel
