// The game server's login answer as the exchange reads it: frames are accumulated and the joined bytes
// parsed again from the start until a decision, for at most eight frames.

#include <cstdint>

#include "frames.hpp"
#include "protocol/exchange.hpp"
#include "protocol/game_login.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemu::protocol;
    const auto frames = vandel::fuzz::split_frames({data, size}, game_login::max_answer_frames);
    Bytes accumulated;
    for (const auto frame : frames) {
        accumulated.insert(accumulated.end(), frame.begin(), frame.end());
        InputMessage message(accumulated);
        auto answer = game_login::parse_game_login(message);
        if (!answer) {
            (void)game_login::to_string(answer.error());
            break;
        }
        if (answer->has_value()) {
            if (message.pos() > accumulated.size()) __builtin_trap();
            (void)Bytes(message.rest().begin(), message.rest().end());
            break;
        }
    }
    return 0;
}
