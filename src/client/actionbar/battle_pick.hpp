#pragma once
// Which monster a battle cell attacks next.

#include <cstdint>
#include <optional>
#include <span>

#include "client/actionbar/action_bar.hpp"

namespace vandel::actionbar {

// The monster Next or Prev attacks among `monsters` (battle-list order); none when the list is empty or
// the pick is the monster already attacked. Stop is not a pick.
std::optional<std::uint32_t> battle_pick(std::span<const std::uint32_t> monsters, std::optional<std::uint32_t> target,
                                         BattleAction action);

}  // namespace vandel::actionbar
