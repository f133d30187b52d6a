// The walk step of the world-update merge: each snapshot says where the server really put the player and
// whether it refused a step. The client, which walks ahead of the server, confirms or abandons its
// predicted step, advances or ends the auto-walk, carries out a walk-then-use on arrival, reacts to a
// refused step and holds the walking keys briefly after a jump.

#include <algorithm>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::walk {

namespace world = kemu::game::world;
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

void WalkFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage != MergeStage::Walk) return;
    reconcile_walk(core.game.get(), next, core.batch_time.value_or(core.clock.now()));
}

void WalkFeature::reconcile_walk(const kemu::game::GameState* previous, const kemu::game::GameState& next,
                                 SteadyTime now) {
    if (!next.world) return;
    const world::WorldMap& map = *next.world;
    const Position p = map.centre;

    // 1. A jump (teleport, stairs) forgets the blocked square and holds the walking keys a moment.
    if (previous != nullptr && previous->world) {
        const Position q = previous->world->centre;
        const std::int32_t dx = distance(p.x, q.x), dy = distance(p.y, q.y), dz = distance(p.z, q.z);
        if (dz != 0 || dx > 1 || dy > 1) {
            state.blocked_square.reset();
            state.post_jump_hold = now + ((dx > 2 || dy > 2 || dz >= 2) ? 200ms : 50ms);
        }
        if (p != q) state.replan_count = 0;
    }

    // 2. The turn hint and the turn the player asked for fade once the server shows the player facing elsewhere.
    const world::Creature* player = find_creature(map, next.player_id);
    if (state.turn_hint.active && player != nullptr && player->direction != state.turn_hint.facing) {
        state.turn_hint.active = false;
    }
    if (state.predicted_facing.active && player != nullptr && player->direction != state.predicted_facing.previous) {
        state.predicted_facing.active = false;
    }

    // 3. A walk-then-use fires once the player stands next to its target.
    if (state.pending.kind != no_action) {
        if (state.goal && *state.goal == state.pending.goal) {
            const PendingAction action = state.pending;
            const Position t = action.target;
            if (p.z == t.z && distance(p.x, t.x) <= 1 && distance(p.y, t.y) <= 1) {
                state.pending = {};
                std::optional<map_pick::UsePick> pick;
                if (const world::TileView* tile = map.tile(t); tile != nullptr && core.things) {
                    pick = action.kind == use_action
                               ? map_pick::top_use_thing(*tile, *core.things)
                               : map_pick::use_with_item_target(*core.things, action.item, *tile);
                }
                const std::uint8_t container = core.feature<containers::ContainersFeature>().next_container_id();
                state.reset_autowalk();
                if (!core.net) {
                    if (pick) core.show_walk_failure(not_sent_text);
                } else {
                    if (p != action.goal) core.send_game_command(net::cmd::StopWalk{});
                    if (pick) {
                        const auto stack = map_pick::wire_stack(pick->index);
                        if (action.kind == use_action) {
                            core.send_game_command(net::cmd::UseItem{t, pick->id, stack, container});
                        } else {
                            core.send_game_command(
                                net::cmd::UseWith{action.source, action.item, action.stack, t, pick->id, stack});
                        }
                    }
                }
            }
        } else {
            state.pending = {};
        }
    }

    // 4. The auto-walk ends at its goal; reaching the end of a short route re-plans at once.
    if (state.goal) {
        if (p == *state.goal) {
            state.reset_autowalk();
        } else if (state.route_ends_short && p == state.route_end) {
            state.route_ends_short = false;
            state.replan_count = 0;
            state.replan_at = now;
        }
    }

    if (next.walk_cancelled) {
        // 5. A refused step.
        state.blocked_square.reset();
        if (!state.goal) {
            // A key step the server refused marks the square it aimed at.
            const auto& key = state.last_key_step;
            if (key.active && now < key.at + 1s) {
                const auto delta = direction_delta(key.direction);
                const Position square = delta ? offset(p, delta->first, delta->second) : p;
                const world::TileView* tile = map.tile(square);
                state.blocked_square = BlockedSquare{
                    square, tile ? std::optional<world::Tile>(*tile) : std::nullopt, now, p};
            }
        } else {
            // The auto-walk avoids the square it could not enter.
            const auto here = std::find(state.route.begin(), state.route.end(), p);
            if (here != state.route.end() && here + 1 != state.route.end() &&
                std::find(state.blocked.begin(), state.blocked.end(), *(here + 1)) == state.blocked.end()) {
                state.blocked.push_back(*(here + 1));
            }
        }
        if (!state.lock || *state.lock < now + 50ms) state.lock = now + 50ms;
        if (state.goal) {
            if (state.replan_count > 3) {
                state.reset_autowalk();
                core.show_walk_failure(no_way_text);
            } else {
                ++state.replan_count;
                state.replan_at = now + 50ms;
            }
        }
        core.scene.predicted_step.reset();
        core.scene.walk.motions.erase(next.player_id);
        if (player != nullptr) state.turn_hint = {true, *next.walk_cancelled, player->direction};
        spdlog::info("walk: step refused direction={} facing={}", *next.walk_cancelled,
                     player != nullptr ? int{player->direction} : -1);
    } else if (core.scene.predicted_step) {
        // 6. The predicted step is confirmed at its destination, abandoned anywhere but its start.
        const Position origin = core.scene.predicted_origin;
        const auto& step = core.scene.predicted_step;
        const Position destination = offset(origin, step->first, step->second);
        if (p == destination) {
            core.scene.predicted_step.reset();
        } else if (p != origin) {
            core.scene.predicted_step.reset();
            core.scene.walk.motions.erase(next.player_id);
        }
    }
}

}  // namespace vandel::app::walk
