/*
 * Holds the client's colour table and converts its 8-bit entries to the colours used for drawing.
 * The table is a compile-time constant, so the reference from client_theme stays valid for the
 * whole run; panel_style converts its six tokens anew on each call.
 */
#include "ui/tokens.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::ui::tokens {
namespace {

// hex holds red in its high byte and blue in its low one, the reverse of from_word. Each cast
// keeps the low 8 bits, so 0x2C2C30 gives 44, 44, 48.
constexpr Srgb8 rgb(std::uint32_t hex, std::uint8_t alpha) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex),
            alpha};
}

// An entry's position is its token number, so inserting or removing one renumbers all that follow.
// A list that is too short still compiles and leaves the last tokens at zero, alpha included.
constexpr Theme CLIENT_THEME{{{
    /*   0-7 */ rgb(0x0E0E11, 255), rgb(0x2C2C30, 255), rgb(0x040405, 255), rgb(0x101013, 255), rgb(0x161619, 255), rgb(0x040406, 255), rgb(0x3C372E, 255), rgb(0x17151B, 255),
    /*  8-15 */ rgb(0x241E28, 255), rgb(0x4A444E, 255), rgb(0x000000, 153), rgb(0x08070A, 89), rgb(0x000000, 170), rgb(0x000000, 235), rgb(0x0E0E11, 217), rgb(0x040405, 255),
    /* 16-23 */ rgb(0x0A0A0C, 255), rgb(0xFFFF00, 255), rgb(0x5FF7F7, 255), rgb(0x9F9DFD, 255), rgb(0x66CC66, 255), rgb(0xE46464, 255), rgb(0xF4F4F4, 255), rgb(0xFE6500, 255),
    /* 24-31 */ rgb(0xF55E5E, 255), rgb(0xFF3030, 255), rgb(0xFF9900, 255), rgb(0xCC33FF, 255), rgb(0x00FF00, 255), rgb(0x99FFFF, 255), rgb(0xFFFF00, 255), rgb(0x990000, 255),
    /* 32-39 */ rgb(0x00FFFF, 255), rgb(0x0000FF, 255), rgb(0x999999, 255), rgb(0xFFFFFF, 255), rgb(0x00BC00, 255), rgb(0x50A150, 255), rgb(0xA1A100, 255), rgb(0xBF0A0A, 255),
    /* 40-47 */ rgb(0x910F0F, 255), rgb(0x850C0C, 255), rgb(0x000000, 255), rgb(0xD24B3C, 255), rgb(0xE3B23C, 255), rgb(0x4F7FE8, 255), rgb(0x46B45A, 255), rgb(0x2FB3A3, 255),
    /* 48-55 */ rgb(0x8F5FD8, 255), rgb(0xC64F9E, 255), rgb(0x9CBF34, 255), rgb(0x000000, 255), rgb(0x2A2A2E, 255), rgb(0x60606A, 255), rgb(0xE2C77F, 255), rgb(0x1F1F24, 255),
    /* 56-63 */ rgb(0xC8C6C0, 255), rgb(0x000000, 255), rgb(0xC02A2A, 255), rgb(0x305CB8, 255), rgb(0x4CA040, 255), rgb(0x66CC66, 255), rgb(0xC83C3C, 255), rgb(0xE46464, 255),
    /* 64-71 */ rgb(0xD9A520, 255), rgb(0x7AA2E0, 255), rgb(0x9A6630, 255), rgb(0x000000, 140), rgb(0x0A0A0C, 255), rgb(0x2C2C30, 255), rgb(0xFFFFFF, 26), rgb(0x000000, 64),
    /* 72-79 */ rgb(0x1A1A1E, 255), rgb(0x232328, 255), rgb(0x261A1C, 255), rgb(0x141417, 255), rgb(0xB32438, 255), rgb(0xC22B40, 255), rgb(0xC94A5B, 255), rgb(0x0E0D10, 255),
    /* 80-87 */ rgb(0x3B343F, 255), rgb(0xC22B40, 255), rgb(0x08080A, 255), rgb(0x3E3E3E, 255), rgb(0x272727, 255), rgb(0x636363, 255), rgb(0x5865F2, 255), rgb(0x4752C4, 255),
    /* 88-95 */ rgb(0xBCB8AC, 255), rgb(0xCCC6B6, 255), rgb(0x827E76, 255), rgb(0x8C8C90, 255), rgb(0xF4F4F4, 255), rgb(0x7E7886, 255), rgb(0xCFC9BF, 255), rgb(0xF5EDDE, 255),
    /*    96 */ rgb(0xFFFFFF, 255),
}}};

}  // namespace

Srgb8 Srgb8::with_alpha(float alpha) const {
    // NaN is caught first because std::max(NaN, 0.0f) returns the NaN, and converting that to an
    // integer is undefined.
    const float clamped = std::isnan(alpha) ? 0.0f : std::min(std::max(alpha, 0.0f), 1.0f);
    // Adding 0.5 before the floor rounds to nearest: alpha 0.5 gives 127.5 + 0.5 = 128.
    const float scaled = std::floor(clamped * 255.0f + 0.5f);
    Srgb8 out = *this;
    out.a = static_cast<std::uint8_t>(std::min(std::max(scaled, 0.0f), 255.0f));
    return out;
}

graphics::Color Srgb8::to_color() const { return graphics::Color::from_srgb8(r, g, b, static_cast<float>(a) / 255.0f); }

PanelStyle Theme::panel_style() const {
    // The values fill PanelStyle by position, so this order must match its fields; a swap would
    // still compile.
    return {tokens[0].to_color(), tokens[1].to_color(), tokens[2].to_color(),
            tokens[88].to_color(), tokens[52].to_color(), tokens[91].to_color()};
}

const Theme& client_theme() { return CLIENT_THEME; }

}  // namespace kemu::ui::tokens
