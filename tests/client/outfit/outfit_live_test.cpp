// The outfit window in the real client against the small world: the equipment panel's Outfit button asks
// for it, a palette colour and an addon are clicked, Accept sends the look (the server checks its bytes) and
// the player's creature on the map changes. Screens: outfit_window.png and outfit_applied.png.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/live_client.hpp"
#include "support/outfit_driving.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// A point the client logged with the outfit window it last built ("accept", "addon1", "outfit3", ...).
std::optional<std::pair<int, int>> logged(const std::string& log, std::string_view name) {
    const std::string tag = "outfit: window shown ";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    const auto field = log.find(" " + std::string(name) + "=", at);
    float x = 0, y = 0;
    if (field == std::string::npos || std::sscanf(log.c_str() + field + name.size() + 2, "%f,%f", &x, &y) != 2 || x < 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

using OutfitLive = LiveClient;

TEST_F(OutfitLive, AColourAndAnAddonChosenInTheWindowAreSentAndWorn) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    // The equipment panel where the dock left it.
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto panel = equipment_corner(client_log());
    ASSERT_TRUE(panel) << failure_log();
    const auto before = screenshot(*window);

    // 1. The Outfit button (its body starts 2 px in and 22 px down) asks for the window.
    const auto [bx, by] = outfit_button(*panel);
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(bx, by);
        return wait_for([&] { return !sent(0xD2).empty(); }, 5s);
    }, 30s)) << failure_log();
    std::optional<std::pair<int, int>> accept, addon, palette, knight;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (accept = logged(log, "accept")) && (addon = logged(log, "addon1")) && (palette = logged(log, "palette")) &&
               (knight = logged(log, "outfit3"));
    }, 30s)) << failure_log();

    // 2. Head colour 94 (row 4, column 18 of the 19-wide palette of 13 px cells), clicked until the choice
    //    holds it; then the first addon, once (a second click would take it off again).
    const auto chosen = [&](std::string_view look) {
        const auto log = client_log();
        const auto at = log.rfind("outfit: choice changed ");
        return at != std::string::npos && log.find(look, at) < log.find('\n', at);
    };
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(palette->first + 18 * 13 + 6, palette->second + 4 * 13 + 6);
        return wait_for([&] { return chosen("colours=94,"); }, 5s);
    }, 30s)) << failure_log();
    keyboard->click(addon->first, addon->second);
    ASSERT_TRUE(wait_for([&] { return chosen("colours=94,") && chosen("addons=1"); }, 30s)) << failure_log();
    save_settled_screenshot(*window, "outfit_window.png");

    // 3. Accept: the look as chosen, the knight with its first addon; no mount, extras or name.
    keyboard->click(accept->first, accept->second);
    ASSERT_TRUE(wait_for([&] { return !sent(0xD3).empty(); }, 30s)) << failure_log();
    EXPECT_EQ(sent(0xD3).front(), (kemu::testserver::Bytes{0xD3, 4, 0, 94, 69, 58, 76, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

    // 4. The window is gone and the player on the map wears the new look: the screen is read until it shows.
    const auto v = map_view_now();
    auto after = screenshot(*window);
    ASSERT_TRUE(wait_for([&] {
        after = screenshot(*window);
        return changed_around(before, after, v.centre_x, v.centre_y, v.tile / 2) > 0.02 &&
               changed_around(before, after, accept->first, accept->second, 4) < 0.5;
    }, 30s)) << "the player looks the same, or the window stayed open";
    save_screenshot(*window, "outfit_applied.png");
}

}  // namespace
}  // namespace vandel::testing
