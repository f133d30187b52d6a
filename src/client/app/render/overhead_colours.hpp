#pragma once
// The colours of the marks shown over and under creatures: a skull's colour with its one-letter badge text,
// and the ring drawn under a marked creature. Shared by the world pass (auras, rings) and the overhead pass.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/tokens.hpp"

namespace vandel::app::render {

struct SkullGlyph {
    std::string_view text;  // "S"
    kemu::ui::tokens::Srgb8 colour;
};

// Skulls 1 to 5 have a colour; other codes none.
std::optional<SkullGlyph> skull_glyph(std::uint8_t skull);

// The ring under a creature: for a player (id below 2^30) its skull's colour unless the skull is 2, else green
// for a party shield (3 to 10), else none; for any other creature its skull's colour or none.
std::optional<kemu::ui::tokens::Srgb8> creature_ring_color(std::uint32_t id, std::uint8_t skull, std::uint8_t shield);

}  // namespace vandel::app::render
