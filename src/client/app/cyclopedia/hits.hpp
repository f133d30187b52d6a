#pragma once
// Where the visible rows of the spells archive's list lie on screen, as plain rectangles in physical window
// pixels with the spell of each row, so that the input routing can test a left press against them without
// walking the widget tree (a press on a row starts dragging that spell towards an action bar). Rebuilt whole
// after every layout of the window; empty while it is closed or on another tab. UI thread.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::app::cyclopedia {

struct ArchiveHits {
    // The rows in display order, each cut to the list's rectangle.
    std::vector<std::pair<kemu::graphics::Rect, std::uint16_t>> rows;
    bool operator==(const ArchiveHits&) const = default;

    // The spell of the first row holding the point, edges included.
    std::optional<std::uint16_t> spell_at(float x, float y) const;
};

struct CyclopediaHits {
    ArchiveHits archive;
    bool operator==(const CyclopediaHits&) const = default;
};

// The part of `row` inside `list`, or none when they share no area (touching along an edge is none).
std::optional<kemu::graphics::Rect> clip_to(const kemu::graphics::Rect& row, const kemu::graphics::Rect& list);

}  // namespace vandel::app::cyclopedia
