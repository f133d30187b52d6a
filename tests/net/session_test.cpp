/*
 * Feeds hand-built byte frames to on_frame and checks the outcome it returns together with what
 * becomes of the caller's session. A message that fails costs the rest of its frame but not the
 * session, while the server's end text empties the optional. The last test calls
 * apply_unanswered_command directly on a game state, with no frame involved.
 */
#include "client/net/session.hpp"

#include <gtest/gtest.h>

namespace vandel::net {
namespace {

TEST(OnFrame, CountsPingsCollectsEchoesAndDropsTheRestOfAFrameAfterAFailedMessage) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> frame;
        std::uint32_t pings;
        std::vector<std::uint32_t> echoes;
        std::uint64_t dropped;
    };
    const Case cases[] = {
        {"two pings and an echo", {0x1E, 0x1D, 0x40, 0x05, 0x00, 0x00, 0x01}, 2, {0x01000005}, 0},
        {"echo cut short drops the rest", {0x40, 0x01, 0x02, 0x1E}, 0, {}, 1},
        {"a failing message drops the rest", {0x1E, 0xFE, 0x1E, 0x1D}, 1, {}, 1},
        {"empty frame", {}, 0, {}, 0},
    };
    const kemu::dat::Things things;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LiveSession> session(std::in_place);
        const FrameOutcome outcome = on_frame(session, c.frame, things);
        EXPECT_EQ(outcome.pings, c.pings);
        EXPECT_EQ(outcome.echoes, c.echoes);
        EXPECT_FALSE(outcome.snapshot);  // pings alone change nothing
        EXPECT_EQ(outcome.dropped, c.dropped);
        EXPECT_TRUE(session.has_value());
    }
}

TEST(OnFrame, AFailedMessageKeepsWhatCameBeforeAndTheNextFrameStartsCleanly) {
    const kemu::dat::Things things;
    std::optional<LiveSession> session(std::in_place);
    const std::vector<std::uint8_t> failing{0x82, 1, 2, 0xFE, 0x82, 3, 4};
    auto outcome = on_frame(session, failing, things);
    EXPECT_EQ(outcome.dropped, 1u);
    ASSERT_TRUE(outcome.snapshot);
    EXPECT_EQ(outcome.snapshot->world_light, (kemu::game::WorldLight{1, 2}));
    ASSERT_TRUE(session.has_value());

    const std::vector<std::uint8_t> next{0x82, 5, 6, 0x1E};
    outcome = on_frame(session, next, things);
    // The count belongs to one frame: the failure before it is not carried over in the same
    // session.
    EXPECT_EQ(outcome.dropped, 0u);
    EXPECT_EQ(outcome.pings, 1u);
    ASSERT_TRUE(outcome.snapshot);
    EXPECT_EQ(outcome.snapshot->world_light, (kemu::game::WorldLight{5, 6}));
}

TEST(OnFrame, TheServersEndTextEndsTheSessionAndLeavesTheRestOfTheFrameUnread) {
    const kemu::dat::Things things;
    std::optional<LiveSession> session(std::in_place);
    // The text's length comes first, low byte first: 3, 0 for "bye". The light 3, 4 behind it must
    // not replace 1, 2.
    const std::vector<std::uint8_t> frame{0x82, 1, 2, 0x14, 3, 0, 'b', 'y', 'e', 0x82, 3, 4};
    const auto outcome = on_frame(session, frame, things);
    EXPECT_EQ(outcome.end_text, "bye");
    ASSERT_TRUE(outcome.snapshot);
    EXPECT_EQ(outcome.snapshot->world_light, (kemu::game::WorldLight{1, 2}));
    EXPECT_FALSE(outcome.snapshot->session_end_text);
    EXPECT_FALSE(session.has_value());
}

TEST(OnFrame, WithoutASessionNothingHappens) {
    // In a live session the same 0x1E would count as one ping.
    std::optional<LiveSession> none;
    const kemu::dat::Things things;
    const auto outcome = on_frame(none, std::vector<std::uint8_t>{0x1E}, things);
    EXPECT_EQ(outcome.pings, 0u);
}

TEST(UnansweredCommand, RemovesEveryVipEntryWithTheIdKeepingTheOthersInOrder) {
    kemu::game::GameState state;
    // Two entries share id 1, so stopping at the first match would leave "A again" behind.
    state.social.edit().vip = {{"A", 1, 0}, {"B", 2, 1}, {"A again", 1, 1}, {"C", 3, 0}};
    apply_unanswered_command(state, 1);
    ASSERT_EQ(state.social->vip.size(), 2u);
    EXPECT_EQ(state.social->vip[0].name, "B");
    EXPECT_EQ(state.social->vip[1].name, "C");
}

}  // namespace
}  // namespace vandel::net
