// The combat modes as the player changes them: the equipment panel's buttons, the two shortcuts, the Stop
// action and the chase that holding Space starts. Every change is saved and told to the server; offline
// nothing changes and the player is told nothing was sent. UI thread only.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel::app::panels {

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
    if (app.attack_target) app.walk->state.reset_autowalk();
}

}  // namespace

void PanelsFeature::press_combat_button(std::uint64_t index) {
    if (index > 4) return;
    if (!client.net) return client.show_walk_failure(app::walk::not_sent_text);
    auto& combat_modes = client.combat_modes;
    if (index <= 2) {
        combat_modes.fight = static_cast<std::uint8_t>(index + 1);
    } else if (index == 3) {
        if (combat_modes.chase == 0) {
            start_chase(client);
        } else {
            combat_modes.chase = 0;
        }
    } else {
        combat_modes.secure = combat_modes.secure == 0 ? 1 : 0;
    }
    tell_modes(client);
}

void PanelsFeature::cycle_fight_mode() {
    if (!client.net) return client.show_walk_failure(app::walk::not_sent_text);
    auto& combat_modes = client.combat_modes;
    // Any value out of range (0 included) cycles to 1.
    combat_modes.fight = combat_modes.fight < 3 && combat_modes.fight > 0 ? static_cast<std::uint8_t>(combat_modes.fight + 1) : 1;
    tell_modes(client);
}

void PanelsFeature::toggle_chase_mode() {
    if (!client.net) return client.show_walk_failure(app::walk::not_sent_text);
    client.combat_modes.chase = client.combat_modes.chase == 0 ? 1 : 0;
    tell_modes(client);
}

void PanelsFeature::stop_actions() {
    // Offline the targets stay: nothing tells the server to stop.
    if (!client.net) return client.show_walk_failure(app::walk::not_sent_text);
    client.attack_target.reset();
    client.follow_target.reset();
    client.scene.predicted_step.reset();
    client.walk->state.reset_autowalk();
    client.send_game_command(net::cmd::Attack{0});
    client.send_game_command(net::cmd::Follow{0});
    client.send_game_command(net::cmd::Stop{});
}

void PanelsFeature::poll_space_chase(kemu::base::SteadyTime now) {
    auto& routing = client.routing;
    if (!routing.space_press_at) return;
    const bool holding = client.in_world && !client.chat_feature->console.chat_on &&
                         client.held_keys.contains(kemu::platform::Key::Space);
    if (holding && now - *routing.space_press_at < space_hold) return;
    routing.space_press_at.reset();
    if (!holding || !client.attack_target || client.combat_modes.chase != 0 || !client.net) return;
    start_chase(client);
    tell_modes(client);
}

}  // namespace vandel::app::panels
