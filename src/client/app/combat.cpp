/*
 * Stores the player's combat modes as one text record per character; a failed save is logged and
 * goes no further.
 */
#include "client/app/combat.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel::app {

std::string encode_combat_modes(const CombatModes& modes) {
    // fmt prints a std::uint8_t as a number, so fight 1 becomes "fight=1".
    return fmt::format("fight={}\nchase={}\nsecure={}\n", modes.fight, modes.chase, modes.secure);
}

}  // namespace vandel::app

namespace vandel {

void ClientApp::save_combat_modes() {
    if (auto saved = char_blob_save("combat_modes", app::encode_combat_modes(combat_modes)); !saved) {
        spdlog::warn("combat modes: saving failed error={}", saved.error().message());
    }
}

}  // namespace vandel
