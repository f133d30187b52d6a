// The quest tracker's record codec, its row layout, and the pacing of its own quest line requests.

#include <gtest/gtest.h>

#include "client/app/quests/quest_tracker.hpp"

namespace {

using namespace vandel::app::quests;
using std::chrono::milliseconds;

TEST(QuestTracker, RecordLinesAreQuestDotMissionAndBadLinesAreSkipped) {
    EXPECT_EQ(decode_tracked_quests(" 7.2 \n7.2\nx.1\n8.\n70000.1\n+9.+3\n3.4.5"), (std::set<MissionId>{{7, 2}, {9, 3}}));
    EXPECT_EQ(decode_tracked_quests("1.1\r\n-2.1\n2.-1\n.5\n"), (std::set<MissionId>{{1, 1}}));
    EXPECT_EQ(encode_tracked_quests({{9, 3}, {7, 2}}), "7.2\n9.3\n");
    EXPECT_EQ(encode_tracked_quests({}), "");
}

TEST(QuestTracker, RowsStackTitlesAndWrappedLines) {
    const auto [tops, total] = quest_tracker_layout({1, 3});
    EXPECT_EQ(tops, (std::vector<float>{2, 30}));
    EXPECT_EQ(total, 77);
    EXPECT_EQ(quest_tracker_layout({}).second, 0);

    // A mission shows by its name, with or without a description; one whose name has not come does not.
    QuestTrackerState s;
    s.toggle({4, 1}, {"Shown", "text"});
    s.toggle({4, 2}, {"No description", ""});
    s.toggle({4, 3}, {"", "A description without its name"});
    EXPECT_EQ(s.rows(), (std::vector<MissionText>{{"Shown", "text"}, {"No description", ""}}));
    EXPECT_FALSE(s.toggle({4, 1}, {}));
    EXPECT_TRUE(s.tracks_quest(4));
    s.toggle({4, 2}, {});
    s.toggle({4, 3}, {});
    EXPECT_FALSE(s.tracks_quest(4));
}

TEST(QuestTracker, EachQuestIsAskedForAtMostOnceEveryOneToOneAndAHalfSeconds) {
    QuestTrackerState s;
    s.toggle({10, 1}, {"a", "a"});
    s.toggle({10, 3}, {"b", "b"});
    s.toggle({200, 2}, {"c", "c"});
    const kemu::base::SteadyTime t0{};
    EXPECT_EQ(s.due_requests(t0), (std::vector<std::uint16_t>{10, 200}));
    // The seed after two steps of the generator sets each quest's next time.
    std::uint32_t seed = 0;
    seed = seed * 1103515245u + 12345u;
    EXPECT_EQ(s.next_allowed.at(10), t0 + milliseconds(1000 + (seed >> 16) % 500));
    seed = seed * 1103515245u + 12345u;
    EXPECT_EQ(s.next_allowed.at(200), t0 + milliseconds(1000 + (seed >> 16) % 500));
    // In flight: nothing more until its answer.
    EXPECT_TRUE(s.due_requests(t0 + milliseconds(2000)).empty());
    s.absorb(10, {{"A", "new text"}, {"x", "y"}, {"B", "three"}}, false);
    EXPECT_EQ(s.details.at({10, 1}).description, "new text");
    EXPECT_EQ(s.details.at({10, 3}).title, "B");
    EXPECT_FALSE(s.details.contains({10, 2})) << "untracked missions keep no texts";
    EXPECT_EQ(s.due_requests(t0 + milliseconds(999)), std::vector<std::uint16_t>{}) << "held back at least a second";
    EXPECT_EQ(s.due_requests(t0 + milliseconds(1500)), (std::vector<std::uint16_t>{10}));
    // An answer the quest windows asked for leaves the tracker's own request waiting.
    s.absorb(200, {{"C", "c2"}}, true);
    EXPECT_TRUE(s.in_flight.contains(200));
}

}  // namespace
