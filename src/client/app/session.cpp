// The screens and the session's life on the UI thread: switching screens, entering the world, leaving it
// and finishing a logout the server accepted.

#include <spdlog/spdlog.h>

#include "client/app/char_select.hpp"
#include "client/app/client_app.hpp"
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

void ClientApp::set_screen(Screen to, std::source_location at) {
    if (to == screen) return;
    spdlog::info("screen from={} to={} at={}:{}:{}", to_string(screen), to_string(to), at.file_name(), at.line(),
                 at.column());
    // A key held across the switch would otherwise keep acting on a screen that never saw it pressed.
    held_keys.clear();
    mapper.forget_held_keys();
    screen = to;
}

void ClientApp::reset_session_state() {
    // Each feature returns its own per-session state to its start as it arrives; today the session holds
    // only these.
    game.reset();
    // The server that asked these questions is gone with the session.
    modal_dialog.reset();
    dialogs = {};
    scene.game.reset();
    scene.predicted_step.reset();
    scene.creature_hits.clear();
    scene.foot_clocks.clear();
    scene.creature_marks.clear();
    scene.hover_mark.reset();
    map_marks = {};
    map_marks_path.reset();
    minimap_view = {};
    walk = {};
    pending_crosshair = {};
    attack_target.reset();
    follow_target.reset();
    dead = false;
    connection_failing = false;
    last_ping.reset();
}

void ClientApp::on_entered_world(std::uint32_t id, bool reports_bugs, bool is_gm) {
    spdlog::info("net: entered world player_id={} can_report_bugs={} is_gm={}", id, reports_bugs, is_gm);
    player_id = id;
    in_world = true;
    login.connecting = false;
    login.error.reset();
    reconnect_attempt.reset();
    connection_failing = false;
    dead = false;
    set_screen(Screen::InGame);
    can_report_bugs = reports_bugs;
    last_ping.reset();

    // A re-entry after a reconnect keeps the identity it has.
    auto entered = std::exchange(pending_identity, std::nullopt);
    if (!entered) return;
    character = std::move(*entered);
    enter_character_interface();
    character_name = character->character;
    load_map_marks();
}

void ClientApp::leave_game() {
    logout_pending = false;
    switch_target.reset();
    if (net) net->send(net::cmd::Disconnect{});
    in_world = false;
    hand_off_minimap(true);
    reset_session_state();
    leave_character_interface();
    character.reset();
}

void ClientApp::finish_pending_logout() {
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
        login.error.reset();
        set_screen(Screen::Login);
        app::login::forget_unremembered(login);
        login.connecting = false;
        characters.clear();
        selected_char = 0;
        premium_days.reset();
        return;
    }
    auto target = std::exchange(switch_target, std::nullopt);
    if (target && clock.now() - target->at < std::chrono::seconds(5)) {
        leave_game();
        login.connecting = false;
        login.error.reset();
        set_screen(Screen::CharSelect);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (characters[i].name != target->name) continue;
            selected_char = i;
            play_selected();
            break;
        }
        return;
    }
    back_to_char_list();
}

void ClientApp::logout() {
    leave_game();
    login.connecting = false;
    login.error.reset();
    app::login::forget_unremembered(login);
    set_screen(Screen::Login);
}

void ClientApp::back_to_char_list() {
    if (characters.empty()) {
        logout();
        return;
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i].name == character_name) {
            selected_char = i;
            break;
        }
    }
    leave_game();
    login.connecting = false;
    login.error.reset();
    set_screen(Screen::CharSelect);
}

void ClientApp::safe_logout() {
    switch_target.reset();
    logout_to_login = false;
    if (net) net->send(net::cmd::Logout{});
    logout_pending = true;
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
    login.connecting = false;
    set_screen(characters.empty() ? Screen::Login : Screen::CharSelect);
}

void ClientApp::on_world(std::unique_ptr<kemu::game::GameState> snapshot) {
    const auto now = batch_time.value_or(clock.now());
    // The animators take the snapshot's news first: the walks of the creatures that moved, then the
    // effects, missiles, texts and talk.
    if (snapshot->world && things) {
        scene.walk.on_snapshot(*snapshot->world, *snapshot, *things, now, scene.predicted_step.has_value());
        scene.ambient.ingest(snapshot->ambient_events, *things, now);
        if (kemu::game::minimap::absorb_map(minimap, *snapshot->world, *things)) minimap_changed = true;
    }
    for (const auto& timer : snapshot->creature_timers) {
        if (timer.milliseconds == 0) {
            scene.creature_marks.erase(timer.creature_id);
        } else {
            scene.creature_marks[timer.creature_id] = {now, timer.milliseconds, timer.flag};
        }
    }
    // The client's walking is reconciled with where the server put the player.
    const std::shared_ptr<const kemu::game::GameState> previous = std::move(scene.game);
    game = std::move(snapshot);
    scene.game = game;
    reconcile_walk(previous.get(), *scene.game, now);
}

}  // namespace vandel
