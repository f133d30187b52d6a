#pragma once
// Decoder tests run a whole frame as the network thread does: message after message through the
// dispatcher, each advancing by what its decoder consumed, a failure dropping the rest of the frame.
// Every case puts a known message after the one under test, so a decoder that reads one byte too few
// or too many shows up as that message missing or garbled.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/dispatch.hpp"
#include "game/message_queue.hpp"
#include "state_diff.hpp"
#include "wire.hpp"

namespace kemu::game::testing {

struct FrameRun {
    std::optional<GameError> failure;  // with the failing message's offset in its frame
    std::vector<Bytes> applied;        // the bytes of each applied message, as the recorder keeps them
};

inline FrameRun run_frame(const Bytes& frame, GameState& state, const dat::Things& things = tiny_things()) {
    FrameRun run;
    CreatureNames names;
    MessageQueue queue;
    queue.push(frame);
    for (auto current = queue.current(); !current.empty(); current = queue.current()) {
        protocol::InputMessage body(Bytes(current.begin() + 1, current.end()));
        auto result = apply_opcode(current[0], body, things, names, state);
        if (!result) {
            run.failure = result.error();
            run.failure->offset = queue.cursor() - queue.base();
            queue.skip_message();
            continue;
        }
        run.applied.emplace_back(current.begin(), current.begin() + std::ptrdiff_t(1 + body.pos()));
        queue.advance(1 + body.pos());
    }
    return run;
}

// The known message that follows the one under test: a world light no case sets otherwise.
inline Bytes follower() { return Wire().u8(0x82).u8(0x5A).u8(0xC3); }
inline void follower_effect(GameState& s) { s.world_light = WorldLight{0x5A, 0xC3}; }

struct DecodeCase {
    std::string name;
    Bytes message;                           // opcode, then body
    std::function<void(GameState&)> effect;  // what the message changes
    std::function<void(GameState&)> before = {};
};

inline const auto no_change = [](GameState&) {};

inline Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each message, followed by the known one in the same frame, changes exactly what its case says and
// leaves the known message to be applied after it.
inline void expect_decodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        if (c.before) c.before(state);
        GameState expected = state;
        c.effect(expected);
        follower_effect(expected);

        const FrameRun run = run_frame(cat(c.message, follower()), state);
        ASSERT_FALSE(run.failure) << to_string(*run.failure);
        ASSERT_EQ(run.applied.size(), 2u);
        EXPECT_EQ(run.applied[0], c.message);
        EXPECT_TRUE(state == expected) << "differs in: " << differing_fields(state, expected);
    }
}

// Cut short anywhere after the known message, each fails as truncated at its own offset, the known
// message stays applied, and (unless the case appends entry by entry) nothing else changes.
inline void expect_cut_short_fails(const std::vector<DecodeCase>& cases, bool (*changes_on_failure)(const DecodeCase&) = nullptr) {
    for (const DecodeCase& c : cases) {
        if (c.message.size() < 2) continue;
        for (std::size_t length = 1; length < c.message.size(); ++length) {
            SCOPED_TRACE(c.name + ", cut to " + std::to_string(length) + " bytes");
            GameState state;
            if (c.before) c.before(state);
            GameState expected = state;
            follower_effect(expected);
            const FrameRun run = run_frame(cat(follower(), Bytes(c.message.begin(), c.message.begin() + std::ptrdiff_t(length))), state);
            ASSERT_TRUE(run.failure);
            EXPECT_EQ(run.failure->kind, GameError::Kind::Protocol);
            EXPECT_EQ(run.failure->protocol, protocol::ProtocolError::truncated());
            EXPECT_EQ(run.failure->offset, follower().size());
            EXPECT_EQ(run.applied.size(), 1u);
            if (changes_on_failure == nullptr || !changes_on_failure(c)) {
                EXPECT_TRUE(state == expected) << "changed: " << differing_fields(state, expected);
            }
        }
    }
}

}  // namespace kemu::game::testing
