/*
 * Computes the light over a tile map as a grid of four by four cells per tile. For each cell,
 * light_view_grid blends the light of up to four tiles; Grid::tile_light supplies each, building
 * on Grid::lit, which measures the lights from a given list index onward. Channels stay on a 0 to
 * 255 scale until the final table lookup makes them linear. LightGridCache keeps the last result
 * with copies of its inputs, and make_light_map turns such cells into RGBA bytes.
 */
#include "graphics/light_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kemu::graphics {

std::uint32_t global_light_srgb8(std::uint8_t colour, std::uint8_t level) {
    // Indices from 216 up have no cube colour here and give black.
    if (colour >= 216) return 0;
    const float f = static_cast<float>(level) / 255.0f;
    const auto c = cube_channels(colour);
    std::uint32_t packed = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = std::clamp(static_cast<float>(c[static_cast<std::size_t>(i)]) * f, 0.0f, 255.0f);
        // The cast cuts off the fraction: a channel of 102 at level 128 is 51.2 and is stored as
        // 51. The clamp above keeps each value within its own eight bits.
        packed |= static_cast<std::uint32_t>(v) << (8 * i);
    }
    return packed;
}

namespace {

using Rgb = std::array<float, 3>;

// Eases 0..1 onto 0..1 with flat ends, 0.5 staying 0.5. It does not clamp, so callers must pass a
// value in that range.
float smoothstep01(float x) { return (3.0f - 2.0f * x) * x * x; }

// The inputs of one grid computation, held as views, so the caller's arrays must outlive it. A
// tile is lit by a tail of the light list, from its start index to the end, so the order of the
// list decides which lights reach which tile.
struct Grid {
    std::uint64_t columns;
    std::uint64_t rows;
    Rgb ambient;
    std::span<const LightSource> lights;
    std::span<const std::uint64_t> light_start;
    std::span<const std::uint64_t> spill_start;

    // A tile beyond the end of the array starts at 0 and so gets every light.
    std::uint64_t start_of(std::uint64_t tile) const { return tile < light_start.size() ? light_start[tile] : 0; }
    // With a spill start of 3 and a light start of 5, lights 3 and 4 are the fringe. Equal starts,
    // or no spill entry, mean none.
    bool has_fringe(std::uint64_t tile) const {
        return tile < spill_start.size() && spill_start[tile] < start_of(tile);
    }

    // Steps 1-2: the ambient, raised per channel by the brightest light from `first` on.
    Rgb lit(std::uint64_t first, float px, float py) const {
        Rgb c = ambient;
        // Capping the start at the list's size leaves a tile whose start lies past the end with
        // the ambient alone.
        for (std::size_t i = static_cast<std::size_t>(std::min<std::uint64_t>(first, lights.size())); i < lights.size();
             ++i) {
            const LightSource& l = lights[i];
            const float d = std::sqrt((px - l.x) * (px - l.x) + (py - l.y) * (py - l.y));
            // Full strength up to five tiles short of the level, then a linear fall to nothing:
            // level 7 gives 1 at distance 2, 0.6 at distance 4 and 0 at distance 7.
            float s = (static_cast<float>(l.level) - d) * 0.2f;
            if (s < 0.01f) continue;
            s = std::min(s, 1.0f);
            const auto cube = cube_channels(l.colour);
            for (int k = 0; k < 3; ++k) {
                const float v = std::clamp(static_cast<float>(cube[static_cast<std::size_t>(k)]) * s, 0.0f, 255.0f);
                // Taking the maximum means overlapping lights do not add up, and their order does
                // not affect the result.
                c[static_cast<std::size_t>(k)] = std::max(c[static_cast<std::size_t>(k)], std::trunc(v));
            }
        }
        return c;
    }

    // The light of tile (col, row) at the point p, with the fringe lights faded towards tiles without them.
    Rgb tile_light(std::uint64_t col, std::uint64_t row, float px, float py) const {
        const std::uint64_t tile = col + row * columns;
        const Rgb g = lit(start_of(tile), px, py);
        if (!has_fringe(tile)) return g;
        // The fringe start is the lower index, so f includes every light of g and no channel of it
        // is darker.
        const Rgb f = lit(spill_start[tile], px, py);
        // o: the distance to the nearest neighbour square without fringe lights, at most 1.
        float o = 1.0f;
        // The indices are unsigned, so row or column 0 must not be decremented.
        const std::uint64_t r0 = row == 0 ? 0 : row - 1;
        const std::uint64_t c0 = col == 0 ? 0 : col - 1;
        for (std::uint64_t r = r0; r <= row + 1 && r < rows; ++r) {
            for (std::uint64_t c = c0; c <= col + 1 && c < columns; ++c) {
                if (has_fringe(c + r * columns)) continue;
                const float k = static_cast<float>(c);
                const float j = static_cast<float>(r);
                // Distance along one axis from the point to the square k..k+1, zero inside it. The
                // point may lie outside this tile, because light_view_grid also samples neighbours
                // at a cell's own centre.
                const float dx = std::max({k - px, px - (k + 1.0f), 0.0f});
                const float dy = std::max({j - py, py - (j + 1.0f), 0.0f});
                o = std::min(o, std::sqrt(dx * dx + dy * dy));
            }
        }
        const float u = smoothstep01(o);
        Rgb out{};
        for (std::size_t k = 0; k < 3; ++k) {
            // At distance 0 the full fringe light f stands; at 1 it is down to half, but not below
            // g. With f = 200 and g = 60 that gives 200 at o = 0, 150 at 0.5 and 100 at 1.
            const float v = std::round(f[k] + (std::max(f[k] / 2.0f, g[k]) - f[k]) * u);
            out[k] = std::clamp(v, 0.0f, 255.0f);
        }
        return out;
    }
};

}  // namespace

std::vector<Color> light_view_grid(std::uint64_t columns, std::uint64_t rows, std::uint32_t ambient,
                                   std::span<const LightSource> lights, std::span<const std::uint64_t> light_start,
                                   std::span<const std::uint64_t> spill_start) {
    if (columns == 0 || rows == 0) return {};
    // Unpacks red from the low byte, matching the order global_light_srgb8 packs.
    const Grid grid{columns,
                    rows,
                    {static_cast<float>(ambient & 0xFF), static_cast<float>((ambient >> 8) & 0xFF),
                     static_cast<float>((ambient >> 16) & 0xFF)},
                    lights,
                    light_start,
                    spill_start};
    const auto& table = srgb_to_linear_table();
    const std::uint64_t cells_x = columns * 4;
    const std::uint64_t cells_y = rows * 4;
    std::vector<Color> cells;
    cells.reserve(static_cast<std::size_t>(cells_x * cells_y));
    // Blend weight towards a neighbour for a cell offset f from the facing edge (0..0.25 of a tile).
    const auto weight = [](float f) { return (1.0f - smoothstep01(std::clamp(4.0f * f, 0.0f, 1.0f))) / 2.0f; };
    for (std::uint64_t w = 0; w < cells_y; ++w) {
        for (std::uint64_t u = 0; u < cells_x; ++u) {
            // 1. The cell centre, its tile and its offset inside the tile.
            const float px = (static_cast<float>(u) + 0.5f) / 4.0f;
            const float py = (static_cast<float>(w) + 0.5f) / 4.0f;
            // Cell 7 has its centre at 1.875, so it belongs to column 1 with offset 0.875.
            const std::uint64_t col = u / 4;
            const std::uint64_t row = w / 4;
            const float fx = px - static_cast<float>(col);
            const float fy = py - static_cast<float>(row);
            // 2. The neighbour column and row the outer ring of cells blends with.
            std::uint64_t ncol = col;
            float t = 0;
            // u > 3 means a column of at least 1, so col - 1 cannot wrap. An outer cell's centre
            // is 0.125 from the edge, which gives a weight of 0.25; the cell across the edge takes
            // the same share back, so the step between tiles softens evenly.
            if (u > 3 && fx < 0.25f) {
                ncol = col - 1, t = weight(fx);
            } else if (fx > 0.75f && col + 1 < columns) {
                ncol = col + 1, t = weight(1.0f - fx);
            }
            std::uint64_t nrow = row;
            float s = 0;
            if (w > 3 && fy < 0.25f) {
                nrow = row - 1, s = weight(fy);
            } else if (fy > 0.75f && row + 1 < rows) {
                nrow = row + 1, s = weight(1.0f - fy);
            }
            // 3. Four taps, each a tile's light at this cell's own centre.
            std::array<float, 3> sum{0, 0, 0};
            // The weights sum to 1. An inner cell has a single tap; one at a tile corner with
            // neighbours both ways has 0.5625, 0.1875, 0.1875 and 0.0625. Skipping zero weights
            // saves the costly tile_light calls.
            const auto tap = [&](std::uint64_t c, std::uint64_t r, float weight_of_tap) {
                if (weight_of_tap == 0.0f) return;
                const Rgb l = grid.tile_light(c, r, px, py);
                for (std::size_t k = 0; k < 3; ++k) sum[k] += l[k] * weight_of_tap;
            };
            tap(col, row, (1 - s) * (1 - t));
            tap(ncol, row, (1 - s) * t);
            tap(col, nrow, s * (1 - t));
            tap(ncol, nrow, s * t);
            // 4. Round, clamp and convert to linear.
            const auto channel = [&](float v) {
                // Rounding and clamping keep the index within 0 to 255.
                return table[static_cast<std::size_t>(std::clamp(std::round(v), 0.0f, 255.0f))];
            };
            cells.push_back({channel(sum[0]), channel(sum[1]), channel(sum[2]), 1.0f});
        }
    }
    return cells;
}

// The returned reference points at the cache's own vector, whose contents are replaced by the next
// call with different inputs.
const std::vector<Color>& LightGridCache::grid(std::uint64_t columns, std::uint64_t rows, std::uint32_t ambient,
                                               std::span<const LightSource> lights,
                                               std::span<const std::uint64_t> light_start,
                                               std::span<const std::uint64_t> spill_start) {
    // m_made keeps the first call from matching the zeroed fields. The cheap number comparisons
    // come first and spare the list comparisons when they differ.
    const bool same = m_made && columns == m_columns && rows == m_rows && ambient == m_ambient &&
                      std::ranges::equal(lights, m_lights) && std::ranges::equal(light_start, m_light_start) &&
                      std::ranges::equal(spill_start, m_spill_start);
    if (same) return m_grid;
    m_grid = light_view_grid(columns, rows, ambient, lights, light_start, spill_start);
    m_made = true;
    m_columns = columns;
    m_rows = rows;
    m_ambient = ambient;
    // Copies, because the spans own nothing and the caller may reuse its arrays before the next
    // comparison.
    m_lights.assign(lights.begin(), lights.end());
    m_light_start.assign(light_start.begin(), light_start.end());
    m_spill_start.assign(spill_start.begin(), spill_start.end());
    return m_grid;
}

// Width and height are stored as given, so width times height must equal the number of cells.
LightMap make_light_map(std::uint32_t width, std::uint32_t height, std::span<const Color> cells, const Rect& dest,
                        const Rect& clip) {
    LightMap map{{}, width, height, dest, clip};
    map.cells.resize(cells.size() * 4);
    const auto byte = [](float v) {
        // NaN is replaced first because clamp would let it through, and converting it to an
        // integer is undefined.
        const float x = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f;
        // Rounds half away from zero as lround does, without the library call per channel: x is not
        // negative, and its fraction x - trunc(x) is exact.
        const float whole = std::trunc(x);
        return static_cast<std::uint8_t>(static_cast<int>(whole) + (x - whole >= 0.5f ? 1 : 0));
    };
    // Taken after the resize, which may move the storage. Four bytes per colour end exactly at the
    // vector's size.
    std::uint8_t* out = map.cells.data();
    for (const Color& c : cells) {
        out[0] = byte(c.r);
        out[1] = byte(c.g);
        out[2] = byte(c.b);
        out[3] = byte(c.a);
        out += 4;
    }
    return map;
}

}  // namespace kemu::graphics
