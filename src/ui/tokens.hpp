#pragma once
// Colours of the interface: the packed 8-bit sRGB colour and the theme, a fixed set of numbered colour
// tokens. Widgets take their colours from tokens by number, never from literals of their own.

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/color.hpp"

namespace kemu::ui::tokens {

// sRGB-encoded channels with straight alpha. As one 32-bit word, red is the low byte and alpha the high one.
struct Srgb8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static constexpr Srgb8 from_word(std::uint32_t word) {
        return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    }

    // The same colour with alpha round(clamp(a, 0, 1) x 255); not-a-number counts as 0.
    Srgb8 with_alpha(float alpha) const;
    // Linear channels through the shared sRGB table, alpha / 255.
    graphics::Color to_color() const;

    friend bool operator==(const Srgb8&, const Srgb8&) = default;
};

inline constexpr std::size_t TOKEN_COUNT = 97;

// The colours the HUD pass draws its panels with, converted from tokens 0, 1, 2, 88, 52 and 91 in that order.
struct PanelStyle {
    graphics::Color fill;         // token 0
    graphics::Color bevel_light;  // token 1
    graphics::Color bevel_dark;   // token 2
    graphics::Color text;         // token 88
    graphics::Color line;         // token 52
    graphics::Color text_dim;     // token 91
};

// Token 10 is the backdrop under modal roots. Window frames fill with token 0 and bevel with 1 and 2 (or fill
// with 7 and bevel with 9 and 8); picture wells fill with 4 (55 highlighted) and inset with 5 and 6.
struct Theme {
    std::array<Srgb8, TOKEN_COUNT> tokens{};

    Srgb8 operator[](std::size_t token) const { return tokens[token]; }
    PanelStyle panel_style() const;
};

// The theme every interface of the client is made with.
const Theme& client_theme();

}  // namespace kemu::ui::tokens
