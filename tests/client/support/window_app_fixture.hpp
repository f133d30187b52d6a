#pragma once
// A client in the game world with the system fonts, for the windows the server opens (the shop, the trade): the
// test gives its type table, puts a game state on screen and sends the window's messages, each followed by a
// frame.

#include <memory>

#include "client/support/app_fixture.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::testing {

class WindowAppFixture : public AppFixture {
protected:
    // In the world with `things` as the type table; what entering the world sent is read away.
    void enter_world_with(std::shared_ptr<kemu::dat::Things> things) {
        link_system_fonts();
        make_app();
        app->on_entered_world(1, false, false);
        app->frame_ui(clock.now());
        (void)fake_net.commands();
        app->things = std::move(things);
    }
    // The game state the server's last update made, then one frame.
    void show(std::shared_ptr<kemu::game::GameState> state) {
        app->game = std::move(state);
        app->frame_ui(clock.now());
    }
    // A message of the window, then one frame.
    void send_window_msg(ui_bridge::UiMsg msg) {
        app->apply_ui_message(std::move(msg));
        app->frame_ui(clock.now());
    }
    kemu::ui::tree::Ui& tree() { return *app->ui.tree; }
};

}  // namespace vandel::testing
