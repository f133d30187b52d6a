// An action bar's cell at each interface text size, as the client lays out and paints it on a real window: the
// bars grow with the key label's text, the item keeps its 32 px picture, the key label covers no more of the
// picture's height than at the usual size and stays inside its cell, a long label drawn smaller rather than
// past the cell's edge.

#include <gtest/gtest.h>

#include <vector>

#include "client/support/recording_canvas.hpp"
#include "dock/dock_app_support.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using kemu::graphics::Rect;
using vandel::testing::write_file;

// Where the painter was asked to draw items.
struct ItemPainter final : kemu::ui::paint::SpritePainter {
    std::vector<Rect> items;
    void item(kemu::ui::paint::Canvas&, std::uint64_t, const Rect& rect) override { items.push_back(rect); }
    void host(kemu::ui::paint::Canvas&, std::uint32_t, const Rect&) override {}
};

using ActionBarTextSizes = testing::DockApp;

TEST_F(ActionBarTextSizes, TheKeyLabelCoversNoMoreOfThePictureThanAtTheUsualSize) {
    // The first bar's first two cells hold an item, on F2 and on Shift+F12.
    write_file(config / "actionbar" / "Aurel" / "Bea.txt",
               "# default keys filled\n# manager keys moved\n0|item|F2|2900:1\n1|item|Shift+F12|2900:1\n");
    start_settings.action_bars_bottom = 1;
    start();
    struct Case {
        std::size_t cell;
        const char* label;  // as the cell shows its key
    };
    for (const std::uint8_t size : {0, 1, 2}) {
        app->settings.ui_scale = size;
        hud_frames(2);
        testing::RecordingCanvas canvas;
        ItemPainter painter;
        app->ui.tree->paint_root("hud/actionbars", canvas, painter);
        for (const Case& c : {Case{0, "F2"}, Case{1, "S+F12"}}) {
            SCOPED_TRACE(std::string(c.label) + " at text size " + std::to_string(size));
            const auto cell = app->ui.tree->rect("hud/actionbars/0/" + std::to_string(c.cell));
            ASSERT_TRUE(cell);
            const auto picture = std::ranges::find_if(painter.items, [&](const Rect& r) {
                return r.x >= cell->x && r.x < cell->x + cell->w && r.y >= cell->y && r.y < cell->y + cell->h;
            });
            ASSERT_NE(picture, painter.items.end());
            const auto label = std::ranges::find(canvas.texts, std::string(c.label), &testing::RecordedText::text);
            ASSERT_NE(label, canvas.texts.end());
            EXPECT_EQ(picture->w, 32);
            EXPECT_EQ(picture->h, 32);
            // The label's line: its rows over the picture, and its place in the cell.
            const float width = app->ui.tree->metrics.measure(c.label, label->size);
            EXPECT_LE(label->y + label->size - picture->y, 9.5f) << "rows of the picture under the label";
            EXPECT_GE(label->x, cell->x);
            EXPECT_LE(label->x + width, cell->x + cell->w - 2) << "the label runs past its cell";
            EXPECT_LE(label->y + label->size, cell->y + cell->h - 2);
            EXPECT_GE(label->size, 9.0f);
            if (size == 0) {
                // The usual size: a 36 px cell, its picture in its corner and the label 1 px in from it.
                EXPECT_EQ(cell->w, 36);
                EXPECT_EQ((std::pair{picture->x, picture->y}), (std::pair{cell->x + 2, cell->y + 2}));
                EXPECT_EQ((std::pair{label->x, label->y}), (std::pair{cell->x + 3, cell->y + 2}));
                EXPECT_EQ(label->size, 9.0f);
            } else {
                EXPECT_GT(cell->w, 36) << "the bar follows the text size";
            }
        }
    }
}

}  // namespace
}  // namespace vandel
