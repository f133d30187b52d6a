#include <gtest/gtest.h>

#include <vector>

#include "game/message_queue.hpp"

namespace kemu::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes current(const MessageQueue& q) { return Bytes(q.current().begin(), q.current().end()); }

TEST(MessageQueue, EmptyPayloadsAndLeftoversMakeNoFrame) {
    MessageQueue q = MessageQueue::with_leftover({});
    EXPECT_TRUE(q.current().empty());
    q.push({});
    EXPECT_TRUE(q.current().empty());
    q.advance(5);
    EXPECT_EQ(q.skip_message(), 0u);
    EXPECT_EQ(q.cursor(), 0u);
}

TEST(MessageQueue, HandsOutOneFrameAtATimeAndNeverAdvancesIntoTheNext) {
    const Bytes a{1, 2, 3};
    const Bytes b{4, 5};
    MessageQueue q = MessageQueue::with_leftover(a);
    q.push(b);
    EXPECT_EQ(current(q), a);

    q.advance(1);
    EXPECT_EQ(current(q), (Bytes{2, 3}));
    q.advance(100);  // past the end of the first frame: stops at its end
    EXPECT_EQ(current(q), b);
    EXPECT_EQ(q.base(), 3u);
    EXPECT_EQ(q.cursor(), 3u);

    q.advance(2);
    EXPECT_TRUE(q.current().empty());
    EXPECT_EQ(q.base(), 0u) << "with nothing pending the queue starts over";
    q.push(a);
    EXPECT_EQ(current(q), a);
}

// Frames keep arriving while earlier ones are read: each comes out whole and in order, its base where it
// began among the pending bytes, until the queue runs empty and starts over.
TEST(MessageQueue, FramesPushedWhileOthersAreReadComeOutInOrder) {
    MessageQueue q;
    q.push(Bytes{1, 2, 3});
    q.push(Bytes{4, 5});
    q.advance(3);
    q.push(Bytes{6});  // while the second is current, the first finished
    q.advance(1);
    q.push(Bytes{7, 8, 9, 10});
    struct Step {
        Bytes current;
        std::uint64_t base;
    };
    const std::vector<Step> steps = {{{5}, 3}, {{6}, 5}, {{7, 8, 9, 10}, 6}};
    for (const Step& step : steps) {
        EXPECT_EQ(current(q), step.current);
        EXPECT_EQ(q.base(), step.base);
        q.advance(step.current.size());
    }
    EXPECT_TRUE(q.current().empty());
    EXPECT_EQ(q.base(), 0u);
    q.push(Bytes{11});
    EXPECT_EQ(current(q), (Bytes{11}));
    EXPECT_EQ(q.base(), 0u);
}

TEST(MessageQueue, SkipDropsTheRestOfTheCurrentFrameOnly) {
    MessageQueue q;
    q.push(Bytes{1, 2, 3, 4});
    q.push(Bytes{9});
    q.advance(1);
    EXPECT_EQ(q.skip_message(), 3u);
    EXPECT_EQ(current(q), (Bytes{9}));
    EXPECT_EQ(q.skip_message(), 1u);
    EXPECT_TRUE(q.current().empty());
}

TEST(MessageQueue, AdvanceByAHugeCountDoesNotWrap) {
    MessageQueue q;
    q.push(Bytes{1, 2});
    q.push(Bytes{3});
    q.advance(1);
    q.advance(UINT64_MAX);
    EXPECT_EQ(current(q), (Bytes{3}));
}

}  // namespace
}  // namespace kemu::game
