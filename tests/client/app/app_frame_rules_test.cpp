/*
 * Checks the rules that the redraw loop and the graphics start-up follow, mostly by calling free
 * functions with fixed inputs and made-up times, so no test sleeps or opens a window. The timing
 * tests pass each instant in explicitly. The marker tests share a temporary configuration
 * directory: choose_graphics_api writes or consumes a marker file there and starts a countdown,
 * and tick_marker, called once per redraw, ends that countdown by deleting the file. A marker
 * still present at the next choice therefore means the earlier start did not get that far.
 */
#include <gtest/gtest.h>

#include "client/app/frame_loop.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::app {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FrameBudget, IsOneOverTheLimitWithZeroCountingAsOne) {
    struct Case {
        std::optional<std::uint32_t> fps_limit;
        std::optional<std::chrono::nanoseconds> budget;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {0, 1s},
        {1, 1s},
        {60, 16'666'666ns},
        {4'294'967'295u, 0ns},
    };
    for (const auto& c : cases) EXPECT_EQ(frame_budget_for(c.fps_limit), c.budget) << c.fps_limit.value_or(-1);
}

TEST(FrameRate, IsFirstMeasuredAfterOneFullSecondThenOncePerWindow) {
    kemu::base::SteadyTime t{};
    FrameRate fr;
    fr.tick(t);  // the first redraw opens the window
    // The opening tick is not counted as a frame: these 59 and the one at 1 s make the 60, where
    // counting it would give 61.
    for (int i = 0; i < 59; ++i) fr.tick(t += 16ms);
    EXPECT_EQ(fr.rate, 0u);  // 944 ms: not yet
    fr.tick(t += 56ms);      // 60 frames in exactly 1 s
    EXPECT_EQ(fr.rate, 60u);
    for (int i = 0; i < 19; ++i) fr.tick(t += 50ms);
    EXPECT_EQ(fr.rate, 60u);  // 950 ms into the second window
    fr.tick(t += 1000ms);     // 20 frames in 1.95 s rounds to 10
    EXPECT_EQ(fr.rate, 10u);
    // The frame that closes a window belongs to that window, so the next one starts from zero.
    EXPECT_EQ(fr.frames, 0u);
}

TEST(WindowTitle, NamesTheCharacterOnlyInTheGameWorld) {
    EXPECT_EQ(window_title(std::string("Ann"), true), "Vandel - Ann");
    EXPECT_EQ(window_title(std::string("Ann"), false), "Vandel");
    EXPECT_EQ(window_title(std::nullopt, true), "Vandel");
}

TEST(MinimapHandoff, IsDueForAChangedMapWithAKnownPathOncePerMinute) {
    const kemu::base::SteadyTime t0{100s};
    struct Case {
        const char* name;
        bool changed;
        bool path_known;
        std::optional<kemu::base::SteadyTime> last;
        kemu::base::SteadyTime now;
        bool due;
    };
    const Case cases[] = {
        {"never handed off", true, true, std::nullopt, t0, true},
        {"unchanged", false, true, std::nullopt, t0, false},
        {"no file known", true, false, std::nullopt, t0, false},
        {"59.9 s later", true, true, t0, t0 + 59'900ms, false},
        {"60 s later", true, true, t0, t0 + 60s, true},
    };
    for (const auto& c : cases) EXPECT_EQ(minimap_handoff_due(c.changed, c.path_known, c.last, c.now), c.due) << c.name;
}

class GraphicsMarkerTest : public vandel::testing::TempConfigHome {
protected:
    fs::path marker() { return config / "graphics.trying"; }
};

TEST_F(GraphicsMarkerTest, AChosenApiWritesTheMarkerAndTheHundredTwentiethRedrawRemovesIt) {
    std::uint8_t setting = 3;
    MarkerCountdown countdown;
    const auto choice = choose_graphics_api(setting, config, countdown);
    EXPECT_EQ(choice.api, 3);
    EXPECT_FALSE(choice.fell_back);
    EXPECT_EQ(vandel::testing::read_file(marker()), "3");
    // The configuration directory it had to create, and the marker, are the player's alone.
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(marker()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    for (int i = 0; i < 119; ++i) tick_marker(countdown, config);
    EXPECT_TRUE(fs::exists(marker()));
    tick_marker(countdown, config);
    EXPECT_FALSE(fs::exists(marker()));
    // An empty count means no countdown is running; it differs from 0, which is a countdown that
    // has just started.
    EXPECT_FALSE(countdown.count);
}

TEST_F(GraphicsMarkerTest, AMarkerLeftByTheLastStartFallsBackToAutoWithoutANewMarker) {
    vandel::testing::write_file(marker(), "1");
    std::uint8_t setting = 1;
    MarkerCountdown countdown;
    const auto choice = choose_graphics_api(setting, config, countdown);
    EXPECT_EQ(choice.api, 0);
    EXPECT_TRUE(choice.fell_back);
    // The setting is passed by reference and is itself reset to Auto, not just the returned
    // choice.
    EXPECT_EQ(setting, 0);
    EXPECT_FALSE(fs::exists(marker()));
    EXPECT_FALSE(countdown.count);
}

TEST_F(GraphicsMarkerTest, AutoNeverReadsOrWritesTheMarker) {
    vandel::testing::write_file(marker(), "2");
    std::uint8_t setting = 0;
    MarkerCountdown countdown;
    EXPECT_EQ(choose_graphics_api(setting, config, countdown).api, 0);
    EXPECT_TRUE(fs::exists(marker()));  // left for nobody: Auto does not look
    EXPECT_FALSE(countdown.count);
    // With no countdown running, a tick must leave an existing marker alone.
    tick_marker(countdown, config);
    EXPECT_TRUE(fs::exists(marker()));
}

TEST_F(GraphicsMarkerTest, AnUnwritableMarkerStillRunsTheCountdown) {
    // A regular file stands where a parent directory is needed, so creating the directory below it
    // fails.
    vandel::testing::write_file(root / "blocked", "");
    std::uint8_t setting = 2;
    MarkerCountdown countdown;
    EXPECT_EQ(choose_graphics_api(setting, root / "blocked" / "Vandel", countdown).api, 2);
    EXPECT_EQ(countdown.count, 0u);
}

}  // namespace
}  // namespace vandel::app
