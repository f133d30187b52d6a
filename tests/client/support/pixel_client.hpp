#pragma once
// What the tests share that drive the real client against the local test server under a private display: a
// waker that does nothing (the tests poll the application), handing the client its window with its frames
// kept, a pixel of a frame read back, pumping the client until a condition holds, the script of one account
// whose character enters the small world, and entering it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/display_test.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/waker.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

namespace vandel::testing::pixels {

inline constexpr int width = 984, height = 648;

struct NoWaker final : kemu::platform::Waker {
    void wake() override {}
};

using PixelTest = DisplayTest;

// Hands the started client `gl`, a private window of this size, and keeps its frames for reading back.
inline ::testing::AssertionResult show_on(ClientApp& app, const kemu::graphics::testing::GlWindow& gl) {
    if (!gl) return ::testing::AssertionFailure() << "no window";
    app.resumed(std::make_shared<FixedSizeWindow>(gl.get(), width, height));
    if (!app.renderer) return ::testing::AssertionFailure() << "no renderer";
    app.renderer->keep_frame_pixels(true);
    return ::testing::AssertionSuccess();
}

struct PixelRgb {
    int r, g, b;
};
// The pixel at (x, y) of a frame read back at this size.
inline PixelRgb frame_pixel(const std::vector<std::uint8_t>& frame, float x, float y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
}

// Redraws and drains the network until `done` holds or time runs out.
inline bool pump_until(ClientApp& app, const std::function<bool()>& done,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        app.woken();
        app.redraw();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Logs account 4711 in to `server`, picks the character and pumps until the world is there, all through the
// network thread; says which step did not arrive in time.
inline ::testing::AssertionResult enter_small_world(ClientApp& app, const kemu::testserver::TestServer& server) {
    app.feature<app::login::LoginFeature>().form.account = "4711";
    app.feature<app::login::LoginFeature>().form.password = kemu::base::Secret("qorv");
    app.feature<app::login::LoginFeature>().form.server_host = "127.0.0.1";
    app.feature<app::login::LoginFeature>().form.server_port = std::to_string(server.port());
    app.submit_login();
    if (!pump_until(app, [&] { return !app.feature<app::charlist::CharListFeature>().characters.empty(); })) {
        return ::testing::AssertionFailure() << "no character list arrived";
    }
    app.play_selected();
    if (!pump_until(app, [&] { return app.in_world && app.game && app.game->world; })) {
        return ::testing::AssertionFailure() << "the world did not arrive";
    }
    return ::testing::AssertionSuccess();
}

// Account 4711 with one character, "Aldric", who enters the small world.
inline kemu::testserver::Script small_world_script() {
    namespace ts = kemu::testserver;
    ts::Script script;
    ts::Account account;
    account.number = 4711;
    ts::CharacterEntry hero;
    hero.name = "Aldric";
    account.characters = {hero};
    script.accounts.push_back(account);
    script.live.world = [](std::uint32_t id, const std::string& name) { return std::make_unique<ts::SmallWorld>(id, name); };
    return script;
}

}  // namespace vandel::testing::pixels
