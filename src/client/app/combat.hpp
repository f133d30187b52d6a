#pragma once
// The player's combat modes as the client keeps them: the fight, chase and secure mode bytes the server
// is told with the fight-modes command, and their per-character record "combat_modes".

#include <cstdint>
#include <string>

namespace vandel::app {

struct CombatModes {
    std::uint8_t fight = 0;
    std::uint8_t chase = 0;  // 1: chasing the attack target
    std::uint8_t secure = 0;
    bool operator==(const CombatModes&) const = default;
};

// The record's text: "fight={}\nchase={}\nsecure={}\n".
std::string encode_combat_modes(const CombatModes& modes);

}  // namespace vandel::app
