// The real client in the small world: a step the server refuses turns the player's sprite toward it, as a
// player sees it on screen. The frame after the refusal is kept as e2e_turn_hint.png in the build directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using TurnHintLive = LiveClient;

// The player's square: the middle one of the map view, 11 rows of squares high. Taken from the view found
// while the map held still, never from a shot of a frame in the middle of a step.
struct Square {
    int x = 0, y = 0, side = 0;
};

Square player_square(int centre_x, int centre_y, int tile) { return {centre_x - tile / 2, centre_y - tile / 2, tile}; }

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

// The map view's middle, five squares on each side of the player's, as {left, top, right, bottom}.
std::array<int, 4> map_middle(Square s) { return {s.x - 5 * s.side, s.y - 5 * s.side, s.x + 6 * s.side, s.y + 6 * s.side}; }

// Whether the map views of two screenshots show the same pixels.
bool same_map(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, Square player) {
    const auto [left, top, right, bottom] = map_middle(player);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!(rgb_at(a, x, y) == rgb_at(b, x, y))) return false;
        }
    }
    return true;
}

TEST_F(TurnHintLive, ThePlayerTurnsTowardAStepTheServerRefused) {
    auto script = small_world_script();
    script.live.world_tick = 1h;  // no effects or texts that could land on the player's square
    enter_small_world(std::move(script));
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "the map is drawn" << failure_log();
    const Square square = player_square(view->centre_x, view->centre_y, view->tile);
    ASSERT_GT(square.side, 8);

    // Each key is one step: sent, taken in by the client (the player stands on the next square, or the client
    // heard the step refused) and drawn. A frame can take a second on a busy machine, so the map counts as
    // settled only after holding still for longer than that (the rest of the screen may change meanwhile).
    const auto settled = [&] {
        auto last = screenshot(*window);
        auto still_since = std::chrono::steady_clock::now();
        EXPECT_TRUE(wait_for([&] {
            auto next = screenshot(*window);
            if (!same_map(last, next, square)) {
                last = std::move(next);
                still_since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - still_since >= 1500ms;
        }, 20s));
        return last;
    };
    const auto step = [&](KeySym key, std::uint8_t opcode, std::size_t sent_before, std::string_view news) {
        const std::size_t seen = log_count(news);
        keyboard->tap(key);
        EXPECT_TRUE(wait_for([&] { return sent(opcode).size() > sent_before; }, 10s)) << failure_log();
        EXPECT_TRUE(wait_log_count(news, seen)) << news << "\n" << failure_log();
    };
    // A step that moves the player is drawn once the map around the player has moved.
    const auto walk = [&](KeySym key, std::uint8_t opcode, std::string_view news) {
        const auto before = settled();
        const auto [left, top, right, bottom] = map_middle(square);
        step(key, opcode, 0, news);
        EXPECT_TRUE(wait_changed(*window, before, (left + right) / 2, (top + bottom) / 2,
                                 std::min(right - left, bottom - top) / 2, 20s));
        return settled();
    };
    const auto north = walk(XK_Up, 0x65, "player position x=96 y=102 ");  // north out of the start
    const auto east = walk(XK_Right, 0x66, "player position x=97 y=102 ");  // east along the house wall

    // North into the wall: refused, and the player is drawn facing it as after the first step.
    step(XK_Up, 0x65, 1, "walk: step refused direction=0 ");
    auto refused = screenshot(*window);
    EXPECT_TRUE(wait_for([&] {
        refused = screenshot(*window);
        return outfit_match(north, refused, square) > 0.9;
    }, 20s)) << "the refused step shows the player facing north";
    save_screenshot(*window, "e2e_turn_hint.png");

    EXPECT_EQ(log_count("player position x=97 y=101 "), 0u) << "the player did not move\n" << failure_log();
    const double as_north = outfit_match(north, refused, square);
    const double as_east = outfit_match(east, refused, square);
    EXPECT_LT(as_east, as_north - 0.2) << "facing east no more (" << as_east << " vs " << as_north << ")";
}

}  // namespace
}  // namespace vandel::testing
