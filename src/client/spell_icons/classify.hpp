#pragma once
// How a spell's icon looks, decided from its name, words, kind and conjuring flag.

#include <cstdint>

#include "client/spell_model/spell.hpp"

namespace vandel::spell_icons {

// Rings around the glyph hint at an area spell, arcs at a line spell.
enum class IconShape : std::uint8_t { Single, Area, Line };

struct IconStyle {
    std::uint8_t palette = 0;  // index into the ten colour families
    std::uint8_t glyph = 0;    // symbol id, 0-19
    IconShape shape = IconShape::Single;
    std::uint8_t pips = 0;  // gold dots for stronger ranks, 0-2
    bool tablet = false;    // conjuring spells sit on a pale tablet
};

IconStyle classify(const spell_model::Spell& spell);

}  // namespace vandel::spell_icons
