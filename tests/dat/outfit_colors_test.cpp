/*
 * Holds the outfit palette to fixed entries, then checks the dyeing that uses it. For each pixel a
 * mask colour picks head, body, legs or feet, and the palette colour of that part scales the base
 * pixel. Expected dye results therefore depend on the palette entries for 0, 19, 80, 94 and 132,
 * which the first test covers.
 */
#include <gtest/gtest.h>

#include "dat/spr.hpp"

namespace kemu::dat::spr {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

TEST(OutfitColor, PaletteEntries) {
    struct Case {
        std::uint8_t index;
        Rgb rgb;
    };
    // The multiples of 19 up to 114 step from white down through grey. 133 and 255, past the dark
    // red at 132, come out white like 0.
    const Case cases[] = {
        {0, {255, 255, 255}},  {19, {218, 218, 218}}, {38, {182, 182, 182}}, {57, {145, 145, 145}},
        {76, {109, 109, 109}}, {95, {72, 72, 72}},    {114, {36, 36, 36}},   {1, {255, 212, 191}},
        {80, {169, 255, 0}},   {94, {255, 0, 0}},     {132, {127, 0, 0}},    {133, {255, 255, 255}},
        {255, {255, 255, 255}}, {77, {255, 85, 0}},   {86, {0, 169, 255}},   {18, {255, 191, 191}},
    };
    for (const auto& c : cases) EXPECT_EQ(outfit_color(c.index), c.rgb) << int(c.index);
}

TEST(ColorizeOutfit, MaskColoursPickTheBodyPart) {
    // Base pixel (200, 100, 50); head 94 = red, body 80, legs 132, feet 19 = light grey.
    struct Case {
        Rgb mask;
        Rgb out;
    };
    // The last two rows bracket the threshold: 229 does not count as set and 230 does, so (230,
    // 229, 0) is body, not head. Feet use 218 grey: floor(200 * 218 / 255) = 170.
    const Case cases[] = {
        {{255, 255, 0}, {200, 0, 0}},        // yellow: head
        {{255, 0, 255}, {132, 100, 0}},      // red whatever blue: body, floor(200 * 169 / 255) = 132
        {{0, 255, 255}, {99, 0, 0}},         // green whatever blue: legs, floor(200 * 127 / 255) = 99
        {{0, 0, 255}, {170, 85, 42}},        // blue: feet
        {{229, 229, 229}, {200, 100, 50}},   // below every threshold: unchanged
        {{230, 229, 0}, {132, 100, 0}},
    };
    for (const auto& c : cases) {
        // Only the third pixel, bytes 8 to 11, is filled. The mask's alpha stays 0, so its three
        // colour bytes alone decide the part.
        SpritePixels base{}, mask{};
        base[8] = 200, base[9] = 100, base[10] = 50, base[11] = 255;
        mask[8] = c.mask[0], mask[9] = c.mask[1], mask[10] = c.mask[2];
        const SpritePixels out = colorize_outfit(base, mask, 94, 80, 132, 19);
        EXPECT_EQ((Rgb{out[8], out[9], out[10]}), c.out) << int(c.mask[0]) << "," << int(c.mask[1]) << "," << int(c.mask[2]);
        EXPECT_EQ(out[11], 255) << "alpha stays";
        EXPECT_EQ(out[0], 0);
    }
}

// The yellow mask selects the head everywhere, and index 0 is white, so each channel becomes x *
// 255 / 255 = x. The other parts are red, which would wipe out green and blue if one were picked.
TEST(ColorizeOutfit, WhiteKeepsTheBaseExactly) {
    SpritePixels base{}, mask{};
    for (std::size_t i = 0; i < sprite_bytes; i += 4) {
        base[i] = static_cast<std::uint8_t>(i), base[i + 1] = static_cast<std::uint8_t>(i / 7), base[i + 2] = 255;
        base[i + 3] = 255;
        mask[i] = mask[i + 1] = 255;
    }
    EXPECT_EQ(colorize_outfit(base, mask, 0, 94, 94, 94), base);
}

}  // namespace
}  // namespace kemu::dat::spr
