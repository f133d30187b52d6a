/*
 * Lays the drawable types of one category out in a grid and returns it as one image. contact_sheet
 * gathers the types, then draw_thing fills each box by decoding the cells' sprites, and
 * draw_sprite copies their visible pixels over the box background. Enlarging comes last, on the
 * finished sheet.
 */
#include "assetgen/preview.hpp"

#include <vector>

namespace kemu::assetgen {

namespace dat = kemu::dat;
namespace spr = kemu::dat::spr;

namespace {

void draw_sprite(Image& img, const spr::SpritePixels& px, int x0, int y0) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 32 + x) * 4;
            if (px[i + 3]) img.set(x0 + x, y0 + y, Rgb{px[i], px[i + 1], px[i + 2]});
        }
}

// Draws pattern (px, 0) of phase 0 with its cells growing left and up from the box's bottom-right square.
void draw_thing(Image& img, const dat::ThingType& t, const spr::Sprites& sprites, int px, int box_x, int box_y) {
    // At most 2 x 2 cells fit a 64 x 64 box, so larger things show only the cells nearest the
    // bottom-right.
    for (int h = 0; h < std::min<int>(t.height, 2); ++h)
        for (int w = 0; w < std::min<int>(t.width, 2); ++w) {
            const std::size_t base_i = t.sprite_index(static_cast<std::size_t>(w), static_cast<std::size_t>(h), 0,
                                                      static_cast<std::size_t>(px), 0, 0, 0);
            if (base_i >= t.sprites.size()) continue;
            auto base = sprites.sprite(t.sprites[base_i]);
            if (!base || !*base) continue;
            spr::SpritePixels pixels = **base;
            // Layer 1 of an outfit is the colour mask for layer 0; an unreadable mask leaves the
            // base uncoloured.
            if (t.category == dat::ThingCategory::Outfit && t.layers > 1) {
                const std::size_t mask_i = t.sprite_index(static_cast<std::size_t>(w), static_cast<std::size_t>(h), 1,
                                                          static_cast<std::size_t>(px), 0, 0, 0);
                auto mask = sprites.sprite(t.sprites[mask_i]);
                if (mask && *mask) pixels = spr::colorize_outfit(pixels, **mask, 78, 69, 58, 76);
            }
            draw_sprite(img, pixels, box_x + 32 - w * 32, box_y + 32 - h * 32);
        }
}

}  // namespace

Image contact_sheet(const dat::Things& things, const spr::Sprites& sprites, dat::ThingCategory category, int scale) {
    std::vector<const dat::ThingType*> shown;
    for (const auto& t : things.lists[static_cast<std::size_t>(category)])
        if (!t.placeholder && !t.sprites.empty()) shown.push_back(&t);
    const bool outfits = category == dat::ThingCategory::Outfit;
    const int per_thing = outfits ? 4 : 1;
    const int columns = outfits ? 16 : 24;
    const int boxes = static_cast<int>(shown.size()) * per_thing;
    // Each box takes 66 pixels: 64 plus a one-pixel margin on each side. Rows round up, so 20
    // boxes in 16 columns need 2, and an empty list still gives one row.
    Image img(columns * 66, std::max(1, (boxes + columns - 1) / columns) * 66);
    img.fill(Rgb{40, 44, 52});
    int box = 0;
    for (const auto* t : shown) {
        for (int d = 0; d < per_thing; ++d, ++box) {
            const int bx = (box % columns) * 66 + 1, by = (box / columns) * 66 + 1;
            img.rect(bx, by, 64, 64, Rgb{70, 76, 88});
            // An outfit with fewer than four patterns repeats its last one.
            draw_thing(img, *t, sprites, outfits ? std::min<int>(d, t->pattern_x - 1) : 0, bx, by);
        }
    }
    if (scale <= 1) return img;
    Image big(img.width() * scale, img.height() * scale);
    // With scale 3, target columns 0 to 2 all read source column 0.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.set(x, y, img.at(x / scale, y / scale));
    return big;
}

}  // namespace kemu::assetgen
