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
    };
    const Case cases[] = {
        {"two pings and an echo", {0x1E, 0x1D, 0x40, 0x05, 0x00, 0x00, 0x01}, 2, {0x01000005}},
        {"echo cut short drops the rest", {0x40, 0x01, 0x02, 0x1E}, 0, {}},
        {"a failing message drops the rest", {0x1E, 0xFE, 0x1E, 0x1D}, 1, {}},
        {"empty frame", {}, 0, {}},
    };
    const kemu::dat::Things things;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LiveSession> session(std::in_place);
        const FrameOutcome outcome = on_frame(session, c.frame, things);
        EXPECT_EQ(outcome.pings, c.pings);
        EXPECT_EQ(outcome.echoes, c.echoes);
        EXPECT_FALSE(outcome.snapshot);  // pings alone change nothing
        EXPECT_TRUE(session.has_value());
    }
}

TEST(OnFrame, WithoutASessionNothingHappens) {
    std::optional<LiveSession> none;
    const kemu::dat::Things things;
    const auto outcome = on_frame(none, std::vector<std::uint8_t>{0x1E}, things);
    EXPECT_EQ(outcome.pings, 0u);
}

TEST(UnansweredCommand, RemovesEveryVipEntryWithTheIdKeepingTheOthersInOrder) {
    kemu::game::GameState state;
    state.vip = {{"A", 1, 0}, {"B", 2, 1}, {"A again", 1, 1}, {"C", 3, 0}};
    apply_unanswered_command(state, 1);
    ASSERT_EQ(state.vip.size(), 2u);
    EXPECT_EQ(state.vip[0].name, "B");
    EXPECT_EQ(state.vip[1].name, "C");
}

}  // namespace
}  // namespace vandel::net
