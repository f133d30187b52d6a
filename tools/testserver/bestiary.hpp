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
    // The kills the character starts with: the rat four short of its first stage's five, the chicken past its
    // last stage's 25 (its bestiary entry complete).
    static constexpr std::uint16_t chicken = 13;
    std::map<std::uint16_t, std::uint32_t> kills{{rat, 4}, {2, 12}, {7, 30}, {chicken, 30}};

    // The answers to a bestiary or creature request (the list from `lists`, then the progress), or none when
    // the message is not one of those.
    std::optional<std::vector<Bytes>> answer(const Bytes& message, CyclopediaDesk& lists);
    // One more kill of the creature, and its news.
    Bytes killed(std::uint16_t creature);
};

}  // namespace kemu::testserver
