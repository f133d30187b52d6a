#include "graphics/hud_layout.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::graphics {
namespace {

constexpr float kColumn = 184.0f;
constexpr float kColumnPitch = 192.0f;
constexpr float kGap = 8.0f;
constexpr float kMinConsole = 90.0f;
constexpr float kCells = 12.0f;  // a bar's cells at most

float bar_count(std::uint64_t n) { return static_cast<float>(std::min<std::uint64_t>(n, 3)); }

// Non-finite sizes are not meaningful input; they lay out as the smallest window and the smallest console.
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A bar's cell side (36 px unless the text size asks for more; never less) and its thickness, 40 px then.
float cell_side(const HudStrips& strips) { return std::max(finite_or(strips.bar_cell, 36.0f), 36.0f); }
float bar_thickness(const HudStrips& strips) { return cell_side(strips) + 4.0f; }

Rect cells_along_width(const Rect& bar, float cell) {
    const float len = std::clamp(bar.w - 34.0f, 0.0f, kCells * cell);
    return {bar.x + (bar.w - len) / 2.0f, bar.y + 2.0f, len, cell};
}

Rect cells_along_height(const Rect& bar, float cell) {
    const float len = std::clamp(bar.h - 34.0f, 0.0f, kCells * cell);
    return {bar.x + 2.0f, bar.y + (bar.h - len) / 2.0f, cell, len};
}

// The lock button, 13 px square, across the middle of the bar's thickness (13 px in at 40 px).
Rect button_along_width(const Rect& bar) {
    return {bar.x + bar.w - 15.0f, bar.y + std::floor((bar.h - 13.0f) / 2.0f), 13.0f, 13.0f};
}
Rect button_along_height(const Rect& bar) {
    return {bar.x + std::floor((bar.w - 13.0f) / 2.0f), bar.y + bar.h - 15.0f, 13.0f, 13.0f};
}

// Edges are floored after scaling; the 0.001 keeps a value just under a whole number from losing a pixel.
Rect snap_column(float x, const Rect& column, float scale) {
    const float x0 = std::floor(x * scale + 0.001f);
    const float y0 = std::floor(column.y * scale + 0.001f);
    const float x1 = std::floor((x + kColumn) * scale + 0.001f);
    const float y1 = std::floor((column.y + column.h) * scale + 0.001f);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rect HudLayout::left_column(std::uint64_t n) const {
    return snap_column(left.x + kColumnPitch * static_cast<float>(n), left, scale);
}

Rect HudLayout::right_column(std::uint64_t n) const {
    return snap_column(right.x - kColumnPitch * static_cast<float>(n), right, scale);
}

HudLayout hud_layout_strips(std::uint64_t left_cols, std::uint64_t right_cols, const HudStrips& strips, float width,
                            float height, float console_height) {
    const std::uint64_t a = std::max<std::uint64_t>(left_cols, 1);
    const std::uint64_t b = std::max<std::uint64_t>(right_cols, 1);
    const float af = static_cast<float>(a);
    const float bf = static_cast<float>(b);
    const float n_bottom = bar_count(strips.bottom_bars);
    const float n_left = bar_count(strips.left_bars);
    const float n_right = bar_count(strips.right_bars);
    const float top_bar = strips.top_bar_height;
    const float menu = strips.top_menu_height;
    const float cell = cell_side(strips);
    const float thick = bar_thickness(strips);

    // 1. Column blocks: margin, columns with gaps, and a gap before the centre.
    const float lx = kColumn * af + kGap * (af - 1.0f) + 16.0f;
    const float rw = kColumn * bf + kGap * (bf - 1.0f);

    // 2. Never squeeze below the minimum; extend past the window instead.
    const float min_w = lx + thick * (n_left + n_right) + 240.0f + 8.0f + rw + 8.0f;
    const float min_h = top_bar + menu + 8.0f + 140.0f + 200.0f + thick * n_bottom;
    const float w = std::max(finite_or(width, 0.0f), min_w);
    const float h = std::max(finite_or(height, 0.0f), min_h);

    // 3. Console height between 90 px and what the map leaves over.
    const float available =
        std::max(h - 8.0f - (menu + 8.0f) - top_bar - 8.0f - 8.0f - 120.0f - thick * n_bottom, kMinConsole);
    const float console = std::clamp(finite_or(console_height, kMinConsole), kMinConsole, available);

    // 4. The centre between the two column blocks.
    const float iw = w - 8.0f - rw - 8.0f - lx;

    HudLayout out;
    out.top_menu = {0.0f, 0.0f, w, menu};
    out.top_bar = {lx, menu + 8.0f, iw, top_bar};

    const float map_y = menu + 8.0f + top_bar + 8.0f;
    out.map = {lx + thick * n_left, map_y, iw - thick * (n_left + n_right),
               std::max(h - 8.0f - console - 8.0f - thick * n_bottom - map_y, 64.0f)};
    out.console = {lx, h - 8.0f - console, iw, console};

    const float column_h = h - 8.0f - (menu + 8.0f);
    out.left = {8.0f, menu + 8.0f, kColumn, column_h};
    out.right = {w - 192.0f, menu + 8.0f, kColumn, column_h};

    // 10-12. Bars: bottom ones stack downwards from the map, left ones start next to the left block,
    // right ones start at the map's right edge.
    const float map_bottom = out.map.y + out.map.h;
    const float map_right = out.map.x + out.map.w;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n_bottom); ++k) {
        const Rect bar{lx, map_bottom + thick * static_cast<float>(k), iw, thick};
        out.bars[k] = bar;
        out.bar_cells[k] = cells_along_width(bar, cell);
        out.bar_buttons[k] = button_along_width(bar);
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(n_left); ++k) {
        const Rect bar{lx + thick * static_cast<float>(k), out.map.y, thick, out.map.h};
        out.bars[3 + k] = bar;
        out.bar_cells[3 + k] = cells_along_height(bar, cell);
        out.bar_buttons[3 + k] = button_along_height(bar);
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(n_right); ++k) {
        const Rect bar{map_right + thick * static_cast<float>(k), out.map.y, thick, out.map.h};
        out.bars[6 + k] = bar;
        out.bar_cells[6 + k] = cells_along_height(bar, cell);
        out.bar_buttons[6 + k] = button_along_height(bar);
    }

    // 13-14. Footer and bar anchor.
    const float footer_w = std::min(out.map.w - 16.0f, 480.0f);
    out.footer = {out.map.x + (out.map.w - footer_w) / 2.0f, map_bottom - 44.0f, footer_w, 40.0f};
    out.bar_anchor = out.bar_cells[0] ? *out.bar_cells[0] : Rect{out.map.x + out.map.w / 2.0f, map_bottom, 0.0f, 0.0f};

    out.left_cols = a;
    out.right_cols = b;
    out.scale = 1.0f;
    return out;
}

float hud_min_width(std::uint64_t left_cols, std::uint64_t right_cols, const HudStrips& strips) {
    const float a = static_cast<float>(left_cols);
    const float b = static_cast<float>(right_cols);
    const float gaps_a = left_cols > 0 ? static_cast<float>(left_cols - 1) : 0.0f;
    const float gaps_b = right_cols > 0 ? static_cast<float>(right_cols - 1) : 0.0f;
    return kColumn * a + kGap * gaps_a + kColumn * b + kGap * gaps_b +
           bar_thickness(strips) * (bar_count(strips.left_bars) + bar_count(strips.right_bars)) + 272.0f;
}

float bar_fill_fraction(std::uint32_t value, std::uint32_t maximum) {
    if (maximum == 0) return 0.0f;
    return std::min(static_cast<float>(value) / static_cast<float>(maximum), 1.0f);
}

}  // namespace kemu::graphics
