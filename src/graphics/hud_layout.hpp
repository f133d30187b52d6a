#pragma once
// The HUD's fixed regions for one window size: top menu strip, side columns, top bar, world map, up to three
// action bars on each of the map's bottom, left and right edges, and the console. Pure and allocation-free:
// every user recomputes it when it needs it instead of caching it.

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/color.hpp"

namespace kemu::graphics {

// The strip settings the layout reads; bar counts over 3 count as 3.
struct HudStrips {
    std::uint64_t bottom_bars = 0;
    std::uint64_t left_bars = 0;
    std::uint64_t right_bars = 0;
    float top_bar_height = 19.0f;
    float top_menu_height = 24.0f;  // 0 while the top menu is hidden
    // An action bar cell's side (36 px at the usual text size); a bar is 4 px thicker and holds twelve.
    float bar_cell = 36.0f;

    bool operator==(const HudStrips&) const = default;
};

inline constexpr std::size_t kActionBarSlots = 9;  // 0-2 bottom (nearest the map first), 3-5 left, 6-8 right

struct HudLayout {
    Rect map;
    Rect top_menu;
    Rect top_bar;
    Rect console;
    Rect footer;      // 40 px strip centred on the map, 4 px above its bottom edge
    Rect bar_anchor;  // cells of bottom bar 0, else an empty rect at the middle of the map's bottom edge
    Rect left;        // left column 0, at the window's margin
    Rect right;       // right column 0, at the window's margin
    std::uint64_t left_cols = 1;
    std::uint64_t right_cols = 1;
    // Entries of one index are present together, only for bars that exist.
    std::array<std::optional<Rect>, kActionBarSlots> bars{};
    std::array<std::optional<Rect>, kActionBarSlots> bar_cells{};
    std::array<std::optional<Rect>, kActionBarSlots> bar_buttons{};
    float scale = 1.0f;  // applied by the column queries before snapping

    // Column n counted from the window's margin towards the centre, scaled and snapped to whole pixels.
    // n is not checked against the column count.
    Rect left_column(std::uint64_t n) const;
    Rect right_column(std::uint64_t n) const;
};

// A window smaller than the layout's minimum gets a layout that runs past its right or bottom edge, never a
// squeezed one. Zero columns on a side lay out as one.
HudLayout hud_layout_strips(std::uint64_t left_cols, std::uint64_t right_cols, const HudStrips& strips, float width,
                            float height, float console_height);

// The smallest window width that holds these columns and side bars; a column fits when width >= the result.
float hud_min_width(std::uint64_t left_cols, std::uint64_t right_cols, const HudStrips& strips);

// How full a value bar is, 0..1; an empty maximum gives 0.
float bar_fill_fraction(std::uint32_t value, std::uint32_t maximum);

}  // namespace kemu::graphics
