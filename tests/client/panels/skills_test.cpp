// The skills panel's rows (order, values, bars, low marks, the level tooltip) and the experience tracker
// (30 s sampling, at most 30 samples, a restart for another creature, the hourly rate).

#include <gtest/gtest.h>

#include "client/app/panels/skills.hpp"
#include "client/app/panels/skills_panel.hpp"
#include "game/game_state.hpp"

namespace {

using namespace std::chrono_literals;
using Instant = kemu::base::SteadyTime;

// Checks the skills panel's logic without a window or a server: each game state is filled by hand
// and every time is counted from a fixed start. Rows come from the state together with an
// experience tracker, and the layout test turns those rows into rectangles, then cuts them to a
// visible part. The shared state is returned by value, so a test can change its own copy freely.
// Its figures sit on edges that the expectations below rely on, so changing one here shifts
// several tests.
kemu::game::GameState with_stats() {
    kemu::game::GameState game;
    game.player_id = 7;
    kemu::game::PlayerStats stats;
    stats.experience = 4200;
    stats.level = 8;
    stats.level_percent = 30;
    // 29 of 100 is marked low, while mana at 30 of 100 is not; the pair pins the limit from both
    // sides.
    stats.hp = 29;
    stats.max_hp = 100;
    stats.mana = 30;
    stats.max_mana = 100;
    stats.soul = 100;
    stats.capacity = 1450;
    stats.magic_level = 3;
    // Above 100 on purpose: the row must cap its bar at 100 and its tooltip at 0% to go.
    stats.magic_level_percent = 120;
    game.stats = stats;
    // The 7 matches player_id, and the speed row shows this entry's 220.
    game.marks.edit().creature_speeds.push_back({7, 220});
    return game;
}

TEST(SkillRows, ValuesComeInTheirFixedOrderWithBarsOnTheLeveledRows) {
    auto game = with_stats();
    std::array<kemu::game::SkillLevel, 7> skills{};
    // Every skill gets its own level and percent, so two swapped rows cannot pass unnoticed.
    for (std::uint8_t i = 0; i < 7; ++i) skills[i] = {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(i * 10)};
    game.skills = skills;
    const auto rows = vandel::app::panels::rows_for(game, {});
    // Eight rows from the stats and seven skills. This has to stop the test on failure, because
    // the loops below index up to row 14.
    ASSERT_EQ(rows.size(), 15u);
    struct Expect {
        std::uint8_t kind;
        std::string_view value;
        std::optional<vandel::app::panels::BarTone> tone;
        std::uint8_t percent;
        bool low;
    };
    const Expect expected[] = {
        {0, "4,200", std::nullopt, 0, false}, {1, "8", vandel::app::panels::BarTone::Level, 30, false},
        {2, "29", std::nullopt, 0, true},     {3, "30", std::nullopt, 0, false},
        {4, "100", std::nullopt, 0, false},   {5, "1,450", std::nullopt, 0, false},
        {6, "220", std::nullopt, 0, false},   {7, "3", vandel::app::panels::BarTone::Level, 100, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rows[i].id.kind, expected[i].kind);
        EXPECT_EQ(rows[i].value, expected[i].value) << i;
        EXPECT_EQ(rows[i].tone, expected[i].tone) << i;
        EXPECT_EQ(rows[i].percent, expected[i].percent) << i;
        EXPECT_EQ(rows[i].low, expected[i].low) << i;
    }
    for (std::uint8_t i = 0; i < 7; ++i) {
        // Skill rows follow the eight stat rows and share kind 8; the second part of the id tells
        // them apart.
        const auto& row = rows[8 + i];
        EXPECT_EQ(row.id, (vandel::app::panels::SkillRowId{8, i}));
        EXPECT_EQ(row.value, std::to_string(10 + i));
        EXPECT_EQ(row.tone, vandel::app::panels::BarTone::Skill);
        EXPECT_EQ(row.tooltip, vandel::app::panels::to_go(static_cast<std::uint8_t>(i * 10)));
    }
    EXPECT_EQ(rows[7].tooltip, "0% to the next level");
}

TEST(SkillRows, WithoutStatsOnlyTheSkillsShow) {
    kemu::game::GameState game;
    EXPECT_TRUE(vandel::app::panels::rows_for(game, {}).empty());
    // Zeroed skills still give seven rows: what counts is that the array is set, not what it
    // holds.
    game.skills = std::array<kemu::game::SkillLevel, 7>{};
    EXPECT_EQ(vandel::app::panels::rows_for(game, {}).size(), 7u);
}

TEST(SkillRows, ExperienceAboveAThousandMillionShowsInThousands) {
    auto game = with_stats();
    game.stats->experience = 1'000'000'000;
    EXPECT_EQ(vandel::app::panels::rows_for(game, {})[0].value, "1,000,000,000");
    // One point past the limit switches to thousands, and the odd point disappears from the text.
    game.stats->experience = 1'000'000'001;
    EXPECT_EQ(vandel::app::panels::rows_for(game, {})[0].value, "1,000,000K");
}

TEST(SkillRows, LowMarksAndLevelNeeds) {
    auto game = with_stats();
    game.stats->hp = 30;
    game.stats->mana = 5;
    game.stats->max_mana = 0;
    const auto rows = vandel::app::panels::rows_for(game, {});
    EXPECT_FALSE(rows[2].low);
    EXPECT_FALSE(rows[3].low);  // a maximum of 0 never marks
    EXPECT_EQ(vandel::app::panels::experience_for_level(2), 100);
    // (50 * 729 - 300 * 81 + 850 * 9) / 3 - 200 = 19,800 / 3 - 200 = 6,400.
    EXPECT_EQ(vandel::app::panels::experience_for_level(9), 6400);
    // The top level computes its own need, in 64 bits.
    EXPECT_EQ(vandel::app::panels::experience_for_level(65535), (50 * 65535LL * 65535 * 65535 - 300 * 65535LL * 65535 + 850 * 65535LL) / 3 - 200);
    EXPECT_EQ(vandel::app::panels::to_go(100), "0% to the next level");
    // Percents over 100 must not turn into a negative remainder.
    EXPECT_EQ(vandel::app::panels::to_go(250), "0% to the next level");
}

TEST(SkillRows, TheLevelTooltipAddsTheRateOnlyWhenExperienceGrows) {
    auto game = with_stats();  // level 8 at 4,200: 6,400 needed, 2,200 left
    vandel::app::panels::ExpTracker tracker;
    const Instant t0{};
    tracker.sample(7, 4200, t0);
    EXPECT_EQ(vandel::app::panels::rows_for(game, tracker)[1].tooltip, "70% to the next level\n2,200 experience left");
    // A second sample gives a span, but the gain is 0, so the rate and time lines stay out.
    tracker.sample(7, 4200, t0 + 60s);
    EXPECT_EQ(vandel::app::panels::rows_for(game, tracker)[1].tooltip, "70% to the next level\n2,200 experience left");
    tracker.sample(7, 5400, t0 + 120s);  // 1,200 in 2 minutes: 36,000 an hour; 2,200 left takes 3.67 minutes, shown as whole minutes
    // The 2,200 left still comes from the game state's 4,200; the tracker's 5,400 feeds just the
    // rate.
    EXPECT_EQ(vandel::app::panels::rows_for(game, tracker)[1].tooltip,
              "70% to the next level\n2,200 experience left\n36,000 experience per hour\nNext level in 3m 0s");
}

TEST(ExpTracker, SamplesEvery30SecondsAtMost30OfThemAndRestartsForAnotherCreature) {
    vandel::app::panels::ExpTracker tracker;
    const Instant t0{};
    tracker.sample(1, 100, t0);
    // One second too early, so this sample is dropped.
    tracker.sample(1, 200, t0 + 29s);
    EXPECT_EQ(tracker.samples.size(), 1u);
    EXPECT_EQ(tracker.rate(), std::nullopt);  // one sample has no span
    for (int i = 1; i <= 40; ++i) tracker.sample(1, 100 + 10 * i, t0 + 30s * i);
    EXPECT_EQ(tracker.samples.size(), 30u);
    // With the first sample, 41 were accepted; the oldest 11 fell out, leaving those of i = 11 to
    // 40.
    EXPECT_EQ(tracker.samples.front().second, t0 + 30s * 11);
    // The kept samples span 29 gaps: 290 experience in 870 s.
    EXPECT_EQ(tracker.rate(), 1200);  // 10 every 30 s
    tracker.sample(2, 50, t0 + 30s * 41);
    EXPECT_EQ(tracker.samples.size(), 1u);
    EXPECT_EQ(tracker.owner, 2u);
}

TEST(ExpTracker, ALossOverTheSpanGivesNoRate) {
    vandel::app::panels::ExpTracker tracker;
    const Instant t0{};
    tracker.sample(1, 5000, t0);
    tracker.sample(1, 3000, t0 + 30s);  // died
    // A loss gives 0, unlike a single sample, which gives no value at all.
    EXPECT_EQ(tracker.rate(), 0);
    // A large gain stays exact in 64 bits.
    vandel::app::panels::ExpTracker big;
    big.sample(1, 0, t0);
    // The gain alone is beyond a signed 32-bit number.
    big.sample(1, 4'000'000'000u, t0 + 3600s);
    EXPECT_EQ(big.rate(), 4'000'000'000LL);
}

TEST(SkillLayout, RowHeightsFollowTheShownBars) {
    auto game = with_stats();
    const auto rows = vandel::app::panels::rows_for(game, {});
    // Bars are hidden by row id: kind 1, index 0 is the level row.
    vandel::app::panels::HiddenBars hidden{{1, 0}};
    // The usual text size: rows of 21 px with their bar, 15 px without.
    const vandel::app::panels::RowMetrics usual{};
    const auto rects = vandel::app::panels::row_layout(rows, hidden, 0, 10, 100, usual);
    EXPECT_EQ(rects[1].h, 15);  // level, bar hidden
    EXPECT_EQ(rects[7].h, 21);  // magic level, bar shown
    EXPECT_EQ(rects[2].y, 10 + 15 + 15);
    // No skills are set, so there are eight rows: seven of 15 px, one of 21 px, and 4 px extra
    // make 130.
    EXPECT_EQ(vandel::app::panels::content_height(rows, hidden, usual), 4 + 7 * 15 + 21);
    const auto clipped = vandel::app::panels::row_rects(rects, 20, 40);
    // Row 0 runs from 10 to 25; cut at 20, its lower 5 px remain.
    EXPECT_EQ(clipped[0], (kemu::graphics::Rect{0, 20, 100, 5}));
    // Row 5 starts at 85, outside the visible part. It keeps its place with height 0, so rectangle
    // and row indexes still match.
    EXPECT_EQ(clipped[5].h, 0);
}

}  // namespace
