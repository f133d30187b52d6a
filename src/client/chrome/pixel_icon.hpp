#pragma once
// A small piece of pixel art drawn pixel for pixel from a square's corner, or a plain marker filling the square
// when the art is missing: the minimap's marks, the battle list's and the bestiary tracker's icons.

#include "client/chrome/pixel_art.hpp"
#include "graphics/color.hpp"
#include "ui/paint.hpp"

namespace vandel::chrome {

void draw_pixel_icon(kemu::ui::paint::Canvas& canvas, const PixelArt* art, const kemu::graphics::Rect& rect);

}  // namespace vandel::chrome
