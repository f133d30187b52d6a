/*
 * Chooses the sprite that shows an item's count, fluid or animation phase. Fluids and splashes are
 * tried first, then stackables, then the plain phase, and a choice whose index lies past the
 * sprite list falls through to the next. The last resort is the first sprite, so only a type
 * without sprites gives none.
 */
#include "client/outfit/stack_sprite.hpp"

#include <algorithm>
#include <array>

#include "client/frame/walk_animator.hpp"
#include "dat/things.hpp"

namespace vandel::outfit {

namespace {

namespace flag = kemu::dat::flag;

// A stack count's pattern column and row: 1, 2, 3, 4, 5-9, 10-24, 25-49, 50 and more.
std::pair<std::uint32_t, std::uint32_t> stack_pattern(std::uint8_t n) {
    if (n <= 1) return {0, 0};
    if (n <= 4) return {n - 1u, 0};
    if (n < 10) return {0, 1};
    if (n < 25) return {1, 1};
    if (n < 50) return {2, 1};
    return {3, 1};
}

}  // namespace

// Subtypes count from 1, so 6 reads table[5] and gives 4; 0 and anything above 17 give 0.
std::uint8_t fluid_pattern(std::uint8_t subtype) {
    static constexpr std::array<std::uint8_t, 17> table{1, 7, 3, 3, 2, 4, 3, 5, 6, 7, 2, 5, 3, 5, 6, 3, 3};
    return subtype == 0 || subtype > table.size() ? 0 : table[subtype - 1];
}

std::optional<std::uint16_t> stack_sprite_id_at(const kemu::dat::ThingType& type, std::uint8_t n,
                                                std::uint64_t clock_ms) {
    const std::uint64_t w = type.width, h = type.height, layers = type.layers;
    const std::uint64_t px = type.pattern_x, py = type.pattern_y, pz = type.pattern_z, phases = type.phases;
    // A zero dimension would divide by zero in the remainders below and wrap `px - 1`.
    const bool dimensioned = w && h && layers && px && py && pz && phases;
    // Each phase lasts 500 ms: with 3 phases, 1200 ms falls in phase 2.
    const std::uint64_t phase = phases >= 2 ? (clock_ms / 500) % phases : 0;
    const auto at = [&](std::uint64_t x, std::uint64_t y) -> std::optional<std::uint16_t> {
        // With one sprite per cell, px 4, py 2 and pz 1, phase 1 at column 2, row 1 is (2 + 1) * 4
        // + 2 = 14.
        const std::uint64_t index = w * h * layers * ((pz * py * phase + y) * px + x);
        if (index < type.sprites.size()) return type.sprites[index];
        return std::nullopt;
    };
    if (dimensioned && (type.has_flag(flag::fluid_container) || type.has_flag(flag::splash))) {
        const std::uint64_t a = fluid_pattern(n);
        std::uint64_t y = a / 4;
        // The pattern is at most 7, so y is 0 or 1 and one subtraction brings it in range.
        if (y >= py) y -= py;
        if (const auto id = at((a % 4) % px, y)) return id;
    }
    if (dimensioned && type.has_flag(flag::stackable)) {
        const auto [x, y] = stack_pattern(n);
        // Types with fewer patterns use their last column or row: with px 2, a count of 3 takes
        // column 1.
        if (const auto id = at(std::min<std::uint64_t>(x, px - 1), std::min<std::uint64_t>(y, py - 1))) return id;
    }
    if (dimensioned) {
        const std::uint64_t index = phase * w * h * layers * px * py * pz;
        if (index < type.sprites.size()) return type.sprites[index];
    }
    if (type.sprites.empty()) return std::nullopt;
    return type.sprites.front();
}

std::optional<std::uint16_t> stack_sprite_id(const kemu::dat::ThingType& type, std::uint8_t n) {
    return stack_sprite_id_at(type, n, frame::item_cell_clock_ms());
}

}  // namespace vandel::outfit
