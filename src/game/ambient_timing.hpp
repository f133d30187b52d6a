#pragma once
// How long scene events stay: a speech bubble, a magic effect, and which sprite pattern an effect shows.
// Pure functions; the ambient animator and the chat decoder call them on their own threads. (The scene
// events themselves are in game/ambient.hpp.)

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "dat/things.hpp"
#include "game/world.hpp"

namespace kemu::game::ambient {

// 60 ms per character (not byte), at least 3000 ms; twice as long for speak types 3 and 16.
std::uint32_t talk_duration_ms(std::string_view text, std::uint8_t speak_type);

// 75 ms per animation phase (at least one), 300 ms per phase for effect 33.
std::uint32_t effect_duration_ms(const dat::ThingType& type, std::uint8_t effect_id);

// Pattern x and y by the effect's square, so that neighbouring squares vary.
std::pair<std::size_t, std::size_t> effect_pattern(world::Position position, const dat::ThingType& type);

}  // namespace kemu::game::ambient
