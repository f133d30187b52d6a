// The real client in the small world: a step the server refuses turns the player's sprite toward it, as a
// player sees it on screen. The frame after the refusal is kept as e2e_turn_hint.png in the build directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using TurnHintLive = LiveClient;

// The player's square on a screenshot: the middle of the grass-covered map, 11 rows of squares high.
struct Square {
    int x = 0, y = 0, side = 0;
};

Square player_square(const kemu::graphics::RgbaImage& shot) {
    const auto [left, top, right, bottom] = grass_bounds(shot);
    const int side = (bottom - top + 1) / 11;
    return {(left + right) / 2 - side / 2, (top + bottom) / 2 - side / 2, side};
}

// Of the pixels of the square that are not grass in `b`, the share that `a` shows in the same colour.
double outfit_match(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, Square s) {
    int outfit = 0, same = 0;
    for (int y = s.y; y < s.y + s.side; ++y) {
        for (int x = s.x; x < s.x + s.side; ++x) {
            const Rgb q = rgb_at(b, x, y);
            if (grass_like(q)) continue;
            ++outfit;
            const Rgb p = rgb_at(a, x, y);
            same += std::abs(p.r - q.r) <= 12 && std::abs(p.g - q.g) <= 12 && std::abs(p.b - q.b) <= 12;
        }
    }
    return outfit == 0 ? 0.0 : static_cast<double>(same) / outfit;
}

TEST_F(TurnHintLive, ThePlayerTurnsTowardAStepTheServerRefused) {
    auto script = small_world_script();
    script.live.world_tick = 1h;  // no effects or texts that could land on the player's square
    enter_small_world(std::move(script));

    // Each key is one step: sent, shown on the player's square (the map glides under the player, or the player
    // turns toward a refused step), and the screen read once it has settled.
    const auto step = [&](KeySym key, std::uint8_t opcode, std::size_t sent_before) {
        const auto before = settled_screenshot(*window);
        const Square s = player_square(before);
        keyboard->tap(key);
        EXPECT_TRUE(wait_for([&] { return sent(opcode).size() > sent_before; }, 10s)) << client_log();
        EXPECT_TRUE(wait_changed(*window, before, s.x + s.side / 2, s.y + s.side / 2, s.side / 2)) << client_log();
        return settled_screenshot(*window);
    };
    const auto north = step(XK_Up, 0x65, 0);    // north out of the start, facing north
    const auto east = step(XK_Right, 0x66, 0);  // east along the house wall, facing east
    const auto refused = step(XK_Up, 0x65, 1);  // north into the wall: refused, the player turns toward it
    save_screenshot(*window, "e2e_turn_hint.png");

    const Square square = player_square(east);
    ASSERT_GT(square.side, 8);
    EXPECT_EQ(player_square(refused).x, square.x) << "the player did not move";
    const double as_north = outfit_match(north, refused, square);
    const double as_east = outfit_match(east, refused, square);
    EXPECT_GT(as_north, 0.9) << "the refused step shows the player facing north";
    EXPECT_LT(as_east, as_north - 0.2) << "facing east no more (" << as_east << " vs " << as_north << ")";
}

}  // namespace
}  // namespace vandel::testing
