// The screens and the session's life on the UI thread: switching screens, entering the world, leaving it
// and finishing a logout the server accepted.

#include <spdlog/spdlog.h>

#include "client/app/charlist/char_select.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "game/game_state.hpp"

namespace vandel {

std::string_view to_string(Screen screen) {
    switch (screen) {
        case Screen::Login: return "Login";
        case Screen::CharSelect: return "CharSelect";
        case Screen::InGame: return "InGame";
    }
    return "Login";
}

void app::Core::set_screen(Screen to, std::source_location at) {
    if (to == screen) return;
    spdlog::info("screen from={} to={} at={}:{}:{}", to_string(screen), to_string(to), at.file_name(), at.line(),
                 at.column());
    // A key held across the switch would otherwise keep acting on a screen that never saw it pressed.
    held_keys.clear();
    mapper.forget_held_keys();
    screen = to;
    // Back at the login form the account is logged out: the features forget it.
    if (to == Screen::Login) features.logged_out();
}

void ClientApp::reset_session_state() {
    auto& minimap = feature<app::minimap::MinimapFeature>();
    auto& chat = feature<app::chat::ChatFeature>();
    // 1. The open channels are saved before the console forgets them.
    save_open_channels();

    // 2. The game state copy and client-side walking.
    game.reset();
    scene.predicted_step.reset();
    scene.creature_hits.clear();
    scene.foot_clocks.clear();
    scene.hover_mark.reset();
    feature<app::walk::WalkFeature>().state = {};
    feature<app::map_pick::MapPickFeature>().crosshair = {};

    // 3. Texts over the map and on the game view.
    scene.ambient.clear_texts();
    screen_messages.clear_all();
    chat.state.emerging.clear();

    // 4. Every in-game window, dialog and menu closes (the server that asked its questions is gone with the
    //    session, and a menu was opened on something of the world that is gone); each feature forgets what
    //    belonged to the session. The console forgets the session. (The drags under way ended as leaving
    //    began, before the dock was saved.)
    features.leave_game();
    connection_failing = false;
    last_ping.reset();
    chat.console = {};
    chat.panel.on_leave_world();
    chat.state.input.clear_and_close();

    // 6. Targets, map animations and creature timers.
    attack_target.reset();
    follow_target.reset();
    scene.ambient = {};
    scene.creature_marks.clear();
    // The next world's light starts at its own level, never faded in from this one's.
    scene.light_fade = {};

    // 7. Default combat modes until the next character's record is read.
    combat_modes = {};
    combat_reconcile = app::world_merge::CombatReconcile::Settled;

    // 8. The map marks and the minimap view of the character that left.
    minimap.marks = {};
    minimap.marks_path.reset();
    minimap.view = {};
}

void ClientApp::leave_game() {
    logout_pending = false;
    switch_target.reset();
    if (net) net->send(net::cmd::Disconnect{});
    in_world = false;
    // Every gesture under way ends first, the session reset's share taken before anything is saved: a panel
    // being dragged is saved where it came from, and nothing carried is dropped into the next session.
    cancel_drags();
    feature<app::dock::DockFeature>().leave_dock();
    feature<app::minimap::MinimapFeature>().hand_off_minimap(true);
    reset_session_state();
    leave_character_interface();
    character.reset();
}

void ClientApp::save_leaving_records() {
    feature<app::dock::DockFeature>().persist_dock_now();
    feature<app::minimap::MinimapFeature>().hand_off_minimap(true);
    save_open_channels();
    save_interface_blob();
}

void app::Core::safe_logout() {
    switch_target.reset();
    logout_to_login = false;
    if (net) net->send(net::cmd::Logout{});
    logout_pending = true;
}

void ClientApp::finish_pending_logout() {
    auto& login = feature<app::login::LoginFeature>();
    auto& charlist = feature<app::charlist::CharListFeature>();
    if (!logout_pending) return;
    logout_pending = false;
    const bool to_login = std::exchange(logout_to_login, false);
    if (dead) {
        switch_target.reset();
        return;
    }
    if (to_login) {
        switch_target.reset();
        leave_game();
        login.form.error.reset();
        set_screen(Screen::Login);
        app::login::forget_unremembered(login.form, login.state.editors);
        login.form.connecting = false;
        charlist.characters.clear();
        charlist.selected = 0;
        charlist.premium_days.reset();
        return;
    }
    auto target = std::exchange(switch_target, std::nullopt);
    if (target && clock.now() - target->at < std::chrono::seconds(5)) {
        leave_game();
        login.form.connecting = false;
        login.form.error.reset();
        set_screen(Screen::CharSelect);
        for (std::size_t i = 0; i < charlist.characters.size(); ++i) {
            if (charlist.characters[i].name != target->name) continue;
            charlist.selected = i;
            play_selected();
            break;
        }
        return;
    }
    back_to_char_list();
}

void ClientApp::logout() {
    auto& login = feature<app::login::LoginFeature>();
    leave_game();
    login.form.connecting = false;
    login.form.error.reset();
    app::login::forget_unremembered(login.form, login.state.editors);
    set_screen(Screen::Login);
}

void ClientApp::back_to_char_list() {
    auto& charlist = feature<app::charlist::CharListFeature>();
    if (charlist.characters.empty()) {
        logout();
        return;
    }
    for (std::size_t i = 0; i < charlist.characters.size(); ++i) {
        if (charlist.characters[i].name == character_name) {
            charlist.selected = i;
            break;
        }
    }
    leave_game();
    feature<app::login::LoginFeature>().form.connecting = false;
    feature<app::login::LoginFeature>().form.error.reset();
    set_screen(Screen::CharSelect);
}

void ClientApp::open_char_window() {
    auto& charlist = feature<app::charlist::CharListFeature>();
    if (charlist.characters.empty()) {
        logout();
        return;
    }
    if (dead) {
        leave_game();
    } else {
        for (std::size_t i = 0; i < charlist.characters.size(); ++i) {
            if (charlist.characters[i].name == character_name) {
                charlist.selected = i;
                break;
            }
        }
    }
    set_screen(Screen::CharSelect);
}

void ClientApp::cancel_reconnect() {
    spdlog::info("net: reconnect cancelled by the player");
    if (net) {
        net->send(net::cmd::ForgetReconnect{});
        net->send(net::cmd::Cancel{});
        net->stale_results = true;
    }
    reconnect_attempt.reset();
    leave_game();
    feature<app::login::LoginFeature>().form.connecting = false;
    set_screen(feature<app::charlist::CharListFeature>().characters.empty() ? Screen::Login : Screen::CharSelect);
}

}  // namespace vandel
