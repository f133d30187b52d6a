#include "graphics/map_cull.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kemu::graphics {

namespace {

// Edges this close to a pixel centre are treated as uncertain: a cover gives up such a pixel, a sprite keeps it.
constexpr float margin = 1.0f / 256.0f;
// How far a cover may lie from its grid line and still be counted on it (the sum of a square's place and the
// walking offset is rounded differently from square to square).
constexpr float on_grid = 1.0f / 1024.0f;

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

Span clamp_to(Span s, std::uint32_t size) {
    return {std::max<std::int64_t>(s.first, 0), std::min<std::int64_t>(s.last, std::int64_t{size} - 1)};
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// One axis of the covers' grid: lines at origin + i * side. A pixel is certainly painted by the cover of its
// cell when its centre lies at least `keep` inside that cell; a centre closer to a line may be left to either
// neighbour by the rasteriser, or sample the atlas cell's transparent frame.
class GridAxis {
public:
    GridAxis(double origin, double side, std::uint32_t size) : m_origin(origin), m_side(side) {
        // Covers are sampled nearest: a texel's share of the margin grows with the cover's scale.
        m_keep = static_cast<double>(margin) * std::max(1.0, side / 32.0) + on_grid;
        m_first = cell_of(-1.0) - 1;
        m_count = cell_of(static_cast<double>(size) + 1.0) - m_first + 2;
    }

    // The cell a cover starting at `at` fills, when it starts on a line (within `on_grid`).
    std::optional<std::int64_t> cell_at(float at) const {
        const double i = std::round((at - m_origin) / m_side);
        if (std::abs(at - (m_origin + i * m_side)) > on_grid) return std::nullopt;
        const auto cell = static_cast<std::int64_t>(i) - m_first;
        if (cell < 0 || cell >= m_count) return std::nullopt;
        return cell;
    }

    // The cells whose covers certainly paint every pixel of the span; none when a pixel of it lies on a line.
    std::optional<Span> cells_painting(Span pixels) const {
        const double first_centre = static_cast<double>(pixels.first) + 0.5;
        const double last_centre = static_cast<double>(pixels.last) + 0.5;
        const std::int64_t first = cell_of(first_centre), last = cell_of(last_centre);
        if (first - m_first < 0 || last - m_first >= m_count) return std::nullopt;
        // Only pixels next to a line can be uncertain: the span's ends, and those beside each line inside it.
        if (near_line(first_centre) || near_line(last_centre)) return std::nullopt;
        for (std::int64_t i = first + 1; i <= last; ++i) {
            const double off = m_origin + static_cast<double>(i) * m_side - 0.5;
            if (std::abs(off - std::round(off)) < m_keep) return std::nullopt;
        }
        return Span{first - m_first, last - m_first};
    }

    std::int64_t count() const { return m_count; }

private:
    std::int64_t cell_of(double at) const { return static_cast<std::int64_t>(std::floor((at - m_origin) / m_side)); }
    bool near_line(double centre) const {
        const double i = std::round((centre - m_origin) / m_side);
        return std::abs(centre - (m_origin + i * m_side)) < m_keep;
    }

    double m_origin;
    double m_side;
    double m_keep = 0;
    std::int64_t m_first = 0;
    std::int64_t m_count = 0;
};

// The cells of the covers' grid that have been painted over. The grid takes its origin and cell size from
// the first cover; covers of another size or off its lines are not counted.
class CoverGrid {
public:
    CoverGrid(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}

    void add(const Rect& r) {
        if (!m_axes) {
            m_axes.emplace(GridAxis(r.x, r.w, m_width), GridAxis(r.y, r.h, m_height));
            m_cells.assign(static_cast<std::size_t>(m_axes->first.count() * m_axes->second.count()), false);
            m_side = {r.w, r.h};
        }
        if (std::abs(r.w - m_side.first) > on_grid || std::abs(r.h - m_side.second) > on_grid) return;
        const auto column = m_axes->first.cell_at(r.x);
        const auto row = m_axes->second.cell_at(r.y);
        if (!column || !row) return;
        m_cells[static_cast<std::size_t>(*row * m_axes->first.count() + *column)] = true;
    }

    // Whether every pixel of the (clamped, non-empty) spans lies under a registered cover.
    bool covers(Span columns, Span rows) const {
        if (!m_axes) return false;
        const auto cs = m_axes->first.cells_painting(columns);
        const auto rs = m_axes->second.cells_painting(rows);
        if (!cs || !rs) return false;
        for (std::int64_t r = rs->first; r <= rs->last; ++r) {
            for (std::int64_t c = cs->first; c <= cs->last; ++c) {
                if (!m_cells[static_cast<std::size_t>(r * m_axes->first.count() + c)]) return false;
            }
        }
        return true;
    }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::optional<std::pair<GridAxis, GridAxis>> m_axes;
    std::pair<float, float> m_side{0.0f, 0.0f};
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

        // 2. Does it cover what lies below? Untinted, opaque, a whole atlas cell drawn as one square of the
        //    grid at any scale: nearest sampling reads only the cell's own texels for every pixel inside it.
        const bool whole_cell = s.source.w == 32.0f && s.source.h == 32.0f && r.w >= 8.0f && r.h >= 8.0f;
        if (s.kind != SpriteKind::Tint || !whole_cell || s.color != Color{1, 1, 1, 1}) continue;
        if (!opaque(s.source)) continue;
        grid.add(r);
    }
    return stats;
}

}  // namespace kemu::graphics
