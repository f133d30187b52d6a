// Walking by keys, once per redraw in the game world: the mapper says which step the held (or just tapped)
// keys ask for, the key-walk lock says whether it may go now, and a step that goes is predicted and sent.
// Steps repeat while a key stays held because every redraw polls again, paced by the lock.

#include <chrono>

#include "client/app/client_app.hpp"
#include "game/motion.hpp"

namespace vandel {

namespace {
using std::chrono::milliseconds;
// How long a step lasts until the walk state knows the player's speed and the ground's.
constexpr milliseconds kUnknownStepDuration{250};
}  // namespace

void ClientApp::walk_by_keys(kemu::base::SteadyTime now) {
    // With a modal window open held keys do not walk; a tapped key's step waits for the window to close.
    if (modal_open_except(255)) return;

    // In chat mode letters type instead of walking.
    const kemu::input::WalkSettings walk{settings.smart_walk, settings.wasd_walking, console.chat_on};
    const auto step = walk_pacing.poll(mapper, walk, now);
    if (!step) return;

    // A diagonal step takes three times as long as a straight one.
    const bool diagonal = kemu::game::motion::is_diagonal(*step);
    const auto duration = diagonal ? 3 * kUnknownStepDuration : kUnknownStepDuration;
    predict_key_step(*step, diagonal, now);
    if (net) net->send(net::cmd::Walk{*step});
    // The next step waits for this one to end: the lock keeps it pending until then.
    walk_pacing.lock_walk_until(now + duration);
}

void ClientApp::predict_key_step(std::uint8_t /*direction*/, bool /*diagonal*/, kemu::base::SteadyTime /*now*/) {
    // Predicted steps join with client-side walking.
}

bool ClientApp::player_stepping_toward(std::uint8_t /*direction*/, kemu::base::SteadyTime /*now*/) const {
    // The player's step animation joins with client-side walking.
    return false;
}

}  // namespace vandel
