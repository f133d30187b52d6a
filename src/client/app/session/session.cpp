// The screens and the session's life on the UI thread: switching screens, leaving the world with the session
// reset, and asking the server to log out. Where the player lands after leaving (the login form, the character
// list, another character) is the login screens' (app/login, app/charlist); the steps of leaving and of the
// reset that belong to a feature are declared with the features (app/features.cpp).

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/session/session_steps.hpp"
#include "game/game_state.hpp"

namespace vandel::app::session {

std::string_view to_string(Screen screen) {
    switch (screen) {
        case Screen::Login: return "Login";
        case Screen::CharSelect: return "CharSelect";
        case Screen::InGame: return "InGame";
    }
    return "Login";
}

}  // namespace vandel::app::session

namespace vandel::app {

void Core::set_screen(Screen to, std::source_location at) {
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

void Core::reset_session_state() { session_reset_steps.run(); }

void Core::leave_game() {
    logout_pending = false;
    switch_target.reset();
    if (net) net->send(net::cmd::Disconnect{});
    in_world = false;
    leaving_steps.run();
}

void Core::save_leaving_records() { leaving_save_steps.run(); }

void Core::safe_logout() {
    switch_target.reset();
    logout_to_login = false;
    if (net) net->send(net::cmd::Logout{});
    logout_pending = true;
}

}  // namespace vandel::app

namespace vandel::app::session {

void drop_game_copy(ClientApp& app) {
    app.game.reset();
    app.scene.predicted_step.reset();
    app.scene.creature_hits.clear();
    app.scene.foot_clocks.clear();
    app.scene.hover_mark.reset();
}

void clear_view_texts(ClientApp& app) {
    app.scene.ambient.clear_texts();
    app.screen_messages.clear_all();
}

void forget_connection_state(ClientApp& app) {
    app.connection_failing = false;
    app.last_ping.reset();
}

void forget_targets_and_animations(ClientApp& app) {
    app.attack_target.reset();
    app.follow_target.reset();
    app.scene.ambient = {};
    app.scene.creature_marks.clear();
    // The next world's light starts at its own level, never faded in from this one's.
    app.scene.light_fade = {};
}

void default_combat_modes(ClientApp& app) {
    app.combat_modes = {};
    app.combat_reconcile = world_merge::CombatReconcile::Settled;
}

}  // namespace vandel::app::session
