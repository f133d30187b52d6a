/*
 * Works out display times and sprite patterns for scene events from their text, type and square.
 */
#include "game/ambient_timing.hpp"

#include <algorithm>

namespace kemu::game::ambient {

std::uint32_t talk_duration_ms(std::string_view text, std::uint8_t speak_type) {
    // Texts from the server are valid UTF-8 by now: every byte that is not a continuation starts a character.
    const auto characters = static_cast<std::uint64_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // Fifty characters just reach the minimum; 51 give 3060. Doubling comes afterwards, so the two
    // longer types last at least 6000.
    std::uint64_t ms = std::max<std::uint64_t>(60 * characters, 3000);
    if (speak_type == 3 || speak_type == 16) ms *= 2;
    // The sum is kept in 64 bits and clamped, so a huge text cannot wrap to a short time.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, UINT32_MAX));
}

std::uint32_t effect_duration_ms(const dat::ThingType& type, std::uint8_t effect_id) {
    const std::uint32_t phases = std::max<std::uint32_t>(type.phases, 1);
    return phases * (effect_id == 33 ? 300u : 75u);
}

std::pair<std::size_t, std::size_t> effect_pattern(world::Position position, const dat::ThingType& type) {
    // A pattern count of 0 becomes 1, since the remainder below would otherwise divide by zero.
    const std::size_t px = std::max<std::size_t>(type.pattern_x, 1);
    const std::size_t py = std::max<std::size_t>(type.pattern_y, 1);
    return {position.x % px, position.y % py};
}

}  // namespace kemu::game::ambient
