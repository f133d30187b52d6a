// The combat modes as the player changes them: the equipment panel's buttons, the two shortcuts, the Stop
// action and the chase that holding Space starts. Every change is saved and told to the server; offline
// nothing changes and the player is told nothing was sent. UI thread only.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel::app::panels {

namespace {

constexpr auto space_hold = std::chrono::milliseconds(700);

// Saves the modes and sends them; the caller has checked the connection.
void tell_modes(Core& core) {
    core.save_combat_modes();
    core.send_game_command(net::cmd::FightModes{core.combat_modes.fight, core.combat_modes.chase, core.combat_modes.secure});
}

// Starting to chase a target drops the walk in progress: the server walks the player from here.
void start_chase(Core& core) {
    core.combat_modes.chase = 1;
    if (core.attack_target) core.feature<walk::WalkFeature>().state.reset_autowalk();
}

}  // namespace

void PanelsFeature::press_combat_button(std::uint64_t index) {
    if (index > 4) return;
    if (!core.net) return core.show_walk_failure(app::not_sent_text);
    auto& combat_modes = core.combat_modes;
    if (index <= 2) {
        combat_modes.fight = static_cast<std::uint8_t>(index + 1);
    } else if (index == 3) {
        if (combat_modes.chase == 0) {
            start_chase(core);
        } else {
            combat_modes.chase = 0;
        }
    } else {
        combat_modes.secure = combat_modes.secure == 0 ? 1 : 0;
    }
    tell_modes(core);
}

void PanelsFeature::cycle_fight_mode() {
    if (!core.net) return core.show_walk_failure(app::not_sent_text);
    auto& combat_modes = core.combat_modes;
    // Any value out of range (0 included) cycles to 1.
    combat_modes.fight = combat_modes.fight < 3 && combat_modes.fight > 0 ? static_cast<std::uint8_t>(combat_modes.fight + 1) : 1;
    tell_modes(core);
}

void PanelsFeature::toggle_chase_mode() {
    if (!core.net) return core.show_walk_failure(app::not_sent_text);
    core.combat_modes.chase = core.combat_modes.chase == 0 ? 1 : 0;
    tell_modes(core);
}

void PanelsFeature::stop_actions() {
    // Offline the targets stay: nothing tells the server to stop.
    if (!core.net) return core.show_walk_failure(app::not_sent_text);
    core.attack_target.reset();
    core.follow_target.reset();
    core.scene.predicted_step.reset();
    core.feature<walk::WalkFeature>().state.reset_autowalk();
    core.send_game_command(net::cmd::Attack{0});
    core.send_game_command(net::cmd::Follow{0});
    core.send_game_command(net::cmd::Stop{});
}

bool PanelsFeature::stop_key(const kemu::input::Action& action) {
    if (!std::holds_alternative<kemu::input::action::Stop>(action)) return false;
    stop_actions();
    return true;
}

void PanelsFeature::poll_space_chase(kemu::base::SteadyTime now) {
    auto& routing = core.routing;
    if (!routing.space_press_at) return;
    // Held keys act only while no modal window is open: the hold waits behind one, and Space still held starts
    // the chase once it closed.
    if (core.modal_open()) return;
    const bool holding = core.in_world && !core.feature<chat::ChatFeature>().console.chat_on &&
                         core.held_keys.contains(kemu::platform::Key::Space);
    if (holding && now - *routing.space_press_at < space_hold) return;
    routing.space_press_at.reset();
    if (!holding || !core.attack_target || core.combat_modes.chase != 0 || !core.net) return;
    start_chase(core);
    tell_modes(core);
}

}  // namespace vandel::app::panels
