// The houses in the real client against the small world: the top menu opens the cyclopedia, a click on its
// Houses tab asks the world for the houses, and the client joins the catalogue and the listing the world sends
// in chunks (logged at debug). Screen: houses_tab.png.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/live_client.hpp"
#include "testserver/houses.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// The Cyclopedia's top-menu button; the tab strip stands 42 px above the page area, the Items tab (selected) is
// 150 px wide and the three tabs after it 34 px each, 2 px apart.
constexpr int cyclopedia_entry_x = 32 + 24 * 14 + 10, cyclopedia_entry_y = 12;
constexpr int houses_tab_dx = 150 + 2 + 3 * (34 + 2) + 17, tab_dy = -42 + 17;

// The page area of the window last shown on `tab`.
std::optional<std::pair<int, int>> page_at(const std::string& log, int tab) {
    const std::string tag = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0 page=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x = 0, y = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f", &x, &y) != 2) return std::nullopt;
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

using HousesLive = LiveClient;

TEST_F(HousesLive, TheHousesTabAsksForTheHousesAndJoinsThem) {
    client_env.push_back("SPDLOG_LEVEL=debug");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << client_log();
    const auto logged = [&](std::string_view line) {
        return wait_for([&] { return client_log().find(line) != std::string::npos; }, 20s);
    };

    // 1. The cyclopedia opens on its Items tab.
    keyboard->click(cyclopedia_entry_x, cyclopedia_entry_y);
    std::optional<std::pair<int, int>> page;
    ASSERT_TRUE(wait_for([&] { return (page = page_at(client_log(), 0)).has_value(); }, 20s)) << client_log();

    // 2. The Houses tab asks for the houses; the catalogue and the listing arrive in two chunks each.
    keyboard->click(page->first + houses_tab_dx, page->second + tab_dy);
    ASSERT_TRUE(logged("cyclopedia: house listing asked version=none")) << client_log();
    const std::string rows = "rows=" + std::to_string(kemu::testserver::HouseDesk::house_count());
    ASSERT_TRUE(logged("cyclopedia: house catalogue complete version=houses-1 " + rows)) << client_log();
    ASSERT_TRUE(logged("cyclopedia: house listing complete snapshot=1 " + rows)) << client_log();
    ASSERT_TRUE(page_at(client_log(), 4)) << client_log();
    save_screenshot(*window, "houses_tab.png");
    // The request went out as extended message 54 with "t" "houses".
    std::size_t asked = 0;
    for (const auto& m : sent(0x32)) {
        const std::string text(m.begin(), m.end());
        asked += m.size() > 1 && m[1] == 0x36 && text.find(R"("t":"houses")") != std::string::npos;
    }
    EXPECT_EQ(asked, 1u);
}

}  // namespace
}  // namespace vandel::testing
