#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dispatch.hpp"
#include "game/message_queue.hpp"
#include "support/state_diff.hpp"
#include "support/wire.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::Wire;

const dat::Things& dispatch_things() {
    static const dat::Things table = testing::tiny_things();
    return table;
}

DecodeResult dispatch(std::uint8_t opcode, const Bytes& body, GameState& state) {
    CreatureNames names;
    protocol::InputMessage message(body);
    return apply_opcode(opcode, message, dispatch_things(), names, state);
}

TEST(ApplyOpcode, OpcodesOutsideTheTableAreUnhandled) {
    for (const int opcode : {0x00, 0x01, 0x0A, 0x0C, 0x40, 0xFB, 0xFF}) {
        GameState state;
        const DecodeResult result = dispatch(std::uint8_t(opcode), Bytes{1, 2, 3}, state);
        ASSERT_FALSE(result.has_value()) << opcode;
        EXPECT_EQ(result.error(), GameError::unhandled_opcode(std::uint8_t(opcode)));
        EXPECT_TRUE(state == GameState{});
    }
    EXPECT_EQ(to_string(GameError::unhandled_opcode(0x0C)), "unhandled opcode 0x0c at offset 0");
}

TEST(ApplyOpcode, AShortBodyIsTheProtocolErrorWithItsOwnText) {
    GameState state;
    const DecodeResult result = dispatch(0xC0, Bytes{1}, state);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(to_string(result.error()), "message truncated");
    EXPECT_FALSE(state.quick_loot);
}

// Feeds the queue's pending frames through the dispatcher the way the network thread does: a message
// that fails costs the rest of its frame.
struct PendingRun {
    std::vector<std::uint8_t> applied;  // opcodes, in order
    std::vector<GameError> failures;
};

PendingRun run_pending(MessageQueue& queue, GameState& state) {
    PendingRun run;
    CreatureNames names;
    while (!queue.current().empty()) {
        const auto frame = queue.current();
        const std::uint8_t opcode = frame[0];
        protocol::InputMessage body(Bytes(frame.begin() + 1, frame.end()));
        const DecodeResult result = apply_opcode(opcode, body, dispatch_things(), names, state);
        if (result) {
            run.applied.push_back(opcode);
            queue.advance(1 + body.pos());
        } else {
            run.failures.push_back(result.error());
            queue.skip_message();
        }
    }
    return run;
}

TEST(InboundFrames, AFailingMessageDropsTheRestOfItsFrameAndTheNextFrameAppliesCleanly) {
    MessageQueue queue;
    // Frame 1: two good messages, one the client does not know, then one that must not be applied.
    queue.push(Wire().u8(0x15).str("first").u8(0x82).u8(3).u8(215).u8(0x0C).u8(0x15).str("lost").bytes());
    // Frame 2: a message cut short at the end of its frame; it must not borrow the next frame's bytes.
    queue.push(Wire().u8(0xA2).u8(0x01).bytes());
    // Frame 3: applies from its first byte.
    queue.push(Wire().u8(0xA2).u16(0x0102).u8(0xD2).u32(8).str("Ann").u8(1).bytes());

    GameState state;
    const PendingRun run = run_pending(queue, state);
    EXPECT_EQ(run.applied, (std::vector<std::uint8_t>{0x15, 0x82, 0xA2, 0xD2}));
    ASSERT_EQ(run.failures.size(), 2u);
    EXPECT_EQ(run.failures[0], GameError::unhandled_opcode(0x0C));
    EXPECT_EQ(run.failures[1], GameError::from_protocol(protocol::ProtocolError::truncated()));

    GameState expected;
    expected.notice_text = "first";
    expected.world_light = WorldLight{3, 215};
    expected.icons = 0x0102;
    expected.social.edit().vip = {{"Ann", 8, 1}};
    EXPECT_TRUE(state == expected) << "differs in: " << testing::differing_fields(state, expected);
}

// A decoder that stops early on a message with a default (the death message) leaves the following bytes
// to the next message of the same frame.
TEST(InboundFrames, MessagesFollowEachOtherByWhatTheirDecodersConsumed) {
    MessageQueue queue;
    queue.push(Wire().u8(0x28).u8(2).u8(0x43).u16(2).u8(1).u8(2).u8(3).u8(4).u8(0x1F).u32(1).u8(0).u8(0xA2).u16(9).bytes());
    GameState state;
    const PendingRun run = run_pending(queue, state);
    EXPECT_EQ(run.applied, (std::vector<std::uint8_t>{0x28, 0x43, 0x1F, 0xA2}));
    EXPECT_TRUE(run.failures.empty());
    EXPECT_EQ(state.death, (Death{2, 100}));
    EXPECT_EQ(state.icons, 9);
}

}  // namespace
}  // namespace kemu::game
