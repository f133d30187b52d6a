#pragma once
// Scene events gathered on the network thread and handed to the UI thread once, with the next snapshot.

#include <cstdint>
#include <string>
#include <variant>

#include "game/world.hpp"

namespace kemu::game::ambient {

struct Effect {
    world::Position position;
    std::uint8_t effect_id = 0;  // into the effect table
    bool operator==(const Effect&) const = default;
};

struct Missile {
    world::Position from;
    world::Position to;
    std::uint8_t missile_id = 0;  // into the missile table
    bool operator==(const Missile&) const = default;
};

struct AnimatedText {
    std::string text;
    world::Position position;
    std::uint8_t colour = 0;  // colour index
    bool operator==(const AnimatedText&) const = default;
};

// Speech shown on the map, built by the chat decoder.
struct Talk {
    std::string speaker;
    std::string text;
    world::Position position;
    std::uint8_t speak_type = 0;
    bool operator==(const Talk&) const = default;
};

using AmbientEvent = std::variant<Effect, Missile, AnimatedText, Talk>;

}  // namespace kemu::game::ambient
