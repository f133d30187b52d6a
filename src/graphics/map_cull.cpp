#include "graphics/map_cull.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kemu::graphics {

namespace {

constexpr float cell_side = 32.0f;
// Edges this close to a pixel centre are treated as uncertain: a cover gives up such a pixel, a sprite keeps it.
constexpr float margin = 1.0f / 256.0f;

// An inclusive range of pixel columns (or rows); empty when first > last.
struct Span {
    std::int64_t first = 0;
    std::int64_t last = -1;
    bool empty() const { return first > last; }
};

// The pixel centres (i + 0.5) a sprite from a to b may touch, with the edges counted in.
Span touched(float a, float b) {
    return {static_cast<std::int64_t>(std::ceil(a - 0.5f - margin)),
            static_cast<std::int64_t>(std::floor(b - 0.5f + margin))};
}

// The pixel centres a cover from a to b certainly paints.
Span painted(float a, float b) {
    return {static_cast<std::int64_t>(std::floor(a - 0.5f + margin)) + 1,
            static_cast<std::int64_t>(std::ceil(b - 0.5f - margin)) - 1};
}

Span clamp_to(Span s, std::uint32_t size) {
    return {std::max<std::int64_t>(s.first, 0), std::min<std::int64_t>(s.last, std::int64_t{size} - 1)};
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The squares of the covers' grid that have been painted over, anchored at the first cover.
class CoverGrid {
public:
    CoverGrid(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}

    // Registers a cover painting the 32 x 32 pixels from (x, y); false when it is off the grid.
    void add(std::int64_t x, std::int64_t y) {
        if (!m_origin) {
            // Squares from one left of the target to one right of it.
            const std::int64_t ox = x - (floor_div(x, 32) + 1) * 32, oy = y - (floor_div(y, 32) + 1) * 32;
            m_origin = {ox, oy};
            m_columns = (static_cast<std::int64_t>(m_width) - ox) / 32 + 2;
            m_rows = (static_cast<std::int64_t>(m_height) - oy) / 32 + 2;
            m_cells.assign(static_cast<std::size_t>(m_columns * m_rows), false);
        }
        const std::int64_t dx = x - m_origin->first, dy = y - m_origin->second;
        if (dx % 32 != 0 || dy % 32 != 0) return;
        const std::int64_t c = dx / 32, r = dy / 32;
        if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) return;
        m_cells[static_cast<std::size_t>(r * m_columns + c)] = true;
    }

    // Whether every pixel of the (clamped, non-empty) spans lies under a registered cover.
    bool covers(Span columns, Span rows) const {
        if (!m_origin) return false;
        const std::int64_t c0 = floor_div(columns.first - m_origin->first, 32);
        const std::int64_t c1 = floor_div(columns.last - m_origin->first, 32);
        const std::int64_t r0 = floor_div(rows.first - m_origin->second, 32);
        const std::int64_t r1 = floor_div(rows.last - m_origin->second, 32);
        if (c0 < 0 || r0 < 0 || c1 >= m_columns || r1 >= m_rows) return false;
        for (std::int64_t r = r0; r <= r1; ++r) {
            for (std::int64_t c = c0; c <= c1; ++c) {
                if (!m_cells[static_cast<std::size_t>(r * m_columns + c)]) return false;
            }
        }
        return true;
    }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_origin;
    std::int64_t m_columns = 0;
    std::int64_t m_rows = 0;
    std::vector<bool> m_cells;
};

double area_inside(Span columns, Span rows) {
    if (columns.empty() || rows.empty()) return 0;
    return static_cast<double>(columns.last - columns.first + 1) * static_cast<double>(rows.last - rows.first + 1);
}

}  // namespace

MapCullStats cull_hidden_sprites(std::span<const PlacedSprite> sprites, std::span<const Rect> placed,
                                 std::uint32_t width, std::uint32_t height,
                                 const std::function<bool(const Rect& source)>& opaque, std::vector<bool>& hidden) {
    MapCullStats stats;
    stats.sprites = static_cast<std::uint32_t>(sprites.size());
    stats.target_area = static_cast<double>(width) * height;
    hidden.assign(sprites.size(), false);
    CoverGrid grid(width, height);

    // Last drawn first: a sprite can only be hidden by what is drawn after it.
    for (std::size_t i = std::min(sprites.size(), placed.size()); i-- > 0;) {
        const PlacedSprite& s = sprites[i];
        const Rect& r = placed[i];
        if (!finite(r)) continue;
        const float x0 = std::min(r.x, r.x + r.w), x1 = std::max(r.x, r.x + r.w);
        const float y0 = std::min(r.y, r.y + r.h), y1 = std::max(r.y, r.y + r.h);
        const Span columns = clamp_to(touched(x0, x1), width), rows = clamp_to(touched(y0, y1), height);
        const double area = area_inside(columns, rows);
        stats.queued_area += area;
        if (columns.empty() || rows.empty() || grid.covers(columns, rows)) {
            hidden[i] = true;
            continue;
        }
        ++stats.drawn;
        stats.drawn_area += area;

        // 2. Does it cover what lies below? One texel to one pixel, untinted, opaque, never half a pixel off.
        const bool one_to_one = std::abs(r.w - cell_side) < margin && std::abs(r.h - cell_side) < margin &&
                                s.source.w == cell_side && s.source.h == cell_side;
        if (s.kind != SpriteKind::Tint || !one_to_one || s.color != Color{1, 1, 1, 1}) continue;
        const Span cx = painted(r.x, r.x + r.w), cy = painted(r.y, r.y + r.h);
        if (cx.last - cx.first != 31 || cy.last - cy.first != 31) continue;
        if (!opaque(s.source)) continue;
        grid.add(cx.first, cy.first);
    }
    return stats;
}

}  // namespace kemu::graphics
