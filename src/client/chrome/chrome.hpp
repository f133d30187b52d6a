#pragma once
// The look of the directly drawn HUD: sunken wells, resize grips, value bars, progress bars and a nine-slice
// painter for pixel art. Every call queues fills and texts into the renderer's current layer under its current
// clip; callers choose the layer and the geometry. UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "graphics/color.hpp"
#include "ui/art.hpp"

namespace kemu::graphics {
class Renderer;
}

namespace vandel::chrome {

using kemu::graphics::Color;
using kemu::graphics::Rect;
using kemu::graphics::Renderer;
using kemu::ui::art::ArtPixel;
using kemu::ui::art::PixelArt;

// Colours of the chrome, from the client theme (8-bit sRGB, opaque).
Color progress_track();  // token 16: (10, 10, 12)
Color sunken_shadow();   // token 5: (4, 4, 6)
Color sunken_light();    // token 6: (60, 55, 46)

// The frame build hands the progress-bar art over once per frame; between frames the slot keeps the last one.
// The slot is per thread, so only the UI thread's bars see it. Replacing it releases the previous art.
void set_progressbar_art(std::shared_ptr<const PixelArt> art);

// A well pressed into the surface: the fill, a dark top and left edge, a light bottom and right edge.
void hud_sunken(Renderer& renderer, const Rect& rect, const Color& fill);

// The grip strip along the bottom of a resizable panel; brighter while active. Nothing when too narrow.
void draw_resize_bar(Renderer& renderer, const Rect& rect, bool active);

// A flat track with the filled part and an optional centred label.
void draw_bar(Renderer& renderer, const Rect& rect, const Color& fill, std::optional<std::string_view> label,
              const Color& label_colour, float fraction);

// A progress bar with a one-pixel black frame around the rect (from the art when there is some).
void draw_progressbar_bordered(Renderer& renderer, const Rect& rect, const Color& fill, float fraction);

// A progress bar drawn inside the rect with an outlined, centred label.
void draw_progressbar_outlined(Renderer& renderer, const Rect& rect, const Color& fill, std::string_view label,
                               const Color& label_colour, float fraction);

// Draws the art over the rect one art pixel per screen pixel: the corners once, the edges and the centre
// repeated. Inside the optional tint rect, translucent art is composited over the tint colour and drawn opaque.
void draw_nine_slice_repeated(Renderer& renderer, const PixelArt& art, const Rect& rect, std::uint32_t border,
                              std::optional<std::pair<Rect, Color>> tint);

}  // namespace vandel::chrome
