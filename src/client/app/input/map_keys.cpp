// What the client does with the walking, turning and stop keys that reach the key-to-action mapper. Walking
// keys do nothing here: the redraw polls the mapper for the step to take (app/walk/key_walk.cpp).

#include <variant>

#include "client/app/client_app.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/frame/player_view.hpp"
#include "game/game_state.hpp"

namespace vandel {

using input::TakerResult;
namespace action = kemu::input::action;

input::TakerResult ClientApp::map_key_action(const kemu::input::Action& action) {
    const auto now = clock.now();
    auto& walk = feature<app::walk::WalkFeature>();
    auto turn = [&](kemu::input::Direction direction, bool repeat) {
        if (!in_world) return;
        const std::uint8_t d = kemu::input::step_number(direction);
        if (!walk_pacing.turn(now, repeat, walk.player_stepping_toward(d, now))) return;
        if (!send_game_command(net::cmd::Turn{d})) return;
        // The player is drawn facing the new way at once, until the server shows a facing of its own.
        const auto* game = this->game.get();
        if (!game || !game->world) return;
        if (const auto facing = frame::map_creature_facing(*game->world, game->player_id)) {
            walk.state.predicted_facing = app::walk::PredictedFacing{true, d, *facing};
        }
    };
    if (const auto* t = std::get_if<action::Turn>(&action)) {
        turn(t->direction, false);
    } else if (const auto* r = std::get_if<action::TurnRepeat>(&action)) {
        turn(r->direction, true);
    } else if (std::holds_alternative<action::TurnRelease>(action)) {
        // Letting go of Ctrl while the arrow stays down must not walk at once.
        if (in_world) walk_pacing.turn_released(now);
    } else if (std::holds_alternative<action::Stop>(action)) {
        stop_actions();
    }
    return TakerResult::Taken;
}

}  // namespace vandel
