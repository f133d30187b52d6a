#pragma once
// Chat messages 0xAA to 0xB4, 0xF0 and 0xF1: talk, channels, rule-violation reports, server text
// messages and quests. Network thread.

#include <cstdint>
#include <optional>
#include <string>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::chat {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

// The parts of a talk message after its speaker: the speech shown on the map (speak types 1, 2, 3, 16
// and 17) and the console line (every speak type but 16 and 17).
struct ParsedTalk {
    std::optional<game::ambient::Talk> map_speech;
    std::optional<TalkLine> line;
};
protocol::Result<ParsedTalk> parse_talk_after_speaker(protocol::InputMessage& message, std::string speaker);

}  // namespace kemu::game::opcodes::chat
