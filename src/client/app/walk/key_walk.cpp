// Walking by keys, once per redraw in the game world: the mapper says which step the held (or just tapped)
// keys ask for, the key-walk lock and the step pace say whether it may go now, and a step that goes is
// predicted and sent. Steps repeat while a key stays held because every redraw polls again, paced by the
// length of the step before. The turning keys the mapper reports turn the player at once.

#include <chrono>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/walk/player_walk.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/frame/player_view.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"

namespace vandel::app::walk {

namespace world = kemu::game::world;

namespace {

// How long a step lasts while the player's speed or the ground is not known.
constexpr std::chrono::milliseconds kUnknownStepDuration{250};

}  // namespace

input_model::TakerResult WalkFeature::letter_key_walking(input_model::GameEvent&) {
    core.walk_pacing.apply_settings(core.mapper,
                                    {core.settings.smart_walk, core.settings.wasd_walking,
                                     core.feature<chat::ChatFeature>().console.chat_on},
                                    core.clock.now());
    return input_model::TakerResult::NotTaken;
}

bool WalkFeature::key_turn(const kemu::input::Action& action) {
    namespace act = kemu::input::action;
    const auto now = core.clock.now();
    auto turn = [&](kemu::input::Direction direction, bool repeat) {
        if (!core.in_world) return;
        const std::uint8_t d = kemu::input::step_number(direction);
        if (!core.walk_pacing.turn(now, repeat, player_stepping_toward(d, now))) return;
        if (!core.send_game_command(net::cmd::Turn{d})) return;
        // The player is drawn facing the new way at once, until the server shows a facing of its own.
        const auto* game = core.game.get();
        if (!game || !game->world) return;
        if (const auto facing = frame::map_creature_facing(*game->world, game->player_id)) {
            state.predicted_facing = PredictedFacing{true, d, *facing};
        }
    };
    if (const auto* t = std::get_if<act::Turn>(&action)) {
        turn(t->direction, false);
    } else if (const auto* r = std::get_if<act::TurnRepeat>(&action)) {
        turn(r->direction, true);
    } else if (std::holds_alternative<act::TurnRelease>(action)) {
        // Letting go of Ctrl while the arrow stays down must not walk at once.
        if (core.in_world) core.walk_pacing.turn_released(now);
    } else {
        return false;
    }
    return true;
}

void WalkFeature::walk_by_keys(SteadyTime now) {
    // 3. With a modal window open held keys do not walk; a tapped key's step waits for the window to close.
    if (core.modal_open()) return;
    // The key-walk lock and the pace are the input mapper's.
    auto& mapper = core.mapper;
    auto& walk_pacing = core.walk_pacing;

    // 5. In chat mode letters type instead of walking.
    const auto& settings = core.settings;
    walk_pacing.apply_settings(mapper, {settings.smart_walk, settings.wasd_walking, core.feature<chat::ChatFeature>().console.chat_on}, now);

    // 6. A refused square stops holding predictions back once anything about it changed.
    const kemu::game::GameState* game = core.in_world && core.game && core.game->world ? core.game.get() : nullptr;
    if (state.blocked_square &&
        !(mapper.pending_step() && game && blocked_square_current(*state.blocked_square, *game->world, now))) {
        state.blocked_square.reset();
    }

    const auto step = mapper.pending_step();
    if (!step) return;
    const std::uint8_t d = *step;
    const world::Creature* player = game ? player_creature(*game) : nullptr;

    // 7.1 A player who cannot move takes no step: the key's step is dropped.
    if (player != nullptr && (player->speed == 0 || player->health == 0)) {
        mapper.pending.set = false;
        return;
    }
    // 7.2 The key-walk lock, and the moment after a jump, keep the step for a later redraw.
    if (walk_pacing.walk_locked(now) || (state.post_jump_hold && now < *state.post_jump_hold)) return;
    // Offline nothing moves: the player is told the step was not sent.
    if (!core.net) {
        mapper.pending.set = false;
        core.show_walk_failure(not_sent_text);
        return;
    }
    // 7.3 A key step ends a running auto-walk.
    if (state.goal) {
        state.reset_autowalk();
        core.send_game_command(net::cmd::StopWalk{});
    }
    // 7.4 The previous step runs its time first.
    if (!walk_pacing.step_may_go(d, now)) return;

    // 7.5 The step lasts as long as the server will make it last: the player's speed on the ground ahead
    //     (the ground underfoot when the square ahead is not known).
    const bool diagonal = kemu::game::motion::is_diagonal(d);
    const auto delta = direction_delta(d);
    std::chrono::nanoseconds duration = kUnknownStepDuration;
    std::optional<world::Position> ahead;
    if (game && delta) ahead = offset(game->world->centre, delta->first, delta->second);
    if (game && player != nullptr && ahead) {
        const world::Position ground = game->world->tile(*ahead) ? *ahead : game->world->centre;
        duration = kemu::game::motion::step_duration(
            player->speed, kemu::game::motion::ground_speed_at(*game->world, *core.things, ground));
    }
    if (diagonal) duration *= 3;

    // 7.6 The step shows at once, unless its square cannot be entered (or was just refused and is unchanged).
    bool refused = false;
    if (game && core.things && ahead) {
        const bool known_refusal = state.blocked_square && state.blocked_square->square == *ahead;
        refused = known_refusal ||
                  !key_step_predictable(*game->world, *core.things, game->world->centre, *ahead);
        if (!refused) install_prewalk(d, diagonal, now);
    }
    // 7.7 The step and the way the player faced as it went, for the answer to a refused step.
    if (game) {
        if (const auto facing = frame::map_creature_facing(*game->world, game->player_id)) {
            state.last_key_step = KeyStep{now, true, d, *facing};
        }
    }
    // 7.8 Whatever the auto-walk was to do is forgotten.
    state.reset_autowalk();
    // 7.9-7.10 Walking away ends following, and chasing when the player asked walking to win over it.
    walk_away_from_targets(core);
    // 7.11-7.12 The step goes out and sets the pace of the next one.
    core.send_game_command(net::cmd::Walk{d});
    mapper.pending.set = false;
    walk_pacing.step_taken(d, now, duration, refused);
}

bool WalkFeature::player_stepping_toward(std::uint8_t direction, SteadyTime now) const {
    // An auto-walk's steps never hold a turn back.
    if (state.goal || !core.game) return false;
    const auto sample = core.scene.walk.sample(core.game->player_id, now);
    return sample && sample->direction == direction;
}

}  // namespace vandel::app::walk
