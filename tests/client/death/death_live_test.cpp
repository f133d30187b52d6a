// Death in the real client against the small world, at each interface text size on the client's own window
// (984 x 648): down the stairs and west into the cave's fire, the player burns and dies, and the death dialog
// shows. OK takes the character back into the world by the character list, at the start with its hit points back;
// a second death answered with Escape logs out to the login form. Screens: death_dialog_<percent>.png,
// death_resumed_<percent>.png, death_logged_out_<percent>.png.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using Logged = std::tuple<unsigned, unsigned, unsigned>;

class DeathLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    std::string shot_name(std::string_view what) const {
        return "death_" + std::string(what) + "_" + text_size_percent(GetParam()) + ".png";
    }
    // From the start down the stairs (a square beside them first: they are out of view), then west with the arrow
    // key into the fire until the death dialog is on screen.
    void walk_into_the_fire() {
        const auto view = steady_map_view();
        ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
        ASSERT_TRUE(walk_down_the_stairs(*view)) << failure_log();
        const std::size_t deaths = log_count("kemu-ui: root on screen root=death"), dead = log_count(" hp=0 ");
        // Each step once the one before it arrived (the same client may have walked there before).
        for (unsigned x = 103; x >= SmallWorld::fire_first.x + 1; --x) {
            const std::string there = "world: player position x=" + std::to_string(x) + " y=100 z=8";
            const std::size_t before = log_count(there);
            keyboard->tap(XK_Left);
            ASSERT_TRUE(wait_log_count(there, before, 15s)) << failure_log();
        }
        ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=death", deaths, 15s)) << failure_log();
        EXPECT_GT(log_count(" hp=0 "), dead) << failure_log();
    }
};

TEST_P(DeathLive, TheCavesFireKillsTheDeathDialogShowsAndBothItsAnswersWork) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());

    // 1. Dead in the fire: the dialog over the map.
    ASSERT_NO_FATAL_FAILURE(walk_into_the_fire());
    save_settled_screenshot(*window, shot_name("dialog"));

    // 2. OK (Enter): the character list, then the world again at the start, alive.
    const std::size_t lists = log_count("to=CharSelect"), entries = log_count("to=InGame");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("to=InGame", entries, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("net: entered world", 1, 20s)) << failure_log();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    EXPECT_EQ(logged_position(), (Logged{SmallWorld::start.x, SmallWorld::start.y, SmallWorld::start.z})) << failure_log();
    EXPECT_EQ(log_count("kemu-ui: root on screen root=death"), 1u) << "the dialog came back with the world";
    save_settled_screenshot(*window, shot_name("resumed"));

    // 3. Dead again; Escape answers Log Out: the server hears the logout, the login form shows.
    ASSERT_NO_FATAL_FAILURE(walk_into_the_fire());
    const std::size_t logins = log_count("to=Login");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("to=Login", logins, 20s)) << failure_log();
    EXPECT_FALSE(sent(0x14).empty()) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=login", 1, 20s)) << failure_log();
    save_settled_screenshot(*window, shot_name("logged_out"));
}

INSTANTIATE_TEST_SUITE_P(EachTextSize, DeathLive, ::testing::Values(0, 1, 2),
                         text_size_name);

}  // namespace
}  // namespace vandel::testing
