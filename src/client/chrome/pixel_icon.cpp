/*
 * Fills one canvas pixel for each stored pixel, offset from the rect's corner; the rect's width
 * and height matter only to the amber marker for null art.
 */
#include "client/chrome/pixel_icon.hpp"

namespace vandel::chrome {

using kemu::graphics::Color;
using kemu::graphics::Rect;

void draw_pixel_icon(kemu::ui::paint::Canvas& canvas, const PixelArt* art, const Rect& rect) {
    if (art == nullptr) {
        canvas.fill({rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4}, Color::from_srgb8(224, 160, 48, 1.0f));
        return;
    }
    for (const auto& px : art->pixels) {
        canvas.fill({rect.x + px.x, rect.y + px.y, 1, 1}, Color::from_srgb8(px.r, px.g, px.b, px.a / 255.0f));
    }
}

}  // namespace vandel::chrome
