#pragma once
// One live game session on the network thread, and how one received frame is applied to it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/message_queue.hpp"
#include "game/opcodes/decoder.hpp"

namespace vandel::net {

struct LiveSession {
    kemu::game::GameState state;  // the authoritative game state
    kemu::game::MessageQueue messages;
    kemu::game::CreatureNames names;
};

struct FrameOutcome {
    std::uint32_t pings = 0;             // server pings to answer, one pong each
    std::vector<std::uint32_t> echoes;   // numbers of our pings the server echoed, in order
    std::optional<kemu::game::GameState> snapshot;
    std::optional<std::string> end_text;  // the server ended the session; the session is gone
    std::uint64_t dropped = 0;            // failures that cost the rest of a frame
    // A creature move named no creature where the server had it: the map has lost step with the server and
    // will not find it again by itself.
    bool lost_step = false;
};

// Network thread. Applies the frame's complete messages in order; a message that fails is logged and
// the rest of its frame dropped. Takes a snapshot when anything other than a ping was applied.
FrameOutcome on_frame(std::optional<LiveSession>& session, std::span<const std::uint8_t> frame,
                      const kemu::dat::Things& things);

// Where applying the entry burst's bytes stopped.
enum class BurstStep : std::uint8_t {
    NeedMore,  // every whole message is applied; the rest (if any) is a message cut short
    Complete,  // the first message of the live session begins at the position
    Failed,    // a message failed; the failure carries its offset in the burst
};

// Network thread. Applies the entry burst's whole messages from `position` (advanced past each one); the
// burst is complete at the first message the burst cannot hold once the world is there.
BurstStep apply_burst(std::span<const std::uint8_t> burst, std::size_t& position, const kemu::dat::Things& things,
                      kemu::game::CreatureNames& names, kemu::game::GameState& state,
                      std::optional<kemu::game::GameError>& failure);

// Removes what a command changes locally before the server answers (the VIP entry of RemoveVip).
void apply_unanswered_command(kemu::game::GameState& state, std::uint32_t removed_vip);

}  // namespace vandel::net
