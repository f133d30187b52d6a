#pragma once
// The track-and-thumb painter shared by the lists, the text areas and the application's own scrolling wells.

#include <cstddef>

#include "ui/paint.hpp"

namespace kemu::ui::widgets::scrollbar {

// The thumb is never shorter than this, nor taller than the track.
inline constexpr float MIN_THUMB = 12;

// Paints the track over `rect` and, when not everything is visible, the thumb for the units
// [first, first + visible) of `total`.
void paint_scrollbar(paint::PaintCx& cx, const graphics::Rect& rect, std::size_t first, std::size_t visible,
                     std::size_t total);

}  // namespace kemu::ui::widgets::scrollbar
