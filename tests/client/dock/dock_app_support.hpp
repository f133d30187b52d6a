#pragma once
// A ClientApp in the game world on a real window of a size the test chooses, for the dock's tests: the
// renderer gives the HUD its columns, the fake network enters the world, and the grace time has passed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "client/app/dock/dock_feature.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "client/support/fixed_size_window.hpp"

namespace vandel::testing {

class DockApp : public AppFixture {
protected:
    app::dock::DockFeature& dock() const { return app->feature<app::dock::DockFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        std::string why;
        if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    }
    void TearDown() override {
        if (app) app->renderer.reset();
        gl.reset();
        AppFixture::TearDown();
    }

    std::filesystem::path dock_file() const { return config / "dock" / "Aurel" / "Bea.txt"; }

    // Starts the application on a window of that size and enters the world; `settle` lets the first world
    // update's grace time pass.
    void start(std::uint32_t width = 1280, std::uint32_t height = 720, bool settle = true) {
        link_system_fonts();
        make_app();
        gl = std::make_unique<kemu::graphics::testing::GlWindow>(static_cast<int>(width), static_cast<int>(height));
        ASSERT_TRUE(*gl);
        window = std::make_shared<FixedSizeWindow>(gl->get(), width, height);
        app->resumed(window);
        ASSERT_TRUE(app->renderer);
        enter();
        if (settle) {
            update({});
            clock.advance(std::chrono::seconds(3));
        }
    }
    void enter() {
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
    }
    void update(std::vector<kemu::game::ContainerState> open) {
        kemu::game::GameState snapshot;
        snapshot.windows.edit().containers = std::move(open);
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(std::move(snapshot))});
        app->woken();
    }
    void resize(std::uint32_t width, std::uint32_t height) { window->resize(width, height); }
    // The pointer, as the window reports it: a move, the left button, a left click.
    void move(float x, float y) { app->input(kemu::platform::input::MouseMoved{x, y}); }
    void button(bool pressed) {
        kemu::platform::input::MouseButton b;
        b.button.kind = kemu::platform::MouseButton::Kind::Left;
        b.pressed = pressed;
        app->input(b);
    }
    void click(float x, float y) {
        move(x, y);
        button(true);
        button(false);
    }
    dock_model::DockItem& item(dock_model::DockKind kind) { return dock().dock.items[*app->dock_index_of(kind)]; }
    dock_model::DockItem& panel(std::uint64_t n) { return item(dock_model::DockKind::panel(n)); }

    std::unique_ptr<kemu::graphics::testing::GlWindow> gl;
    std::shared_ptr<FixedSizeWindow> window;
};

}  // namespace vandel::testing
