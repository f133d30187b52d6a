/*
 * Works out a position in an item type's flat sprite list from a count or sub-type and a clock
 * value. The fluid or stack rule picks the pattern when the type's flags ask for it, and an index
 * past the end of the list falls through to a plainer choice, down to the first sprite.
 */
#include "client/item_sprite/stack_sprite.hpp"

#include <algorithm>

#include "client/frame/walk_animator.hpp"
#include "dat/things.hpp"
#include "game/view.hpp"

namespace vandel::item_sprite {

namespace flag = kemu::dat::flag;

std::optional<std::uint16_t> stack_sprite_id_at(const kemu::dat::ThingType& type, std::uint8_t n,
                                                std::uint64_t clock_ms) {
    const std::uint64_t w = type.width, h = type.height, layers = type.layers;
    const std::uint64_t px = type.pattern_x, py = type.pattern_y, pz = type.pattern_z, phases = type.phases;
    // A zero dimension would divide by zero in `% px` or wrap `px - 1`, so such a type goes
    // straight to its first sprite.
    const bool dimensioned = w && h && layers && px && py && pz && phases;
    // Each phase lasts 500 ms: with 3 phases, 1700 ms gives 3 % 3 = 0.
    const std::uint64_t phase = phases >= 2 ? (clock_ms / 500) % phases : 0;
    const auto at = [&](std::uint64_t x, std::uint64_t y) -> std::optional<std::uint16_t> {
        // x varies fastest, then y, then the phase: with 1x1 sprites of one layer, px 4, py 2, pz
        // 1, phase 1, y 1 and x 3 give (2 + 1) * 4 + 3 = 15.
        const std::uint64_t index = w * h * layers * ((pz * py * phase + y) * px + x);
        if (index < type.sprites.size()) return type.sprites[index];
        return std::nullopt;
    };
    if (dimensioned && (type.has_flag(flag::fluid_container) || type.has_flag(flag::splash))) {
        const std::uint64_t a = kemu::game::view::fluid_pattern(n);
        std::uint64_t y = a / 4;
        if (y >= py) y -= py;
        if (const auto id = at((a % 4) % px, y)) return id;
    }
    if (dimensioned && type.has_flag(flag::stackable)) {
        const auto [x, y] = kemu::game::view::stack_pattern(n);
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

}  // namespace vandel::item_sprite
