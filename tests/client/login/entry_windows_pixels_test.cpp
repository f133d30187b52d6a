// The connection-state windows, the asset error window, the update gate and the reconnect banner, each opened
// in the application's tree and painted by the real renderer under Xvfb: known pixels are read back, and each
// frame is written as "entry_<window>.png" into the build directory for a person to look at.

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/update_gate/update_window.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/display_test.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace kg = kemu::graphics;
namespace ku = kemu::ui;

constexpr int W = 480, H = 260;

using Rgb = std::array<std::uint8_t, 3>;
Rgb rgb(ku::tokens::Srgb8 c) { return {c.r, c.g, c.b}; }

class EntryWindowPixels : public testing::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        fonts.emplace();
        app = std::make_unique<ClientApp>(settings::Settings{}, clock);
        gl = std::make_unique<kg::testing::GlWindow>(W, H);
        ASSERT_TRUE(*gl);
        app->resumed(std::make_shared<testing::FixedSizeWindow>(gl->get(), W, H));
        ASSERT_TRUE(app->renderer);
        app->renderer->keep_frame_pixels(true);
        ASSERT_TRUE(app->with_ui([](ClientApp&, ku::tree::Ui&) {}));
    }
    void TearDown() override {
        app.reset();
        gl.reset();
        fonts.reset();
        DisplayTest::TearDown();
    }

    // Opens the root alone in the tree (closing the one shown before), paints one frame, reads it back and writes it as `png`; the root's
    // rectangle in window pixels.
    kg::Rect shoot(ku::tree::RootSpec root_spec, std::string_view png) {
        const std::string key(root_spec.element.common.key ? root_spec.element.common.key->text() : "");
        kg::Rect at;
        app->with_ui([&](ClientApp& a, ku::tree::Ui& tree) {
            if (shown) tree.close(*shown);
            shown = key;
            tree.open(std::move(root_spec));
            tree.viewport = {0, 0, W, H};
            tree.center_area = tree.viewport;
            tree.frame(ku::AppRef(std::as_const(a)), clock.now());
            ku::paint::NoSprites sprites;
            a.renderer->clear_fills();
            a.renderer->clear_texts();
            a.renderer->clear_sprites();
            tree.paint(*a.renderer, sprites);
            at = tree.rect(key).value_or(kg::Rect{});
        });
        EXPECT_TRUE(app->renderer->render().has_value());
        frame = app->renderer->read_frame_pixels();
        EXPECT_EQ(frame.size(), static_cast<std::size_t>(W) * H * 4);
        EXPECT_TRUE(kg::write_png(std::filesystem::path(VANDEL_BINARY_DIR) / png,
                                  kg::RgbaImage{W, H, frame}));
        return at;
    }
    kg::Rect rect_of(std::string_view path) {
        return app->ui.tree->rect(path).value_or(kg::Rect{});
    }
    Rgb pixel(float x, float y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    // Pixels of the rectangle that are not the window's fill: the ink of what is written there.
    int inked(const kg::Rect& r) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) n += pixel(x, y) != fill();
        }
        return n;
    }
    // A pixel of the rectangle whose red stands well above its green and blue: red text.
    bool has_red(const kg::Rect& r) const {
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                const Rgb p = pixel(x, y);
                if (p[0] > p[1] + 60 && p[0] > p[2] + 60) return true;
            }
        }
        return false;
    }
    static Rgb fill() { return rgb(ku::tokens::client_theme()[0]); }

    kemu::base::ManualClock clock;
    std::optional<kg::testing::AssetsFixture> fonts;
    std::unique_ptr<kg::testing::GlWindow> gl;
    std::unique_ptr<ClientApp> app;
    std::vector<std::uint8_t> frame;
    std::optional<std::string> shown;
};

TEST_F(EntryWindowPixels, EachEntryWindowIsDrawnWithItsFrameAndText) {
    const auto& metrics = app->ui.tree->metrics;
    struct Case {
        const char* png;
        std::function<ku::tree::RootSpec()> build;
        const char* line;  // a widget whose text must show
        bool red;          // the line is an error, in the red tone
        float width, height;
    };
    app->feature<app::login::LoginFeature>().form.connecting = true;
    const Case cases[] = {
        {"entry_connect.png",
         [&] { return app::login::connect_root(app->feature<app::login::LoginFeature>().form, metrics); },
         "connect/message/0", false, 360, 86},
        {"entry_rejection.png",
         [&] { return app::login::rejection_root("Your account has been banned until further notice.", metrics); },
         "login_rejected/message/0", true, 360, 86},
        {"entry_asset_error.png",
         [&] {
             return app::login::asset_root(
                 *app::login::asset_error_message("/opt/vandel/assets/things/800/Velka.dat", "C:\\Vandel\\Velka.spr"),
                 metrics);
         },
         "asset_error/rows/1/path", false, 420, 142},
        {"entry_update_gate.png",
         [] { return app::update_gate::update_root_for("v0.12.5", "v0.13.0", "https://example.org/download"); },
         "update_gate/download", false, 360, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        const kg::Rect at = shoot(c.build(), c.png);
        EXPECT_EQ(at.w, c.width);
        EXPECT_EQ(at.h, c.height);
        // The frame's fill beside the body, the ink of the line, and the dimmed screen around the window.
        EXPECT_EQ(pixel(at.x + 4, at.y + at.h / 2), fill());
        const kg::Rect line = rect_of(c.line);
        ASSERT_GT(line.w, 0);
        EXPECT_GT(inked(line), 20);
        EXPECT_EQ(has_red(line), c.red);
    }
}

TEST_F(EntryWindowPixels, TheWaitingListsBarIsFilledAsFarAsTheWaitHasRun) {
    app->feature<app::login::LoginFeature>().state.waiting =
        app::login::WaitingList{"You are number 3 in the queue.", clock.now() - 5s, clock.now() + 5s};
    const kg::Rect at = shoot(app::login::waiting_root(app->feature<app::login::LoginFeature>().state.waiting->message,
                                                       app->ui.tree->metrics),
                              "entry_waiting_list.png");
    EXPECT_EQ(at.h, 16 + 12 + 6 + 6 + 12 + 70);
    const kg::Rect bar = rect_of("waiting_list/bar");
    ASSERT_GT(bar.w, 100);
    const auto& theme = ku::tokens::client_theme();
    const float mid = bar.y + bar.h / 2;
    EXPECT_EQ(pixel(bar.x + bar.w * 0.25f, mid), rgb(theme[ku::widgets::bar::colour_token(ku::widgets::bar::BarColour::Green)]));
    EXPECT_EQ(pixel(bar.x + bar.w * 0.75f, mid), rgb(theme[68]));
    EXPECT_GT(inked(rect_of("waiting_list/countdown")), 20);
}

TEST_F(EntryWindowPixels, TheReconnectBannerStandsCentredAtTheTop) {
    const kg::Rect at = shoot(app::login::reconnect_root(2), "entry_reconnect.png");
    EXPECT_EQ(at.y, 8);
    EXPECT_NEAR(at.x + at.w / 2, W / 2.0f, 1);
    EXPECT_EQ(pixel(at.x + 4, at.y + at.h / 2), fill());
    EXPECT_GT(inked(rect_of("reconnect/cancel")), 20);
}

}  // namespace
}  // namespace vandel
