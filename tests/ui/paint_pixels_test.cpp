// A tree painted through the real renderer under Xvfb, read back pixel by pixel: bands decide what covers
// what whatever the root order, clipping holds children inside their parent, and the fade reaches the GPU.

#include <gtest/gtest.h>

#include "graphics/renderer.hpp"
#include "graphics/support/render_fixture.hpp"
#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

using graphics::testing::Pixel;

struct UiPixels : graphics::testing::RenderTest {};

Element filled(const char* key, layout::Layout l, tokens::Srgb8 colour) {
    return probe(key, l, [colour](Probe& p) { p.fill = colour; }).keyed(key);
}

TEST_F(UiPixels, RootsPaintInTheirBandsWithClippedChildren) {
    auto metrics = text::TextMetrics::load();
    ASSERT_TRUE(metrics.has_value()) << metrics.error();
    Ui ui(tokens::client_theme(), std::move(*metrics));
    ui.viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    ui.center_area = ui.viewport;

    // The window is opened first, so the screen after it comes later in the list, yet draws below it.
    layout::Layout window_layout;
    window_layout.width = layout::Size::fixed(40);
    window_layout.height = layout::Size::fixed(30);
    Element window = probe("win", window_layout, [](Probe& p) { p.fill = tokens::Srgb8{0, 255, 0, 255}; });
    window.common.clip = true;
    window.common.children.push_back(filled("inside", fixed_at(5, 5, 10, 10), {255, 0, 0, 255}));
    window.common.children.push_back(filled("spill", fixed_at(30, 20, 30, 30), {0, 0, 255, 255}));
    RootSpec w = root_spec(std::move(window), "win", RootKind::window());
    w.placement = layout::RootPlacement::at({20, 10, 40, 30});
    ui.open(std::move(w));
    ui.open(root_spec(probe("screen", [](Probe& p) { p.fill = tokens::Srgb8{255, 255, 255, 255}; }), "screen",
                      RootKind::base()));
    ui.frame(NoApp{}, at_ms(0));

    paint::NoSprites sprites;
    ui.paint(*renderer, sprites);
    render_frame();

    EXPECT_EQ(pixel(2, 2), (Pixel{255, 255, 255, 255}));     // the screen
    EXPECT_EQ(pixel(22, 12), (Pixel{0, 255, 0, 255}));       // the window over it
    EXPECT_EQ(pixel(27, 17), (Pixel{255, 0, 0, 255}));       // its child
    EXPECT_EQ(pixel(55, 35), (Pixel{0, 0, 255, 255}));       // the spilling child inside the window
    EXPECT_EQ(pixel(62, 45), (Pixel{255, 255, 255, 255}));   // and clipped outside it
    EXPECT_EQ(pixel(59, 39), (Pixel{0, 0, 255, 255}));       // the window's last pixel
    EXPECT_EQ(pixel(60, 39), (Pixel{255, 255, 255, 255}));

    // The same window painted into the overlay layer at half fade blends over the screen.
    renderer->clear_fills();
    renderer->clear_texts();
    paint::RendererCanvas canvas(*renderer);
    ui.paint_root("screen", canvas, sprites);
    ASSERT_TRUE(ui.paint_root_in("win", graphics::Layer::overlay(), 0.5f, canvas, sprites));
    render_frame();
    const Pixel blended = pixel(22, 12);
    EXPECT_LT(blended[0], 255);
    EXPECT_GT(blended[0], 100);
    EXPECT_EQ(blended[1], 255);
}

}  // namespace
}  // namespace kemu::ui::testing
