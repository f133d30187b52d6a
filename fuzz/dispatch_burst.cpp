// The entry burst as the network thread applies it: the bytes after the login success, then up to
// sixteen more frames appended while whole messages wait, each pass applying what became whole.

#include <cstdint>
#include <optional>

#include "client/net/session.hpp"
#include "frames.hpp"
#include "game/support/wire.hpp"
#include "quiet_logs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vandel::fuzz::quiet_logs();
    static const kemu::dat::Things things = kemu::game::testing::tiny_things();
    const auto frames = vandel::fuzz::split_frames({data, size}, 17);
    kemu::game::GameState state;
    state.player_id = 0x10000001;
    kemu::game::CreatureNames names;
    std::vector<std::uint8_t> burst;
    std::size_t position = 0;
    std::optional<kemu::game::GameError> failure;
    for (const auto frame : frames) {
        burst.insert(burst.end(), frame.begin(), frame.end());
        if (vandel::net::apply_burst(burst, position, things, names, state, failure) !=
            vandel::net::BurstStep::NeedMore) {
            break;
        }
    }
    if (position > burst.size()) __builtin_trap();
    if (!failure) (void)state.take_snapshot();
    return 0;
}
