// Grids mounted in a tree: their size, the selection ring where the selected cell lies, cell faces and clicks.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/grid.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::grid::CellFace;
using widgets::grid::CellStyle;
using widgets::grid::Grid;
namespace ev = platform::input;

// The grid reads its selection from here through the callback given to Grid::make; an empty value
// selects no cell.
struct GridApp {
    std::optional<std::size_t> selected;
};

// Each face carries its index in the red channel, so up to 256 faces stay distinct.
std::vector<CellFace> colours(std::size_t n) {
    std::vector<CellFace> out;
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(tokens::Srgb8{static_cast<std::uint8_t>(i), 7, 9, 255});  // never a theme colour
    return out;
}

std::vector<CellFace> items(std::size_t n) {
    std::vector<CellFace> out;
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(widgets::picture::Pic{widgets::picture::Pic::Item{100 + i}});
    return out;
}

struct GridTest : ::testing::Test, WidgetHarness {
    // Lives as long as the test, so a selection outlasts a second open() until it is set again.
    GridApp app;

    void open(std::string_view name, CellStyle style, std::size_t columns, std::vector<CellFace> faces, float cell) {
        Grid g = Grid::make<GridApp>(
            name, style, columns, std::move(faces), cell, [](const GridApp& a) { return a.selected; },
            [](std::size_t i) { return Msg("cell " + std::to_string(i)); });
        // The root's name "g" is the prefix for cell lookups such as "g/3".
        open_own_size(std::move(g), "g");
        frame();
    }
    // The wrappers hide the harness functions of the same name and pass the app along, hence the
    // qualified calls.
    void frame() { WidgetHarness::frame(app); }
    input::Outcome send(const platform::InputEvent& e) { return WidgetHarness::send(e, app); }
    std::vector<std::string> click(float x, float y, platform::MouseButton::Kind b) {
        return strings_of(WidgetHarness::click(x, y, {b, 0}, app));
    }
    // Four strips of 1 px just outside the cell, in the order top, bottom, left, right, which the
    // comparisons depend on. Top and bottom include the corners: a cell at {13, 13, 13, 13} gets a
    // top strip of {12, 12, 15, 1} and a left one of {12, 13, 1, 13}.
    std::vector<Rect> ring_at(Rect c) {
        return {{c.x - 1, c.y - 1, c.w + 2, 1}, {c.x - 1, c.y + c.h, c.w + 2, 1}, {c.x - 1, c.y, 1, c.h},
                {c.x + c.w, c.y, 1, c.h}};
    }
};

// Raised cells stand 2 px apart and flat ones touch: 11 raised cells of 20 take 11 * 20 + 10 * 2 =
// 240. Five faces in four columns need two rows, 10 + 2 + 10 = 22 high, and the short row does not
// narrow the grid.
TEST_F(GridTest, GridsTakeTheSizeOfTheirRowsOfCells) {
    struct Case {
        const char* name;
        CellStyle style;
        std::size_t columns, faces;
        float cell;
        Rect size;
    };
    const std::vector<Case> cases = {
        {"palette", CellStyle::Flat, 19, 133, 13, {0, 0, 247, 91}},
        {"markers", CellStyle::Raised, 11, 11, 20, {0, 0, 240, 20}},
        {"a short last row", CellStyle::Raised, 4, 5, 10, {0, 0, 46, 22}},
        {"fewer faces than columns", CellStyle::Raised, 8, 3, 10, {0, 0, 34, 10}},
        {"no columns counts as one", CellStyle::Flat, 0, 3, 10, {0, 0, 10, 30}},
        {"no faces", CellStyle::Raised, 5, 0, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.name, c.style, c.columns, colours(c.faces), c.cell);
        EXPECT_EQ(*ui->logical_rect("g"), c.size);
    }
    // The cells are keyed by index under the grid.
    open("markers", CellStyle::Raised, 11, colours(11), 20);
    // Cell 3 starts after three cells and three gaps: 3 * (20 + 2) = 66.
    EXPECT_EQ(*ui->logical_rect("g/3"), (Rect{66, 0, 20, 20}));
}

TEST_F(GridTest, TheRingFollowsTheSelectedIndex) {
    open("palette", CellStyle::Flat, 19, colours(133), 13);
    // Nothing selected: no ring.
    paint();
    EXPECT_TRUE(areas_of(54).empty());

    // With 19 columns index 20 is row 1, column 1, so its flat cell of 13 starts at (13, 13).
    app.selected = 20;
    // The frame takes up the changed selection before it is painted.
    frame();
    paint();
    EXPECT_EQ(areas_of(54), ring_at({13, 13, 13, 13}));
    // The flat style's black inner frame comes with it.
    const auto black = areas_of(57);
    EXPECT_EQ(black.size(), 4u);
    // The inner frame has to stay within the cell, 13 to 26 on both axes, while the ring lies
    // outside it.
    for (const Rect& r : black) EXPECT_TRUE(r.x >= 13 && r.y >= 13 && r.x + r.w <= 26 && r.y + r.h <= 26);

    open("markers", CellStyle::Raised, 11, colours(11), 20);
    app.selected = 3;
    frame();
    paint();
    EXPECT_EQ(areas_of(54), ring_at({66, 0, 20, 20}));
    EXPECT_TRUE(areas_of(57).empty());
}

TEST_F(GridTest, ASelectedIndexPastTheCellsDrawsNoRing) {
    for (std::size_t faces : {11u, 0u}) {
        SCOPED_TRACE(faces);
        open("markers", CellStyle::Raised, 11, colours(faces), 20);
        // The first index is one past the last cell; in the empty grid that is 0, so even index 0
        // must draw nothing.
        for (std::size_t index : {faces, faces + 1, std::size_t{500}}) {
            app.selected = index;
            frame();
            paint();
            EXPECT_TRUE(areas_of(54).empty()) << index;
        }
    }
}

// Raised cells of 20 start every 22 px: x = 70 falls in cell 3 (66 to 86), while x = 21 falls
// between cells 0 and 1.
TEST_F(GridTest, ALeftClickSendsTheCellsMessageAndOtherButtonsNothing) {
    open("markers", CellStyle::Raised, 11, colours(11), 20);
    app.selected = 3;
    frame();
    EXPECT_EQ(click(70, 5, platform::MouseButton::Kind::Left), std::vector<std::string>{"cell 3"});  // also selected
    EXPECT_EQ(click(5, 5, platform::MouseButton::Kind::Left), std::vector<std::string>{"cell 0"});
    EXPECT_TRUE(click(5, 5, platform::MouseButton::Kind::Right).empty());
    EXPECT_TRUE(click(21, 5, platform::MouseButton::Kind::Left).empty());  // the gap between cells
}

TEST_F(GridTest, RaisedCellsLightUpUnderThePointerAndFlatOnesDoNot) {
    for (CellStyle style : {CellStyle::Raised, CellStyle::Flat}) {
        SCOPED_TRACE(static_cast<int>(style));
        open("cells", style, 4, items(4), 20);
        send(ev::MouseMoved{25, 5});  // over cell 1 (raised) or cell 1 (flat, no gap: 20..40)
        paint();
        const auto hovered = areas_of(73);
        if (style == CellStyle::Raised) {
            EXPECT_EQ(hovered, (std::vector<Rect>{{22, 0, 20, 20}}));
            // The hovered cell has left this set, so three of the four remain.
            EXPECT_EQ(areas_of(72).size(), 3u);
        } else {
            EXPECT_TRUE(hovered.empty());
            EXPECT_TRUE(areas_of(72).empty());
        }
        // Items sit 1 px in from every edge.
        ASSERT_EQ(sprites.items.size(), 4u);
        // Cell 0 starts at the origin in both styles, so one expectation serves both: 20 less 1 px
        // on each side leaves 18.
        EXPECT_EQ(sprites.items[0], (std::pair<std::uint64_t, Rect>{100, {1, 1, 18, 18}}));
    }
}

}  // namespace
}  // namespace kemu::ui::testing
