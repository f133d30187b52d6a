/*
 * Tests a screen point against the sprites a creature was drawn with. covers maps the point into
 * each cell that holds it and stops at the first one whose pixel has a non-zero alpha.
 */
#include "client/frame/creature_hit.hpp"

#include <algorithm>

#include "base/numeric.hpp"
#include "dat/spr.hpp"

namespace vandel::frame {

namespace {

bool opaque_at(const kemu::dat::spr::Sprites& sprites, std::uint32_t sprite_id, std::uint32_t column,
               std::uint32_t row) {
    // Narrowing a larger id to 16 bits would look up a different sprite.
    if (sprite_id > 0xFFFF) return false;
    const auto pixels = sprites.sprite(static_cast<std::uint16_t>(sprite_id));
    if (!pixels || !*pixels) return false;
    return (**pixels)[(row * kemu::dat::spr::sprite_side + column) * 4 + 3] != 0;
}

}  // namespace

bool CreatureHit::covers(const kemu::dat::spr::Sprites& sprites, float x, float y) const {
    for (const DrawnCell& cell : cells) {
        const auto& r = cell.rect;
        // Right and bottom edges are excluded, so an empty rectangle holds no point and the
        // divisions below never see a zero size.
        if (!(x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) continue;
        const auto column = std::min(kemu::base::saturating_cast<std::uint32_t>((x - r.x) / r.w * 32.0f), 31u);
        const auto row = std::min(kemu::base::saturating_cast<std::uint32_t>((y - r.y) / r.h * 32.0f), 31u);
        if (opaque_at(sprites, cell.sprite_id, column, row)) return true;
    }
    return false;
}

}  // namespace vandel::frame
