// The login-side windows on real pixels: the client under a private display with the generated assets logs
// in to the local test server through its network thread. The login window, the character list and the quit
// dialog of a close request in the world are each checked on known pixels and written as PNGs into the build
// directory for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_window.hpp"
#include "client/support/pixel_client.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/waker.hpp"
#include "platform/window.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ts = kemu::testserver;
namespace ev = kemu::platform::input;
using kemu::platform::Key;
using namespace std::chrono_literals;

using namespace testing::pixels;

using LoginWindowsDraw = PixelTest;

using Rgb = std::array<std::uint8_t, 3>;
Rgb rgb_of(kemu::ui::tokens::Srgb8 c) { return {c.r, c.g, c.b}; }

// Draws a few frames, writes the last one as `name` into the build directory and gives it.
std::vector<std::uint8_t> shot(ClientApp& app, const char* name) {
    for (int i = 0; i < 3; ++i) app.redraw();
    auto frame = app.renderer->read_frame_pixels();
    EXPECT_EQ(frame.size(), std::size_t{width} * height * 4);
    (void)kg::write_png(std::string(VANDEL_BINARY_DIR "/") + name, kg::RgbaImage{width, height, frame});
    return frame;
}

Rgb at(const std::vector<std::uint8_t>& frame, float x, float y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
}

kg::Rect rect_of(ClientApp& app, std::string_view path) {
    const auto r = app.ui.tree->rect(path);
    EXPECT_TRUE(r) << path;
    return r.value_or(kg::Rect{});
}

TEST_F(LoginWindowsDraw, LoginWindowThenCharacterListThenTheQuitDialogOfACloseRequestInTheWorld) {
    ts::TestServer server(small_world_script());

    ::setenv("KEMU_ASSETS_DIR", VANDEL_BINARY_DIR "/assets", 1);
    settings::Settings settings;
    settings.floor_fading_ms = 0;
    ClientApp app(settings);
    app.start(std::make_shared<NoWaker>());
    kg::testing::GlWindow gl(width, height);
    ASSERT_TRUE(show_on(app, gl));
    const auto& theme = kemu::ui::tokens::client_theme();

    // 1. The login window over the background: the panel's raised frame and the status bar's top rule.
    app.feature<app::login::LoginFeature>().form.server_port = std::to_string(server.port());
    auto frame = shot(app, "login_window.png");
    ASSERT_TRUE(app.ui.tree && app.ui.tree->is_open("login"));
    const auto panel = rect_of(app, "login/frame");
    EXPECT_EQ(panel.w, 364);
    EXPECT_EQ(at(frame, panel.x, panel.y + panel.h / 2), rgb_of(theme[1]));
    EXPECT_EQ(at(frame, panel.x + panel.w / 2, panel.y + panel.h - 1), rgb_of(theme[2]));
    EXPECT_EQ(at(frame, width / 2.0f, height - 32), rgb_of(theme[1]));
    EXPECT_EQ(at(frame, width / 2.0f, height - 16), rgb_of(theme[0]));

    // 2. Typed in and sent with Enter through the client's input: the character list, its first row selected.
    app.feature<app::login::LoginFeature>().form.account.clear();
    app.feature<app::login::LoginFeature>().form.password.clear();
    app.feature<app::login::LoginFeature>().form.focus = 0;
    for (char32_t c : U"4711") app.input(ev::Text{c});
    app.input(ev::Key{Key::Tab, {}, true});
    for (char32_t c : U"qorv") app.input(ev::Text{c});
    app.input(ev::Key{Key::Enter, {}, true});
    ASSERT_TRUE(pump_until(app, [&] { return app.screen == Screen::CharSelect; }));
    frame = shot(app, "charlist_window.png");
    const auto header = rect_of(app, "charlist/header");
    const auto row =
        rect_of(app, "charlist/rows/" +
                         app::login::widget_key(app.feature<app::charlist::CharListFeature>().characters.at(0).world) +
                         "/Aldric");
    EXPECT_EQ(row.y, header.y + 16);
    EXPECT_NE(at(frame, row.x + 2, row.y + row.h / 2), rgb_of(theme[3]));
    // The empty rows below are the list's own fill.
    EXPECT_EQ(at(frame, header.x + 2, header.y + 16 * 4), rgb_of(theme[3]));

    // 3. Into the world; the window's close button asks first.
    app.input(ev::Key{Key::Enter, {}, true});
    ASSERT_TRUE(pump_until(app, [&] { return app.in_world && app.game && app.game->world; }));
    EXPECT_FALSE(app.close_requested());
    frame = shot(app, "quit_dialog.png");
    ASSERT_TRUE(app.ui.tree->is_open("quit"));
    const auto dialog = rect_of(app, "quit");
    EXPECT_EQ(dialog.w, 360);
    EXPECT_EQ(at(frame, dialog.x, dialog.y + dialog.h / 2), rgb_of(theme[1]));
    const auto log_out = rect_of(app, "quit/log_out");
    EXPECT_NE(at(frame, log_out.x + log_out.w / 2, log_out.y + 2), rgb_of(theme[0]));

    // Its Log Out button asks the server to log the character out.
    app.input(ev::MouseMoved{log_out.x + log_out.w / 2, log_out.y + log_out.h / 2});
    app.input(ev::MouseButton{{}, true, {}});
    app.input(ev::MouseButton{{}, false, {}});
    EXPECT_TRUE(app.logout_pending);
    app.redraw();
    EXPECT_FALSE(app.ui.tree->is_open("quit"));
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
