/*
 * Maps skull and shield codes to fixed colours without keeping state; creature_ring_color builds
 * on skull_glyph, so a changed skull colour changes the ring too.
 */
#include "client/app/render/overhead_colours.hpp"

namespace vandel::app::render {

using kemu::ui::tokens::Srgb8;

std::optional<SkullGlyph> skull_glyph(std::uint8_t skull) {
    switch (skull) {
    case 1: return SkullGlyph{"S", {230, 200, 46, 255}};
    case 2: return SkullGlyph{"S", {60, 176, 64, 255}};
    case 3: return SkullGlyph{"S", {232, 232, 232, 255}};
    case 4: return SkullGlyph{"S", {194, 43, 43, 255}};
    case 5: return SkullGlyph{"S", {32, 32, 32, 255}};
    default: return std::nullopt;
    }
}

std::optional<Srgb8> creature_ring_color(std::uint32_t id, std::uint8_t skull, std::uint8_t shield) {
    const auto glyph = skull_glyph(skull);
    if (id >= 0x40000000u) {
        if (glyph) return glyph->colour;
        return std::nullopt;
    }
    // A player with skull 2 falls through to the shield test: with shield 3 the ring is green,
    // with shield 0 absent.
    if (glyph && skull != 2) return glyph->colour;
    if (shield >= 3 && shield <= 10) return Srgb8{60, 200, 80, 255};
    return std::nullopt;
}

}  // namespace vandel::app::render
