// Drawing the minimap: squares by zoom, cells below zoom 1 by either scan, run merging, reach, marks, the
// player's cross and party dots.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "client/app/minimap/draw_minimap.hpp"
#include "client/app/party/party_ui.hpp"
#include "client/support/recording_canvas.hpp"
#include "game/game_state.hpp"

namespace vandel::app::minimap {
namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;
using kemu::game::world::Position;

using vandel::testing::RecordingCanvas;

kemu::game::minimap::Minimap map_of(std::initializer_list<std::pair<Position, std::uint8_t>> squares) {
    kemu::game::minimap::Minimap m;
    for (const auto& [p, colour] : squares) m.tiles[p] = {colour, true, true, 0};
    return m;
}

// The drawing's two steps, each into a list of its own.
std::vector<TileFill> fills_of(const kemu::game::minimap::Minimap& m, std::int32_t cx, std::int32_t cy,
                               std::uint8_t floor, const Rect& rect, float zoom, CellScan scan = CellScan::Automatic) {
    std::vector<TileFill> out;
    gather_tile_fills(out, m, cx, cy, floor, rect, zoom, scan);
    return out;
}
std::vector<TileFill> runs_of(std::vector<TileFill> fills) {
    merge_runs(fills);
    return fills;
}

TEST(DrawMinimap, EmptyMapDrawsOnlyTheCross) {
    RecordingCanvas canvas;
    draw_minimap(canvas, {}, {100, 100, 7}, 7, {0, 0, 100, 60}, 0, 4, 0, nullptr, std::nullopt, {}, nullptr);
    ASSERT_EQ(canvas.fills.size(), 5u);
    // The middle square of the cross is centred on the rectangle's centre.
    EXPECT_EQ(canvas.fills[0].rect.x, 48);
    EXPECT_EQ(canvas.fills[0].rect.y, 28);
    EXPECT_EQ(canvas.clips, 0);
    // Panned 3 east at zoom 4, the cross sits 12 px left of the centre.
    canvas.fills.clear();
    draw_minimap(canvas, {}, {100, 100, 7}, 7, {0, 0, 100, 60}, 3, 4, 0, nullptr, std::nullopt, {}, nullptr);
    EXPECT_EQ(canvas.fills[0].rect.x, 36);
}

TEST(DrawMinimap, SquaresAtZoomOneAndAbove) {
    const auto m = map_of({{{100, 100, 7}, 5}, {{101, 100, 7}, 5}, {{102, 100, 7}, 0}, {{88, 100, 7}, 9}});
    // At zoom 4 a 98 x 60 rectangle reaches 13 columns and 8 rows each way; the outermost are cut.
    const auto fills = fills_of(m, 100, 100, 7, {0, 0, 98, 60}, 4);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].rect.x, 0);  // x 88 is 12 west: its square [-1, 3) is cut at the left edge
    EXPECT_EQ(fills[0].rect.w, 3);
    EXPECT_EQ(fills[3].colour, 0);  // a known square of colour 0 is drawn from zoom 1
    // Like neighbours merge into one run.
    const auto merged = runs_of(fills);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].rect.x, 47);
    EXPECT_EQ(merged[1].rect.w, 8);
    // Rows off the map are never looked up.
    EXPECT_TRUE(fills_of(map_of({{{0, 0, 7}, 5}}), 0, 65535, 7, {0, 0, 10, 10}, 1).empty());
}

TEST(DrawMinimap, CellsBelowZoomOneTakeTheirFirstColouredSquare) {
    const auto m = map_of({{{11, 21, 7}, 3}, {{10, 21, 7}, 4}, {{12, 20, 7}, 0}, {{13, 21, 7}, 0}});
    for (const auto scan : {CellScan::Positions, CellScan::Squares}) {
        const auto fills = fills_of(m, 10, 20, 7, {0, 0, 20, 20}, 0.5f, scan);
        // Cell (10..11, 20..21) takes (10, 21); cell (12..13, 20..21) holds only colour 0 and is not drawn.
        ASSERT_EQ(fills.size(), 1u) << static_cast<int>(scan);
        EXPECT_EQ(fills[0].colour, 4);
        EXPECT_EQ(fills[0].rect.w, 1);
        EXPECT_EQ(fills[0].rect.x, 9.75f);
    }
}

TEST(DrawMinimap, BothCellScansGiveTheSameFillsOnRandomMaps) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        kemu::game::minimap::Minimap m;
        const int n = std::uniform_int_distribution<int>(0, 300)(random);
        for (int i = 0; i < n; ++i) {
            const auto x = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 60)(random));
            const auto y = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 60)(random));
            const auto z = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(6, 7)(random));
            m.tiles[{x, y, z}] = {static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 4)(random)), true, true, 0};
        }
        // 1/16: cells of several blocks of the minimap's store.
        const float zoom = std::array{0.5f, 0.25f, 0.125f, 0.3f, 0.0625f}[round % 5];
        const auto cx = std::uniform_int_distribution<int>(-5, 65)(random), cy = std::uniform_int_distribution<int>(-5, 65)(random);
        const Rect rect{3, 5, static_cast<float>(std::uniform_int_distribution<int>(1, 40)(random)), 17};
        EXPECT_EQ(fills_of(m, cx, cy, 7, rect, zoom, CellScan::Positions),
                  fills_of(m, cx, cy, 7, rect, zoom, CellScan::Squares))
            << round;
    }
}

// Zoom 1 and above, one lookup per position: what the squares' fills must be, in order.
std::vector<TileFill> looked_up_squares(const kemu::game::minimap::Minimap& m, std::int32_t cx, std::int32_t cy,
                                        const Rect& rect, float zoom) {
    std::vector<TileFill> out;
    const auto reach = [&](float side) { return static_cast<std::int64_t>(std::ceil(side * 0.5 / zoom)); };
    const std::int64_t hc = reach(rect.w), hr = reach(rect.h);
    for (std::int64_t e = -hr; e <= hr; ++e) {
        const float centre_y = rect.y + rect.h * 0.5f + static_cast<float>(e) * zoom;
        const float top = std::max(centre_y - zoom / 2, rect.y), bottom = std::min(centre_y + zoom / 2, rect.y + rect.h);
        for (std::int64_t d = -hc; d <= hc; ++d) {
            const float centre_x = rect.x + rect.w * 0.5f + static_cast<float>(d) * zoom;
            const float left = std::max(centre_x - zoom / 2, rect.x), right = std::min(centre_x + zoom / 2, rect.x + rect.w);
            const std::int64_t x = cx + d, y = cy + e;
            if (top >= bottom || left >= right || x < 0 || x > 65535 || y < 0 || y > 65535) continue;
            const auto colour = m.color_at({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 7});
            if (colour) out.push_back({{left, top, right - left, bottom - top}, *colour});
        }
    }
    return out;
}

TEST(DrawMinimap, SquaresMatchALookupPerPositionOnRandomMaps) {
    // Squares cluster near a corner of the map or in its middle, on both sides of block edges; the views
    // reach past the map's edges.
    const struct {
        int lo, hi;  // squares are stored with x and y in [lo, hi]
        float zoom;
    } cases[] = {{0, 40, 1}, {0, 40, 2}, {65500, 65535, 1}, {65500, 65535, 4}, {1000, 1060, 1}, {1000, 1060, 3}};
    std::mt19937 random(11);
    for (const auto& c : cases) {
        for (int round = 0; round < 10; ++round) {
            kemu::game::minimap::Minimap m;
            auto coordinate = [&] { return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(c.lo, c.hi)(random)); };
            for (int i = 0; i < 400; ++i) {
                const auto z = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(6, 8)(random));
                m.tiles[{coordinate(), coordinate(), z}] = {
                    static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 4)(random)), true, true, 0};
            }
            const std::int32_t cx = coordinate(), cy = coordinate();
            const Rect rect{3, 5, static_cast<float>(std::uniform_int_distribution<int>(1, 90)(random)),
                            static_cast<float>(std::uniform_int_distribution<int>(1, 90)(random))};
            EXPECT_EQ(fills_of(m, cx, cy, 7, rect, c.zoom), looked_up_squares(m, cx, cy, rect, c.zoom))
                << c.lo << " zoom " << c.zoom << " round " << round;
        }
    }
}

TEST(DrawMinimap, MarksAndPartyDots) {
    mapmarks::MapMarks marks;
    marks.marks = {{"here", 100, 100, 7, 0}, {"upstairs", 100, 100, 6, 0}, {"past the edge", 114, 100, 7, 0}};
    RecordingCanvas canvas;
    draw_minimap(canvas, {}, {100, 100, 7}, 7, {0, 0, 100, 60}, 0, 4, 0, nullptr, std::nullopt, marks, nullptr);
    // One placeholder (11 px square less 2 px each side) and the cross: the other floor's mark and the one
    // past the edge are left out.
    ASSERT_EQ(canvas.fills.size(), 6u);
    EXPECT_EQ(canvas.fills[0].rect.w, 7);

    kemu::game::PartyState party;
    const auto member = [](std::uint16_t x, std::uint8_t z, bool leader) {
        kemu::game::PartyMember m;
        m.x = x;
        m.y = 100;
        m.z = z;
        m.leader = leader;
        return m;
    };
    party.members = {member(101, 7, true), member(500, 7, false), member(99, 8, false)};
    const auto dots = app::party::minimap_dots(party.members, {0, 0, 100, 60}, 0.5f, 100, 100, 7);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].highlight, 1);
    EXPECT_EQ(dots[1].floor, 0);
    canvas.fills.clear();
    draw_minimap(canvas, {}, {100, 100, 7}, 7, {0, 0, 100, 60}, 0, 0.5f, 0, &party, std::nullopt, {}, nullptr);
    // Cross, then the leader's frame and dot raised to 2 x 2, then the other floor's dot.
    ASSERT_EQ(canvas.fills.size(), 5u + 3u);
    EXPECT_EQ(canvas.fills[6].rect.w, 2);
    EXPECT_EQ(canvas.fills[5].rect.w, 4);
}

}  // namespace
}  // namespace vandel::app::minimap
