#pragma once
// The two value types of every drawing call: a linear-light colour and a rectangle in frame pixels.
// The 8-bit colours the rest of the client and the server speak are converted on the way in.

#include <array>
#include <cstdint>

namespace kemu::graphics {

// Linear red, green, blue (0..1) and straight, not premultiplied, alpha.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    // 8-bit sRGB channels through the shared table; the alpha passes through.
    static Color from_srgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha);
    // The server's text palette: the 6 x 6 x 6 cube below 216, black from 216.
    static Color from_text8(std::uint8_t index, float alpha);
    // The minimap palette: index 0 and indexes from 216 are fully transparent (not drawn).
    static Color from_minimap8(std::uint8_t index);

    bool operator==(const Color&) const = default;
};

// Pixels: x, y, width, height. Equality is float equality per field, so a NaN field is unequal to everything.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    // Whether the point lies in the rectangle, all four edges included. A rectangle with neither width nor
    // height (an empty one, nothing on screen) holds no point; one with only one of them zero holds its edge.
    bool contains(float px, float py) const {
        if (w <= 0 && h <= 0) return false;
        return x <= px && px <= x + w && y <= py && py <= y + h;
    }

    bool operator==(const Rect&) const = default;
};

// Entry i is the linear value of the sRGB byte i; computed once on first use, from any thread.
const std::array<float, 256>& srgb_to_linear_table();

// The 8-bit channel values (r, g, b) of an index of the 6 x 6 x 6 colour cube; black from 216.
std::array<std::uint8_t, 3> cube_channels(std::uint8_t index);

}  // namespace kemu::graphics
