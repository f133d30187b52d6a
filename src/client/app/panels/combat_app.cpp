// The combat modes as the player changes them: the equipment panel's buttons, the two shortcuts, the Stop
// action and the chase that holding Space starts. Every change is saved and told to the server; offline
// nothing changes and the player is told nothing was sent. UI thread only.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"

namespace vandel {

namespace {

constexpr auto space_hold = std::chrono::milliseconds(700);

// Saves the modes and sends them; the caller has checked the connection.
void tell_modes(ClientApp& app) {
    app.save_combat_modes();
    app.send_game_command(net::cmd::FightModes{app.combat_modes.fight, app.combat_modes.chase, app.combat_modes.secure});
}

// Starting to chase a target drops the walk in progress: the server walks the player from here.
void start_chase(ClientApp& app) {
    app.combat_modes.chase = 1;
    if (app.attack_target) app.walk.reset_autowalk();
}

}  // namespace

void ClientApp::press_combat_button(std::uint64_t index) {
    if (index > 4) return;
    if (!net) return show_walk_failure(app::walk::not_sent_text);
    if (index <= 2) {
        combat_modes.fight = static_cast<std::uint8_t>(index + 1);
    } else if (index == 3) {
        if (combat_modes.chase == 0) {
            start_chase(*this);
        } else {
            combat_modes.chase = 0;
        }
    } else {
        combat_modes.secure = combat_modes.secure == 0 ? 1 : 0;
    }
    tell_modes(*this);
}

void ClientApp::cycle_fight_mode() {
    if (!net) return show_walk_failure(app::walk::not_sent_text);
    // Any value out of range (0 included) cycles to 1.
    combat_modes.fight = combat_modes.fight < 3 && combat_modes.fight > 0 ? static_cast<std::uint8_t>(combat_modes.fight + 1) : 1;
    tell_modes(*this);
}

void ClientApp::toggle_chase_mode() {
    if (!net) return show_walk_failure(app::walk::not_sent_text);
    combat_modes.chase = combat_modes.chase == 0 ? 1 : 0;
    tell_modes(*this);
}

void ClientApp::stop_actions() {
    // Offline the targets stay: nothing tells the server to stop.
    if (!net) return show_walk_failure(app::walk::not_sent_text);
    attack_target.reset();
    follow_target.reset();
    scene.predicted_step.reset();
    walk.reset_autowalk();
    send_game_command(net::cmd::Attack{0});
    send_game_command(net::cmd::Follow{0});
    send_game_command(net::cmd::Stop{});
}

void ClientApp::poll_space_chase(kemu::base::SteadyTime now) {
    if (!routing.space_press_at) return;
    const bool holding = in_world && !chat_feature->console.chat_on && held_keys.contains(kemu::platform::Key::Space);
    if (holding && now - *routing.space_press_at < space_hold) return;
    routing.space_press_at.reset();
    if (!holding || !attack_target || combat_modes.chase != 0 || !net) return;
    start_chase(*this);
    tell_modes(*this);
}

}  // namespace vandel
