// A live session as the network thread runs it: the first frame is the entry burst, whatever it leaves
// starts the message queue, and every later frame goes through the frame handler, which takes a
// snapshot for the UI after each frame that changed anything.

#include <cstdint>
#include <optional>

#include "client/net/session.hpp"
#include "frames.hpp"
#include "game/support/wire.hpp"
#include "quiet_logs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vandel::fuzz::quiet_logs();
    static const kemu::dat::Things things = kemu::game::testing::tiny_things();
    const auto frames = vandel::fuzz::split_frames({data, size}, 64);
    if (frames.empty()) return 0;

    kemu::game::GameState state;
    state.player_id = 0x10000001;
    kemu::game::CreatureNames names;
    std::size_t position = 0;
    std::optional<kemu::game::GameError> failure;
    vandel::net::apply_burst(frames[0], position, things, names, state, failure);
    if (failure) return 0;

    std::optional<vandel::net::LiveSession> session;
    session.emplace(vandel::net::LiveSession{std::move(state),
                                             kemu::game::MessageQueue::with_leftover(frames[0].subspan(position)),
                                             std::move(names)});
    for (std::size_t i = 1; i < frames.size() && session; ++i) {
        (void)vandel::net::on_frame(session, frames[i], things);
    }
    return 0;
}
