// The bestiary in the real client against the small world: the top menu's Cyclopedia, the Bestiary tab's class
// grid, the rodents' class, the rat's page (its detail asked once), tracking the rat and opening the tracker
// panel, walking up to the rat and killing it (the tracker's count moves from 4 / 5 to 5 / 10, and the rat's
// page asks for its detail again), and a click on the tracker's row opening the rat's page. Screens:
// bestiary_classes.png, bestiary_class.png, bestiary_rat.png, bestiary_tracked.png, bestiary_killed.png and
// bestiary_from_tracker.png. Then "Track kills" clicked the moment its page is drawn, and the tracker across a
// logout at the largest text size.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "support/live_client.hpp"
#include "support/wait_until.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// Top-menu buttons are 24 px apart from x = 32; their middle is 10 px in.
constexpr int cyclopedia_button = 32 + 24 * 14 + 10, top_menu_y = 12;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The last rectangle logged after `tag` as "x,y,w,h".
std::optional<Box> logged_box(const std::string& log, const std::string& tag) {
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

// The middle of the i-th card of the bestiary's grid (five a row) in the page area.
std::pair<int, int> card(const Box& page, int i) {
    return {page.x + (i % 5) * 138 + 67, page.y + 22 + (i / 5) * 124 + 60};
}

struct BestiaryLive : LiveClient {
    bool logged(std::string_view line) {
        return wait_for([&] { return client_log().find(line) != std::string::npos; }, 20s);
    }

    // The top menu's Cyclopedia opens on its Items tab; the Bestiary tab beside it shows the class grid. The page
    // area the tab's pages stand in.
    std::optional<Box> open_bestiary() {
        keyboard->click(cyclopedia_button, top_menu_y);
        if (!logged("cyclopedia: window shown tab=0 state=0")) return std::nullopt;
        const auto items = logged_box(client_log(), "cyclopedia: window shown tab=0 state=0 page=");
        if (!items) return std::nullopt;
        // The strip stands 42 px above the page area: the selected tab is 150 px wide, then 2 px, then a 34 px icon.
        keyboard->click(items->x + 150 + 2 + 17, items->y - 42 + 17);
        if (!logged("cyclopedia: list complete catalog=Bestiary rows=14") || !logged("cyclopedia: window shown tab=1 state=0")) {
            return std::nullopt;
        }
        return logged_box(client_log(), "cyclopedia: window shown tab=1 state=0 page=");
    }

    // Waits, looking as often as it can, until a pixel of the row of `w` px from (x, y) differs from `before`: the
    // moment a player sees something drawn there.
    bool drawn_at(const kemu::graphics::RgbaImage& before, int x, int y, int w) {
        return wait_until([&] {
            for (int dx = 0; dx < w; dx += 3) {
                if (!(pixel_at(*window, x + dx, y) == rgb_at(before, x + dx, y))) return true;
            }
            return false;
        }, 10s, 1ms);
    }

    // What each "Track kills" change logged so far made of the rat: 1 tracked, 0 no longer.
    std::vector<int> rat_track_changes() {
        const std::string log = client_log();
        const std::string tag = "bestiary: kills tracked name=rat tracked=";
        std::vector<int> out;
        for (auto at = log.find(tag); at != std::string::npos; at = log.find(tag, at + tag.size())) {
            out.push_back(log[at + tag.size()] == '1' ? 1 : 0);
        }
        return out;
    }
};

TEST_F(BestiaryLive, TrackingTheRatFollowsItsKillsIntoTheTracker) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto creature_requests = [&] {
        std::size_t n = 0;
        for (const auto& m : sent(0x32)) {
            n += m.size() > 4 && m[1] == 0x36 && std::string(m.begin() + 4, m.end()).find("\"creature\"") != std::string::npos;
        }
        return n;
    };

    // 1. The cyclopedia opens on its Items tab; the Bestiary tab beside it shows the class grid.
    const auto opened = open_bestiary();
    ASSERT_TRUE(opened) << failure_log();
    const Box page = *opened;
    auto before = settled_screenshot(*window);
    save_screenshot(*window, "bestiary_classes.png");

    // 2. The rodents are the ninth class with creatures (beast, bird, giant, humanoid, insect, ooze, phantom,
    //    reptile, rodent, undead); their grid holds the rat, killed four times.
    keyboard->click(card(page, 8).first, card(page, 8).second);
    ASSERT_TRUE(wait_changed(*window, before, page.x + 300, page.y + 10, 40)) << failure_log();
    before = settled_screenshot(*window);
    save_screenshot(*window, "bestiary_class.png");

    // 3. The rat's card opens its page, which asks for its detail once.
    keyboard->click(card(page, 0).first, card(page, 0).second);
    ASSERT_TRUE(wait_for([&] { return creature_requests() == 1; }, 10s)) << failure_log();
    ASSERT_TRUE(wait_changed(*window, before, page.x + 300, page.y + 100, 60)) << failure_log();
    save_settled_screenshot(*window, "bestiary_rat.png");

    // 4. "Track kills": each click on its box or its label counts, once its page is on screen; then "Open
    //    Tracker": the panel shows the rat at 4 of 5 kills.
    const int summary_y = page.y + 22;
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
    struct TrackClick {
        int dx;
        const char* logged;
    };
    for (const auto& c : {TrackClick{6, "bestiary: kills tracked name=rat tracked=1"},
                          TrackClick{40, "bestiary: kills tracked name=rat tracked=0"},
                          TrackClick{6, "bestiary: kills tracked name=rat tracked=1"}}) {
        const std::size_t before = log_count(c.logged);
        keyboard->click(page.x + 12 + c.dx, summary_y + 82 + 6);
        ASSERT_TRUE(wait_log_count(c.logged, before, 10s)) << "the click at " << c.dx << " was not taken\n" << failure_log();
    }
    EXPECT_EQ(log_count("bestiary: kills tracked"), 3u) << "one change a click";
    keyboard->click(page.x + 8 + 62, summary_y + 102 + 8);
    ASSERT_TRUE(logged("bestiary: tracker shown")) << failure_log();
    ASSERT_TRUE(logged("rows=1 counts=1:4/5")) << failure_log();
    save_settled_screenshot(*window, "bestiary_tracked.png");
    EXPECT_EQ(creature_requests(), 1u) << "the detail is not asked in a loop";

    // 5. The window closes; the player walks up to the rat, twelve squares east, and kills it with Alt and a click.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(logged("cyclopedia: window closed")) << failure_log();
    for (int step = 1; step <= 11; ++step) {
        keyboard->tap(XK_Right);
        ASSERT_TRUE(wait_for([&] { return sent(0x66).size() >= static_cast<std::size_t>(step); }, 5s)) << step;
        ASSERT_TRUE(steady_map_view()) << failure_log();
    }
    const auto view = *steady_map_view();
    const auto [rat_x, rat_y] = square_on_screen(view, {107, 103, 7}, 108, 104);
    ASSERT_TRUE(wait_for([&] {
        keyboard->key(XK_Alt_L, true);
        keyboard->click(rat_x, rat_y);
        keyboard->key(XK_Alt_L, false);
        return wait_for([&] { return client_log().find("counts=1:5/10") != std::string::npos; }, 8s);
    }, 40s)) << failure_log();
    save_settled_screenshot(*window, "bestiary_killed.png");

    // 6. A click on the tracker's row opens the rat's page again, whose detail (stage 1 now) is asked anew.
    const auto tracker = logged_box(client_log(), "bestiary: tracker shown frame=");
    ASSERT_TRUE(tracker) << failure_log();
    const std::size_t asked = creature_requests();
    keyboard->click(tracker->x + tracker->w / 2, tracker->y + 22 + 18);
    ASSERT_TRUE(logged("cyclopedia: window shown tab=1")) << failure_log();
    ASSERT_TRUE(wait_for([&] { return creature_requests() == asked + 1; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "bestiary_from_tracker.png");
}

// A player clicks "Track kills" the moment its page shows, not when the client says it is on screen: on the
// rat's page just opened from its card (while its detail is still on its way), the box and then its label 150 ms
// later; on the page drawn anew when the window opens again, a quick double click on the box. Each click changes
// the tracking once, in turn. Screen: bestiary_track_clicks.png.
TEST_F(BestiaryLive, TrackKillsTakesEveryClickFromTheMomentItsPageIsDrawn) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto opened = open_bestiary();
    ASSERT_TRUE(opened) << failure_log();
    const Box page = *opened;
    auto before = settled_screenshot(*window);
    keyboard->click(card(page, 8).first, card(page, 8).second);
    ASSERT_TRUE(wait_changed(*window, before, page.x + 300, page.y + 10, 40)) << failure_log();
    before = settled_screenshot(*window);

    // The box's middle, and its label beside it, on the rat's page.
    const int box_x = page.x + 12 + 6, box_y = page.y + 22 + 82 + 6, label_x = box_x + 34;
    keyboard->click(card(page, 0).first, card(page, 0).second);
    ASSERT_TRUE(drawn_at(before, box_x + 18, box_y, 42)) << "no Track kills drawn\n" << failure_log();
    keyboard->click(box_x, box_y);
    // The player's own pace between the two clicks.
    std::this_thread::sleep_for(150ms);
    keyboard->click(label_x, box_y);
    ASSERT_TRUE(wait_for([&] { return rat_track_changes().size() >= 2; }, 10s))
        << "a click on the page just drawn was not taken\n" << failure_log();
    EXPECT_EQ(rat_track_changes(), (std::vector<int>{1, 0}));

    // The window closed and opened again on the rat's page: a quick double click on the box as soon as it shows.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(logged("cyclopedia: window closed")) << failure_log();
    before = settled_screenshot(*window);
    keyboard->click(cyclopedia_button, top_menu_y);
    ASSERT_TRUE(drawn_at(before, box_x + 18, box_y, 42)) << "no Track kills drawn\n" << failure_log();
    keyboard->clicks(box_x, box_y, 2, 40ms);
    ASSERT_TRUE(wait_for([&] { return rat_track_changes().size() >= 4; }, 10s))
        << "a click of the double click was not taken\n" << failure_log();
    EXPECT_EQ(rat_track_changes(), (std::vector<int>{1, 0, 1, 0})) << "one change a click";
    save_settled_screenshot(*window, "bestiary_track_clicks.png");
}

// At the largest text size (150 %) the tracker's title is written whole and a complete creature's row shows the
// completion mark; a click on the rat's row opens its page, whose "Open Tracker" shows its icon and its label
// apart; after logging out and in again the tracker is shown again, where it stood. Screens:
// bestiary_tracker_large_text.png, bestiary_creature_large_text.png and bestiary_tracker_after_login.png.
TEST_F(BestiaryLive, TheTrackerComesBackWhereItWasAfterLoggingOutAndInAgain) {
    serve(small_world_script());
    // A window low enough that neither column holds its panels at their own heights: the tracker, shown from
    // the start at the bottom of the right column, has its room only once the dock fitted the column.
    write_file(config / "blobs" / "client" / "window.txt", "width=984\nheight=560\nx=0\ny=0\nmaximized=0\n");
    write_file(config / "settings.cfg", "ui_scale=2\npanel_bestiary_tracker=1\n");
    // The rat on its way, the chicken complete (its row shows the completion mark).
    write_file(config / "blobs" / "char" / "Velmora" / "Aldric" / "bestiary_tracked.txt", "rat\nchicken");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({})) << failure_log();
    const auto shown = [&](std::size_t after) {
        return wait_for([&] {
            return log_count("bestiary: tracker shown frame=") > after && client_log().find("counts=1:4/5,13:30/25") != std::string::npos;
        }, 30s);
    };
    ASSERT_TRUE(shown(0)) << failure_log();
    const auto first = logged_box(client_log(), "bestiary: tracker shown frame=");
    ASSERT_TRUE(first) << failure_log();
    save_settled_screenshot(*window, "bestiary_tracker_large_text.png");

    // The rat's row (the first, just under the title strip) opens its page in the cyclopedia; Escape closes it.
    const std::size_t pages = log_count("cyclopedia: window shown tab=1");
    keyboard->click(first->x + first->w / 2, first->y + 22 + 8);
    ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=1", pages, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown tab=1")) << failure_log();
    save_settled_screenshot(*window, "bestiary_creature_large_text.png");
    const std::size_t closed = log_count("cyclopedia: window closed");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("cyclopedia: window closed", closed, 20s)) << failure_log();

    // Log Out in the quit question leads to the character list; Enter goes into the world again, where the
    // tracker stands as it stood.
    const std::size_t asked = log_count("quit: question shown");
    const std::size_t listed = log_count("to=CharSelect");
    const std::size_t entered = log_count("to=InGame");
    const std::size_t before = log_count("bestiary: tracker shown frame=");
    const std::size_t refits = log_count("dock: refit");
    send_close(*window);
    ASSERT_TRUE(wait_log_count("quit: question shown", asked)) << failure_log();
    // A key that comes before the question is on screen answers nothing: Enter again until it is taken.
    ASSERT_TRUE(wait_for([&] {
        keyboard->tap(XK_Return);
        return wait_log_count("to=CharSelect", listed, 5s);
    }, 30s)) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        if (log_count("to=InGame") == entered) keyboard->tap(XK_Return);
        return wait_log_count("to=InGame", entered, 5s);
    }, 30s)) << failure_log();
    // The restored dock is fitted to the window once the entry's grace time is over.
    ASSERT_TRUE(wait_log_count("dock: refit", refits, 20s)) << failure_log();
    ASSERT_TRUE(panels_placed({})) << failure_log();
    ASSERT_TRUE(shown(before)) << "no tracker after logging in again\n" << failure_log();
    const auto again = logged_box(client_log(), "bestiary: tracker shown frame=");
    ASSERT_TRUE(again) << failure_log();
    EXPECT_EQ(again->x, first->x);
    EXPECT_EQ(again->y, first->y);
    EXPECT_EQ(again->h, first->h);
    save_settled_screenshot(*window, "bestiary_tracker_after_login.png");
}

}  // namespace
}  // namespace vandel::testing
