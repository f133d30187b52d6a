// The cyclopedia in the real client against the small world: the top menu opens the window on its Items tab,
// which shows the assembled list; the "Magic and Runes List" entry switches to the spells, on which the world
// stays silent once, so the tab shows "Loading…" and after 5 s the tab says the list could not be loaded and offers
// Retry, with one warning in the log; Retry loads it; Escape closes the window. Each screenshot is taken once the
// screen shows what it is of. Screens: cyclopedia_items.png,
// cyclopedia_loading.png, cyclopedia_unavailable.png, cyclopedia_spells.png and cyclopedia_closed.png.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// Top-menu buttons are 24 px apart from x = 32; their middle is 10 px in.
constexpr int magic_list_button = 32 + 24 * 11 + 10, cyclopedia_button = 32 + 24 * 14 + 10, top_menu_y = 12;

std::size_t count(const std::string& text, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    Box around_middle(int half_w, int half_h) const { return {x + w / 2 - half_w, y + h / 2 - half_h, 2 * half_w, 2 * half_h}; }
};

// Where the window, last shown on `tab` in `state`, had its page area and its Retry button (none when it has none).
std::optional<std::pair<Box, std::optional<Box>>> shown_at(const std::string& log, int tab, int state) {
    const std::string tag = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=" + std::to_string(state) + " page=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    const Box page{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    const auto retry = log.find(" retry=", at);
    if (retry == std::string::npos || retry > log.find('\n', at)) return std::nullopt;
    if (std::sscanf(log.c_str() + retry + 7, "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::pair{page, std::nullopt};
    return std::pair{page, Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)}};
}

// Whether anything but `background` is drawn in the box.
bool drawn_in(const kemu::graphics::RgbaImage& shot, const Box& box, Rgb background) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (rgb_at(shot, x, y) != background) return true;
        }
    }
    return false;
}

using CyclopediaLive = LiveClient;

TEST_F(CyclopediaLive, ListsLoadAndASilentListOffersRetry) {
    auto script = small_world_script();
    script.live.world = [keep = std::make_shared<kemu::testserver::WorldKeep>()](std::uint32_t player_id,
                                                                                 const std::string& name) {
        auto world = std::make_unique<kemu::testserver::SmallWorld>(player_id, name, keep);
        world->cyclopedia.silent["spells"] = 1;  // the first spells request goes unanswered
        return world;
    };
    enter_small_world(std::move(script));
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto logged = [&](std::string_view line) {
        return wait_for([&] { return client_log().find(line) != std::string::npos; }, 20s);
    };

    // The page area's middle (where a notice stands), and the window's own colour at its lower right corner.
    std::optional<std::pair<Box, std::optional<Box>>> shown;
    const auto shows = [&](int tab, int state) {
        return wait_for([&] { return (shown = shown_at(client_log(), tab, state)).has_value(); }, 20s);
    };
    const auto middle_drawn = [&](bool drawn) {
        return wait_for([&] {
            const auto shot = screenshot(*window);
            const Box page = shown->first;
            return drawn_in(shot, page.around_middle(80, 12), rgb_at(shot, page.x + page.w - 2, page.y + page.h - 2)) == drawn;
        }, 10s);
    };

    // 1. The Cyclopedia entry: the Items tab loads its list (its "Loading…" may last less than a frame here),
    //    shown once all its pieces are there.
    keyboard->click(cyclopedia_button, top_menu_y);
    ASSERT_TRUE(logged("cyclopedia: list complete catalog=Items rows=21")) << failure_log();
    ASSERT_TRUE(shows(0, 0)) << failure_log();
    ASSERT_TRUE(middle_drawn(false)) << "the notice gave way to the page";
    save_screenshot(*window, "cyclopedia_items.png");

    // 2. The Magic and Runes List entry switches to the spells, which do not come.
    keyboard->click(magic_list_button, top_menu_y);
    ASSERT_TRUE(shows(2, 1)) << failure_log();
    ASSERT_TRUE(middle_drawn(true)) << "Loading…";
    save_screenshot(*window, "cyclopedia_loading.png");
    ASSERT_TRUE(logged("cyclopedia: list did not arrive in time catalog=Spells")) << failure_log();
    ASSERT_TRUE(shows(2, 2)) << failure_log();
    ASSERT_TRUE(shown->second) << failure_log();
    const Box retry = *shown->second;
    const Rgb window_colour = rgb_at(screenshot(*window), shown->first.x + shown->first.w - 2, shown->first.y + shown->first.h - 2);
    ASSERT_TRUE(wait_for([&] { return drawn_in(screenshot(*window), retry, window_colour); }, 10s)) << "Retry is drawn";
    save_screenshot(*window, "cyclopedia_unavailable.png");
    EXPECT_EQ(count(client_log(), "cyclopedia: list did not arrive in time"), 1u);

    // 3. Retry asks again, and this time the spells come.
    keyboard->click(retry.x + retry.w / 2, retry.y + retry.h / 2);
    ASSERT_TRUE(logged("cyclopedia: list complete catalog=Spells rows=10")) << failure_log();
    ASSERT_TRUE(shows(2, 0)) << failure_log();
    ASSERT_TRUE(middle_drawn(false)) << "the notice gave way to the page";
    save_screenshot(*window, "cyclopedia_spells.png");
    EXPECT_EQ(count(client_log(), "cyclopedia: list did not arrive in time"), 1u);
    // The requests went out as extended message 54: items, spells, spells again.
    std::size_t requests = 0;
    for (const auto& m : sent(0x32)) requests += m.size() > 1 && m[1] == 0x36;
    EXPECT_EQ(requests, 3u);

    // 4. Escape closes the window: the world shows where its page was.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(logged("cyclopedia: window closed")) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        const Box page = shown->first;
        return drawn_in(screenshot(*window), {page.x + page.w - 40, page.y + page.h - 40, 30, 30}, window_colour);
    }, 10s)) << "the window is gone";
    save_screenshot(*window, "cyclopedia_closed.png");
}

}  // namespace
}  // namespace vandel::testing
