// The Options window in the real client against the small world, with the real pointer: opened from the top
// menu's options button, a HUD switch ticked and unticked shows and hides the health and mana circles around
// the player, and the frame-rate slider dragged on the Graphics page lands in settings.cfg once released; a
// press on the window acts as soon as it is on screen, however late the frame loop learns so.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/support/live_client.hpp"
#include "graphics/image.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using testing::Rgb;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

class OptionsLive : public testing::LiveClient {
protected:
    // The window's rectangle from the log line of its last opening.
    std::optional<Box> opened_rect(std::size_t after) {
        const std::string log = client_log();
        const auto at = log.find("options: opened", after);
        if (at == std::string::npos) return std::nullopt;
        const auto rect = log.find("rect=", at);
        float x, y, w, h;
        if (std::sscanf(log.c_str() + rect + 5, "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
        return Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    }
    // Clicks the top menu's options button and waits for the window.
    Box open_options() {
        const std::size_t mark = client_log().size();
        const auto before = screenshot(*window);
        keyboard->click(14, 12);
        std::optional<Box> box;
        EXPECT_TRUE(testing::wait_for([&] { return (box = opened_rect(mark)).has_value(); }, 10s)) << failure_log();
        if (!box) return Box{};
        // Drawn: its title strip stands where the game was, nearly every pixel of it far from what was there. A
        // pixel or two moved by the world's light under it is no window: a press made before the frame that shows
        // the window is refused, as for a player on a busy machine. The screen is looked at, not the log, which
        // learns of the frame only once the frame loop goes on.
        EXPECT_TRUE(testing::wait_for([&] { return strip_drawn(before, screenshot(*window), *box); }, 10s))
            << "the window was not drawn";
        return *box;
    }
    // Whether at least nine in ten pixels along the middle of the window's title strip differ strongly from `before`.
    static bool strip_drawn(const kemu::graphics::RgbaImage& before, const kemu::graphics::RgbaImage& now, const Box& box) {
        int far = 0, all = 0;
        for (int y = box.y + 6; y < box.y + 10; ++y) {
            for (int x = box.x + 4; x < box.x + box.w / 2; ++x, ++all) {
                const Rgb p = testing::rgb_at(before, x, y), q = testing::rgb_at(now, x, y);
                far += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        }
        return all > 0 && far * 10 >= all * 9;
    }
    // Pixels of the box around the player that differ.
    static int differing(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, int cx, int cy) {
        int n = 0;
        for (int y = cy - 120; y < cy + 120; ++y) {
            for (int x = cx - 200; x < cx + 200; ++x) {
                const Rgb p = testing::rgb_at(a, x, y), q = testing::rgb_at(b, x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        }
        return n;
    }
    // Pixels of the mana circle's blue around the player.
    static int blue(const kemu::graphics::RgbaImage& shot, int cx, int cy) {
        int n = 0;
        for (int y = cy - 120; y < cy + 120; ++y) {
            for (int x = cx - 200; x < cx + 200; ++x) {
                const Rgb p = testing::rgb_at(shot, x, y);
                n += p.b > 150 && p.r < 90 && p.g < 130 ? 1 : 0;
            }
        }
        return n;
    }
    std::string settings_text() const {
        std::ifstream in(config / "settings.cfg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(OptionsLive, AHudSwitchAndTheFrameRateSliderActFromTheWindow) {
    enter_small_world(small_world_script());
    // The circles stand around the player, in the middle of the map view (the HUD's columns and bars make
    // that another place than the window's middle).
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const int cx = view->centre_x, cy = view->centre_y;
    const auto plain = settled_screenshot(*window);

    // The General page: "Show health and mana circle" is the eighth row (y 32 + 7 x 20 in the body).
    Box box = open_options();
    const int body_x = box.x + 6, body_y = box.y + 22;
    save_screenshot(*window, "options_general.png");
    keyboard->click(body_x + 6, body_y + 32 + 7 * 20 + 6);
    keyboard->click(box.x + box.w - 20, box.y + box.h - 14);  // OK
    auto circles = screenshot(*window);
    EXPECT_TRUE(testing::wait_for([&] {
        circles = screenshot(*window);
        return blue(circles, cx, cy) > blue(plain, cx, cy) + 300;
    }, 10s)) << "no circles";
    save_screenshot(*window, "options_circles_on.png");
    EXPECT_GT(differing(plain, circles, cx, cy), 150);

    // Unticked again, the circles vanish.
    box = open_options();
    keyboard->click(body_x + 6, body_y + 32 + 7 * 20 + 6);
    keyboard->click(box.x + box.w - 20, box.y + box.h - 14);
    EXPECT_TRUE(testing::wait_for([&] { return blue(circles, cx, cy) > blue(screenshot(*window), cx, cy) + 300; }, 10s))
        << "the circles stayed";
    save_screenshot(*window, "options_circles_off.png");

    // The Graphics page: the frame-rate slider is its eighth row; dragged from its track past its left end
    // (the track starts after the page's longest label, whatever the text zoom), the limit drops to the
    // bottom of the scale and is written when the button is released.
    box = open_options();
    const auto general = screenshot(*window);
    const int slider_y = body_y + 32 + 7 * 20 + 2 + 4;
    keyboard->click(body_x + 105, body_y + 9);
    ASSERT_TRUE(wait_changed(*window, general, body_x + 200, slider_y, 8)) << "the Graphics page did not show";
    keyboard->drag(body_x + 200, slider_y, body_x + 100, slider_y);
    ASSERT_TRUE(testing::wait_for([&] { return settings_text().find("fps_limit=3") != std::string::npos; }, 10s))
        << settings_text();
    save_settled_screenshot(*window, "options_graphics.png");
}

// A frame is on screen before the thread that handed it over learns so, by a long while when the system leaves
// that thread waiting. A press on what the screen shows in that while acts: the window's own switch and its OK.
TEST_F(OptionsLive, APressOnAWindowJustShownActsThoughTheFrameLoopLearnsLateThatItWentOut) {
    // While this file says so, every frame holds the frame loop up for three seconds once it is on screen.
    const std::filesystem::path slow = config / "slow_frame_ms";
    client_env.push_back("VANDEL_SLOW_FRAME_FILE=" + slow.string());
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const int cx = view->centre_x, cy = view->centre_y;
    const auto plain = settled_screenshot(*window);
    { std::ofstream(slow) << "0 3000"; }
    const std::size_t refused = log_count("kemu-ui: press before the node was seen");
    const std::size_t closed = log_count("options: closed");

    const Box box = open_options();
    ASSERT_FALSE(HasFailure());
    const int body_x = box.x + 6, body_y = box.y + 22;
    keyboard->click(body_x + 6, body_y + 32 + 7 * 20 + 6);      // "Show health and mana circle"
    keyboard->click(box.x + box.w - 20, box.y + box.h - 14);  // OK
    ASSERT_TRUE(wait_log_count("options: closed", closed, 30s)) << failure_log();
    EXPECT_TRUE(testing::wait_for([&] { return blue(screenshot(*window), cx, cy) > blue(plain, cx, cy) + 300; }, 30s))
        << "no circles";
    std::filesystem::remove(slow);
    EXPECT_EQ(log_count("kemu-ui: press before the node was seen"), refused) << failure_log();
}

}  // namespace
}  // namespace vandel
