// The outfit palette and the tinting of outfit sprites through their colour masks. The palette is
// defined to the last bit of single-precision arithmetic (the build forbids fused multiply-add).

#include <algorithm>
#include <cmath>

#include "dat/spr.hpp"

namespace kemu::dat::spr {

namespace {

// 133 is 7 rows of 19 columns, so the highest index, 132, falls in row 6, the last entry of
// `row_shades`. These sizes must change together.
constexpr int palette_size = 133;
constexpr int palette_columns = 19;

// The fraction is cut off, not rounded: 0.75 becomes 191.25 and then 191. Clamping first keeps the
// cast within a byte.
std::uint8_t channel(float x) { return static_cast<std::uint8_t>(std::trunc(std::clamp(x * 255.0f, 0.0f, 255.0f))); }

struct RowShade {
    float v;
    float s;
};

// Value and saturation of the seven palette rows; 0.667f is meant, not 2/3.
constexpr std::array<RowShade, 7> row_shades{{
    {1.0f, 0.25f},
    {0.75f, 0.25f},
    {0.75f, 0.5f},
    {0.75f, 0.667f},
    {1.0f, 1.0f},
    {0.75f, 1.0f},
    {0.5f, 1.0f},
}};

}  // namespace

std::array<std::uint8_t, 3> outfit_color(std::uint8_t index_in) {
    const int index = index_in >= palette_size ? 0 : index_in;
    const int row = index / palette_columns;
    const int column = index % palette_columns;

    if (column == 0) {
        // Column 0 holds the greys, one step of 1/7 darker per row: index 19 gives 1 - 1/7, which
        // becomes 218. Regrouping the divisions could change the last bit.
        const float c = static_cast<float>(index) / -19.0f / 7.0f + 1.0f;
        const std::uint8_t g = channel(c);
        return {g, g, g};
    }

    // Columns 1 to 18 spread the hue over 1/18 to 1. Column 9 gives exactly 0.5, so it takes the
    // fourth branch, where fall(3) is v and green equals blue.
    const float h = static_cast<float>(column) / 18.0f;
    const auto [v, s] = row_shades[static_cast<std::size_t>(row)];
    const float p = (1.0f - s) * v;
    const float d = v - p;
    // While 6h runs from k to k + 1, `rise` climbs from p to v and `fall` drops from v to p, so
    // neighbouring branches meet.
    const auto rise = [&](int k) { return p + (6.0f * h - static_cast<float>(k)) * d; };
    const auto fall = [&](int k) { return v - (6.0f * h - static_cast<float>(k)) * d; };

    float r, g, b;
    if (h < 1.0f / 6.0f) {
        r = v, g = h * (6.0f * d) + p, b = p;
    } else if (h < 1.0f / 3.0f) {
        r = fall(1), g = v, b = p;
    } else if (h < 0.5f) {
        r = p, g = v, b = rise(2);
    } else if (h < 2.0f / 3.0f) {
        r = p, g = fall(3), b = v;
    } else if (h < 5.0f / 6.0f) {
        r = rise(4), g = p, b = v;
    } else {
        r = v, g = p, b = fall(5);
    }
    return {channel(r), channel(g), channel(b)};
}

SpritePixels colorize_outfit(const SpritePixels& base, const SpritePixels& mask, std::uint8_t head,
                             std::uint8_t body, std::uint8_t legs, std::uint8_t feet) {
    constexpr int threshold = 230;
    const std::array<std::array<std::uint8_t, 3>, 4> colors{outfit_color(head), outfit_color(body),
                                                            outfit_color(legs), outfit_color(feet)};
    // Starting from a copy keeps the alpha bytes, and the colours of pixels that no mask part
    // claims.
    SpritePixels out = base;
    for (std::size_t px = 0; px < sprite_bytes; px += 4) {
        const bool r = mask[px] >= threshold;
        const bool g = mask[px + 1] >= threshold;
        const bool b = mask[px + 2] >= threshold;
        int part;
        // Red with green must be tested before either alone, or head pixels would be tinted as
        // body.
        if (r && g) {
            part = 0;  // yellow: head
        } else if (r) {
            part = 1;  // red: body
        } else if (g) {
            part = 2;  // green: legs
        } else if (b) {
            part = 3;  // blue: feet
        } else {
            continue;
        }
        const auto& c = colors[static_cast<std::size_t>(part)];
        // The product is computed as int, so it cannot overflow a byte: 200 tinted by 127 gives
        // 25400 / 255 = 99.
        for (std::size_t ch = 0; ch < 3; ++ch) out[px + ch] = static_cast<std::uint8_t>(base[px + ch] * c[ch] / 255);
    }
    return out;
}

}  // namespace kemu::dat::spr
