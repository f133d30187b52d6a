/*
 * Steps from the current target to its neighbour in the list, wrapping at both ends; without a
 * listed target, Next starts at the front and Prev at the back.
 */
#include "client/actionbar/battle_pick.hpp"

#include <algorithm>

namespace vandel::actionbar {

std::optional<std::uint32_t> battle_pick(std::span<const std::uint32_t> monsters, std::optional<std::uint32_t> target,
                                         BattleAction action) {
    const std::size_t n = monsters.size();
    if (n == 0 || action == BattleAction::Stop) return std::nullopt;
    const auto at = target ? std::ranges::find(monsters, *target) : monsters.end();
    std::size_t pick = 0;
    if (at != monsters.end()) {
        const auto i = static_cast<std::size_t>(at - monsters.begin());
        // Adding n first keeps the unsigned index from dropping below zero: Prev from 0 of 3 gives
        // (0 + 3 - 1) % 3 = 2.
        pick = action == BattleAction::Next ? (i + 1) % n : (i + n - 1) % n;
    } else {
        pick = action == BattleAction::Next ? 0 : n - 1;
    }
    if (monsters[pick] == target) return std::nullopt;
    return monsters[pick];
}

}  // namespace vandel::actionbar
