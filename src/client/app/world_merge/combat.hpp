#pragma once
// The player's combat modes as the client keeps them: the fight, chase and secure mode bytes the server
// is told with the fight-modes command, and their per-character record "combat_modes".

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.hpp"

namespace vandel::app::world_merge {

struct CombatModes {
    std::uint8_t fight = 2;   // 1-3
    std::uint8_t chase = 0;   // 1: chasing the attack target
    std::uint8_t secure = 1;  // 0 or 1
    bool operator==(const CombatModes&) const = default;
};

// What the first world update after entering does with the server's modes.
enum class CombatReconcile : std::uint8_t {
    RecordLoaded = 0,   // the character's record existed: the client's modes win once
    RecordMissing = 1,  // defaults were in use: the server's modes are taken
    Settled = 2,        // nothing left to reconcile; the server's modes are taken every time
};

// The record's text: "fight={}\nchase={}\nsecure={}\n".
std::string encode_combat_modes(const CombatModes& modes);
// Starts from the defaults; bad lines and values out of their range are skipped one by one, and counted in
// `lines` when given, with each of the three modes the text lacks as missing.
CombatModes parse_combat_modes(std::string_view text, kemu::base::Decoded* lines = nullptr);

}  // namespace vandel::app::world_merge
