// The UI host on a real window: the frame loop paints the tree over the login backdrop, and a field focused
// through ClientApp::ui_input shows its focus ring in the next frame, read back from the GPU.

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/display_test.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ku = kemu::ui;
namespace ev = kemu::platform::input;

constexpr int W = 96, H = 80;

using UiHostDraw = testing::DisplayTest;

// The frame is read as tightly packed rows of W pixels, four bytes each, with the fourth left out.
// Pixel (40, 9) starts at byte (9 * 96 + 40) * 4 = 3616. Nothing checks bounds, so x must stay
// below W and y below H.
std::array<std::uint8_t, 3> pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
    return {frame[at], frame[at + 1], frame[at + 2]};
}

TEST_F(UiHostDraw, AFieldFocusedThroughInputShowsItsFocusRingInTheNextFrame) {
    kg::testing::AssetsFixture fonts_only;
    ClientApp app(settings::Settings{});
    kg::testing::GlWindow gl(W, H);
    ASSERT_TRUE(gl);
    app.resumed(std::make_shared<testing::FixedSizeWindow>(gl.get(), W, H));
    ASSERT_TRUE(app.renderer);
    app.renderer->keep_frame_pixels(true);
    app.redraw();
    // The tree is filled only after this first frame, once the slot reports Ready.
    ASSERT_EQ(app.ui.state, ui_bridge::UiSlot::State::Ready);

    // A window root holding one field at (10, 10), 60 x 20.
    app.with_ui([](ClientApp&, ku::tree::Ui& tree) {
        ku::layout::Layout at;
        at.width = ku::layout::Size::fixed(60);
        at.height = ku::layout::Size::fixed(20);
        ku::tree::RootSpec root_spec{ku::widgets::field::Field().text(std::string("hi")).with_layout(at).named("login_field"),
                                {}, ku::tree::RootKind::window(), {}, {}, {}, {}};
        root_spec.placement = ku::layout::RootPlacement::at({10, 10, 60, 20});
        tree.open(std::move(root_spec));
    });
    const auto& theme = ku::tokens::client_theme();
    // Redraws before reading, so the pixel reflects the latest input. Column 40 is the middle of
    // the field and row 9 lies just above its top edge at y = 10, outside the field's own
    // rectangle.
    const auto ring_at = [&] {
        app.redraw();
        return pixel(app.renderer->read_frame_pixels(), 40, 9);
    };
    const auto rgb = [](ku::tokens::Srgb8 c) { return std::array<std::uint8_t, 3>{c.r, c.g, c.b}; };
    EXPECT_EQ(ring_at(), rgb(theme[80]));

    const auto all = ku::input::BandRange::all();
    // The move comes first because the button events carry no coordinates here; (30, 20) lies
    // inside the field.
    app.ui_input(ev::MouseMoved{30, 20}, all);
    EXPECT_EQ(app.ui_input(ev::MouseButton{{}, true, {}}, all), ui_bridge::UiAnswer::Consumed);
    app.ui_input(ev::MouseButton{{}, false, {}}, all);
    EXPECT_EQ(ring_at(), rgb(theme[81]));
    // Locals are destroyed in reverse order, so gl goes before app. Resetting here releases the
    // renderer while its window still exists.
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
