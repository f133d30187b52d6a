// The server's modal dialog drawn by the real frame loop on a GL window: the window's frame, the selected
// choice and the primary button in their theme colours over a dimmed screen, read back from the GPU. The
// frame is saved as modal_dialog.png in the build directory.

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/support/display_test.hpp"
#include "client/support/fixed_size_window.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ku = kemu::ui;

constexpr int W = 320, H = 200;

using ModalDialogDraw = testing::DisplayTest;

using Rgb = std::array<std::uint8_t, 3>;

Rgb pixel(const std::vector<std::uint8_t>& frame, float fx, float fy) {
    const auto x = static_cast<std::size_t>(fx), y = static_cast<std::size_t>(fy);
    const std::size_t at = (y * W + x) * 4;
    return {frame[at], frame[at + 1], frame[at + 2]};
}

Rgb rgb(ku::tokens::Srgb8 c) { return {c.r, c.g, c.b}; }

int brightness(Rgb c) { return c[0] + c[1] + c[2]; }

TEST_F(ModalDialogDraw, TheDialogIsDrawnOverADimmedScreenWithItsSelectionAndPrimaryButton) {
    kg::testing::AssetsFixture fonts_only;
    ClientApp app(settings::Settings{});
    kg::testing::GlWindow gl(W, H);
    ASSERT_TRUE(gl);
    app.resumed(std::make_shared<testing::FixedSizeWindow>(gl.get(), W, H));
    ASSERT_TRUE(app.renderer);
    app.renderer->keep_frame_pixels(true);
    app.redraw();
    const auto before = app.renderer->read_frame_pixels();

    kemu::game::ModalDialog sent;
    sent.title = "Ferry";
    sent.message = "Where to?";
    sent.buttons = {{1, "Go"}, {2, "Stay"}};
    sent.choices = {{10, "North port"}, {11, "South port"}, {12, "Isle"}};
    sent.dialog_id = 7;
    sent.enter_button = 1;
    sent.escape_button = 2;
    app.feature<app::dialogs::modal_dialog::ModalDialogFeature>().open(sent);
    app.feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog->selected = 1;
    app.redraw();
    app.redraw();
    const auto frame = app.renderer->read_frame_pixels();
    (void)kg::write_png(VANDEL_BINARY_DIR "/modal_dialog.png",
                        kg::RgbaImage{static_cast<std::uint32_t>(W), static_cast<std::uint32_t>(H), frame});

    ASSERT_EQ(app.ui.state, ui_bridge::UiSlot::State::Ready);
    auto& tree = *app.ui.tree;
    const auto window = tree.rect("modal_dialog"), go = tree.rect("modal_dialog/b0"),
               row = tree.rect("modal_dialog/choices/1");
    ASSERT_TRUE(window && go && row);
    // Centred on the screen (no game view to centre on), 260 x 120 at 100 % and taller by what its title strip
    // grows by at the text size.
    const float grown = kemu::ui::widgets::window::title_growth();
    EXPECT_EQ(*window, (kg::Rect{30, std::floor(40 - grown / 2), 260, 120 + grown}));
    const auto& theme = ku::tokens::client_theme();
    // The frame's fill right of the short message, the selected row's fill right of its text, the primary
    // button's face between its edge and its label.
    EXPECT_EQ(pixel(frame, window->x + 240, window->y + 30), rgb(theme[0]));
    EXPECT_EQ(pixel(frame, row->x + row->w - 12, row->y + 8), rgb(theme[56]));
    EXPECT_EQ(pixel(frame, go->x + go->w / 2, go->y + 1), rgb(theme[76]));
    // Outside the window the screen is dimmed.
    for (const auto& [x, y] : {std::pair{5.0f, 5.0f}, std::pair{310.0f, 190.0f}}) {
        EXPECT_LT(brightness(pixel(frame, x, y)), brightness(pixel(before, x, y))) << x << "," << y;
    }
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
