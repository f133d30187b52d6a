// The condition strips: cells in table order whatever bits are set, adjacent, cut at the strip's edge, and
// the tooltip of the cell under a point (edges included).

#include <gtest/gtest.h>

#include "client/app/panels/condition_strip.hpp"

namespace {

using kemu::graphics::Rect;

std::vector<std::size_t> rows_of(const std::vector<std::pair<std::size_t, Rect>>& cells) {
    std::vector<std::size_t> rows;
    for (const auto& [row, rect] : cells) rows.push_back(row);
    return rows;
}

TEST(ConditionStrip, CellsComeInTableOrderAdjacentInBothStrips) {
    const auto panel = vandel::app::panels::condition_cell_rects({100, 200, 160, 22}, 0x4000 | 0x0001);
    ASSERT_EQ(rows_of(panel), (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(panel[0].second, (Rect{101, 201, 20, 20}));
    EXPECT_EQ(panel[1].second.x - panel[0].second.x, 22);

    const auto direct = vandel::app::panels::direct_strip_cells({10, 0, 120, 19}, 0x4000 | 0x0001);
    ASSERT_EQ(rows_of(direct), (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(direct[0].second, (Rect{12, 2.5f, 14, 14}));
    EXPECT_EQ(direct[1].second.x - direct[0].second.x, 16);
}

TEST(ConditionStrip, BitsWithoutARowShowNothing) {
    for (const std::uint16_t bits : {0x0200, 0x0400, 0x1000, 0x8000, 0}) {
        EXPECT_TRUE(vandel::app::panels::condition_cell_rects({0, 0, 200, 22}, bits).empty()) << bits;
        EXPECT_TRUE(vandel::app::panels::direct_strip_cells({0, 0, 200, 22}, bits).empty()) << bits;
        EXPECT_EQ(vandel::app::panels::condition_text_at({0, 0, 200, 220}, bits, 9, 173), std::nullopt);
    }
}

TEST(ConditionStrip, CellsPastTheStripsEdgeAreLeftOut) {
    // A frame 100 px wide: a strip of 84 px whose limit is x + 83; the third cell ends at x + 65.
    const Rect strip = vandel::app::panels::condition_strip({0, 0, 100, 220});
    EXPECT_EQ(strip, (Rect{8, 172, 84, 22}));
    const auto cells = vandel::app::panels::condition_cell_rects(strip, 0x7FFF);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2].second.x, strip.x + 45);
    // Direct strip: the fourth cell ends at x + 64, so 64 px hold four and 63 px three.
    EXPECT_EQ(vandel::app::panels::direct_strip_cells({0, 0, 64, 16}, 0x7FFF).size(), 4u);
    EXPECT_EQ(vandel::app::panels::direct_strip_cells({0, 0, 63, 16}, 0x7FFF).size(), 3u);
}

TEST(ConditionStrip, TheTooltipAnswersOnTheCellsEdges) {
    const Rect frame{0, 0, 176, 220};
    // Cells at (9, 173) and (31, 173).
    struct Case {
        float x, y;
        std::optional<std::string_view> text;
    };
    const Case cases[] = {
        {9, 173, "You are burning"},
        {29, 193, "You are burning"},  // right and bottom edges
        {30, 180, std::nullopt},       // the gap
        {31, 173, "You are hasted"},
        {40, 194, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(vandel::app::panels::condition_text_at(frame, 0x0002 | 0x0040, c.x, c.y), c.text) << c.x;
}

}  // namespace
