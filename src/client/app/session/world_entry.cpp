// Entering the game world: the character's identity is adopted and everything that belongs to it is
// loaded in the order app/features.cpp declares (interface, minimap, hotkeys, action bars, dock, map marks,
// records); then the server hears the combat modes and the reconnect setting. A re-entry after a reconnect
// loads nothing again: the features ask the server again for what the old connection had, and the modes are
// sent.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/session/session_steps.hpp"

namespace vandel {

void ClientApp::on_entered_world(std::uint32_t id, bool reports_bugs, bool is_gm) {
    // 1-3. The session goes into the game.
    spdlog::info("net: entered world player_id={} can_report_bugs={} is_gm={}", id, reports_bugs, is_gm);
    player_id = id;
    in_world = true;
    milestones.reset();
    features.login_settled(std::nullopt);
    const bool reconnected = std::exchange(reconnect_attempt, std::nullopt).has_value();
    connection_failing = false;
    dead = false;
    set_screen(Screen::InGame);
    can_report_bugs = reports_bugs;
    last_ping.reset();
    attack_target.reset();
    follow_target.reset();

    // 4-13. A first entry adopts the character and loads its files; a re-entry keeps what it has.
    if (auto entered = std::exchange(pending_identity, std::nullopt)) {
        character = std::move(*entered);
        world_entry_steps.run();
    }

    // 14. After a reconnect what the old connection had asked for is asked for again, quietly.
    if (reconnected) features.rejoined_world();

    // 15. The combat record decides what the first world update does; the server hears the modes.
    combat_reconcile = char_blob_load("combat_modes") ? app::world_merge::CombatReconcile::RecordLoaded
                                                      : app::world_merge::CombatReconcile::RecordMissing;
    save_combat_modes();
    if (net) {
        net->send(net::cmd::FightModes{combat_modes.fight, combat_modes.chase, combat_modes.secure});
        net->send(net::cmd::SetAutoReconnect{settings.auto_reconnect});
    }
}

void app::session::load_combat_modes(ClientApp& app) {
    const auto modes = app.char_blob_load("combat_modes");
    kemu::base::Decoded lines;
    app.combat_modes = modes ? world_merge::parse_combat_modes(*modes, &lines) : world_merge::CombatModes{};
    // Its writer writes all three lines: an empty record was cut before the first.
    if (modes) app.char_blob_decoded("combat_modes", *modes, lines, {.empty_valid = false});
}

void app::session::remember_character(ClientApp& app) { app.character_name = app.character->character; }

}  // namespace vandel
