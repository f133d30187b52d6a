#pragma once
// The small world's bestiary: the character's kill counts (the rat's and the bat's grow when they die), the
// progress news that follows the bestiary list, and a creature's detail carrying what its stage reveals. Runs on
// the server's thread.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "testserver/script.hpp"

namespace kemu::testserver {

class CyclopediaDesk;

class BestiaryDesk {
public:
    // Creature ids of the bestiary list.
    static constexpr std::uint16_t rat = 1, bat = 6;
    // The kills the character starts with: the rat four short of its first stage's five; the spider and the
    // wolf at stage 2 (a minor charm may be placed on them), the skeleton and the orc at stage 3 (any charm);
    // the chicken past its last stage's 25 (its bestiary entry complete).
    static constexpr std::uint16_t chicken = 13;
    std::map<std::uint16_t, std::uint32_t> kills{{rat, 4}, {2, 120}, {3, 12}, {4, 260}, {7, 300}, {8, 20}, {chicken, 30}};

    // The answers to a bestiary or creature request (the list from `lists`, then the progress with the
    // character's available charm points), or none when the message is not one of those.
    std::optional<std::vector<Bytes>> answer(const Bytes& message, CyclopediaDesk& lists, std::uint32_t charm_points);
    // The stage the character's kills of a creature reach (0 to 3).
    std::uint8_t stage(std::uint16_t creature) const;
    // One more kill of the creature, and its news.
    Bytes killed(std::uint16_t creature);
};

}  // namespace kemu::testserver
