/*
 * Turns sRGB bytes and palette indexes into linear-light colours: an index becomes three channel
 * bytes through the colour cube, and the bytes become floats through one shared table.
 */
#include "graphics/color.hpp"

#include <cmath>

namespace kemu::graphics {

const std::array<float, 256>& srgb_to_linear_table() {
    // A function-local static: the language's once-only guard makes concurrent first uses wait.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<std::size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

std::array<std::uint8_t, 3> cube_channels(std::uint8_t index) {
    // The last cube index, 215, gives level 5 three times, and 51 * 5 = 255 still fits the byte.
    if (index >= 216) return {0, 0, 0};
    const auto level = [](int l) { return static_cast<std::uint8_t>(51 * l); };
    // Index 123 is 3 * 36 + 2 * 6 + 3, giving (153, 102, 153).
    return {level(index / 36), level((index / 6) % 6), level(index % 6)};
}

Color Color::from_srgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
    const auto& t = srgb_to_linear_table();
    return {t[r], t[g], t[b], alpha};
}

Color Color::from_text8(std::uint8_t index, float alpha) {
    const auto c = cube_channels(index);
    return from_srgb8(c[0], c[1], c[2], alpha);
}

Color Color::from_minimap8(std::uint8_t index) {
    // The cube would turn index 0 into opaque black, so it is caught first.
    if (index == 0 || index >= 216) return {0, 0, 0, 0};
    const auto c = cube_channels(index);
    return from_srgb8(c[0], c[1], c[2], 1.0f);
}

}  // namespace kemu::graphics
