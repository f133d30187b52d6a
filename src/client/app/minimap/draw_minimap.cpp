#include "client/app/minimap/draw_minimap.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "client/app/party/party_ui.hpp"
#include "client/chrome/pixel_icon.hpp"
#include "game/game_state.hpp"
#include "ui/tokens.hpp"
#include "ui/widgets/map_pin.hpp"

namespace vandel::app::minimap {

using kemu::graphics::Color;
using kemu::graphics::Rect;
namespace world = kemu::game::world;

namespace {

constexpr std::int64_t map_max = 65535;

// Half the reach of a side in squares: ceil(side / 2 / zoom), saturating; not-a-number gives 0.
std::int32_t reach(float side, float zoom) {
    const double v = std::ceil(static_cast<double>(side) * 0.5 / std::max(static_cast<double>(zoom), 1.0 / 32));
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A cell of the zoomed-out grid in 32 bits: 0 when empty, else its kept square's rank inside the cell
// (row-major, plus one) above the colour byte; a lower rank is an earlier square in (y, x) order.
using Cell = std::uint32_t;
// Cells wider than this many squares would not fit a rank in 24 bits (zooms below 1/4096 are not used).
constexpr std::int64_t max_cell_side = 4096;

// The grid's storage, kept between calls so that a large view does not fault in fresh pages every frame.
std::vector<Cell>& cell_buffer() {
    thread_local std::vector<Cell> cells;
    return cells;
}

// The fills of one draw, kept between calls for the same reason: a full map queues some 16000 of them.
std::vector<TileFill>& fill_buffer() {
    thread_local std::vector<TileFill> fills;
    return fills;
}

// Known squares of one floor in (y, x) order over a range of columns: the blocks of a row of blocks are found
// once and serve its eight rows of squares, where a lookup per square would hash every position.
class BlockRows {
public:
    using TileStore = kemu::game::minimap::TileStore;
    // Columns x_lo..x_hi, both on the map (x_lo > x_hi: none).
    BlockRows(const TileStore& tiles, std::uint8_t floor, std::int64_t x_lo, std::int64_t x_hi)
        : m_floor(tiles.floor(floor)), m_bx0(x_lo / TileStore::block_side),
          m_blocks(x_lo > x_hi ? 0 : static_cast<std::size_t>(x_hi / TileStore::block_side - m_bx0 + 1)) {}

    // The colour of square (x, y), none when it is not known; x in the columns, y on the map. Rows of blocks
    // are read again whenever y leaves the last one, so any order is right and rising y is cheapest.
    std::optional<std::uint8_t> color_at(std::int64_t x, std::int64_t y) {
        const std::int64_t by = y / TileStore::block_side;
        if (by != m_row) {
            m_row = by;
            for (std::size_t i = 0; i < m_blocks.size(); ++i) {
                const auto key = TileStore::block_key(
                    static_cast<std::uint16_t>((m_bx0 + static_cast<std::int64_t>(i)) * TileStore::block_side),
                    static_cast<std::uint16_t>(y));
                const auto found = m_floor.find(key);
                m_blocks[i] = found == m_floor.end() ? nullptr : &found->second;
            }
        }
        const TileStore::Block* block = m_blocks[static_cast<std::size_t>(x / TileStore::block_side - m_bx0)];
        if (block == nullptr) return std::nullopt;
        const auto i = static_cast<int>((y % TileStore::block_side) * TileStore::block_side + x % TileStore::block_side);
        if (((block->known >> i) & 1) == 0) return std::nullopt;
        return block->squares[static_cast<std::size_t>(i)].color;
    }

private:
    const TileStore::Floor& m_floor;
    std::int64_t m_bx0;
    std::int64_t m_row = -1;
    std::vector<const TileStore::Block*> m_blocks;
};

}  // namespace

void gather_tile_fills(std::vector<TileFill>& out, const kemu::game::minimap::Minimap& minimap, std::int32_t cx,
                       std::int32_t cy, std::uint8_t floor, const Rect& rect, float zoom, CellScan scan) {
    const float px0 = rect.x + rect.w * 0.5f, py0 = rect.y + rect.h * 0.5f;
    const std::int64_t hc = reach(rect.w, zoom), hr = reach(rect.h, zoom);
    if (zoom >= 1) {
        // One fill per known square, cut by the rectangle.
        BlockRows squares(minimap.tiles, floor, std::clamp<std::int64_t>(cx - hc, 0, map_max),
                          std::clamp<std::int64_t>(cx + hc, 0, map_max));
        for (std::int64_t e = -hr; e <= hr; ++e) {
            const std::int64_t y = cy + e;
            const float centre_y = py0 + static_cast<float>(e) * zoom;
            const float top = std::max(centre_y - zoom / 2, rect.y), bottom = std::min(centre_y + zoom / 2, rect.y + rect.h);
            if (top >= bottom || y < 0 || y > map_max) continue;
            for (std::int64_t d = -hc; d <= hc; ++d) {
                const std::int64_t x = cx + d;
                const float centre_x = px0 + static_cast<float>(d) * zoom;
                const float left = std::max(centre_x - zoom / 2, rect.x), right = std::min(centre_x + zoom / 2, rect.x + rect.w);
                if (left >= right || x < 0 || x > map_max) continue;
                if (const auto colour = squares.color_at(x, y)) out.push_back({{left, top, right - left, bottom - top}, *colour});
            }
        }
        return;
    }

    // Below zoom 1: cells of t x t squares aligned to multiples of t, each kept by its first known square in
    // (y, x) order that has a colour.
    const std::int64_t t =
        std::clamp<std::int64_t>(std::llround(1.0 / static_cast<double>(zoom)), 1, max_cell_side);
    const std::int64_t x_lo = cx - hc, x_hi = cx + hc, y_lo = cy - hr, y_hi = cy + hr;
    const std::int64_t col0 = floor_div(x_lo, t), row0 = floor_div(y_lo, t);
    const std::int64_t cols = floor_div(x_hi, t) - col0 + 1, rows = floor_div(y_hi, t) - row0 + 1;
    // The grid is all zeros between calls: only the box of cells a call touched is scanned and cleared, so a
    // small explored area in a large view costs its own size, not the view's.
    auto& cells = cell_buffer();
    if (cells.size() < static_cast<std::size_t>(cols * rows)) cells.resize(static_cast<std::size_t>(cols * rows), 0);
    std::int64_t box_c0 = cols, box_c1 = -1, box_r0 = rows, box_r1 = -1;
    // Offsets from the grid's corner are never negative, so cells and ranks come from unsigned division,
    // or from shifts when t is a power of two (every zoom the client offers).
    const std::int64_t x_org = col0 * t, y_org = row0 * t;
    const auto ut = static_cast<std::uint64_t>(t);
    const bool pow2 = (ut & (ut - 1)) == 0;
    const int shift = std::countr_zero(ut);
    const auto keep = [&](std::int64_t x, std::int64_t y, std::uint8_t colour) {
        if (colour == 0) return;
        const auto rx = static_cast<std::uint64_t>(x - x_org), ry = static_cast<std::uint64_t>(y - y_org);
        const std::uint64_t col = pow2 ? rx >> shift : rx / ut, row = pow2 ? ry >> shift : ry / ut;
        const auto rank = static_cast<Cell>((ry - row * ut) * ut + (rx - col * ut) + 1);
        Cell& c = cells[static_cast<std::size_t>(row * static_cast<std::uint64_t>(cols) + col)];
        if (c == 0 || rank < (c >> 8)) c = rank << 8 | colour;
        box_c0 = std::min(box_c0, static_cast<std::int64_t>(col));
        box_c1 = std::max(box_c1, static_cast<std::int64_t>(col));
        box_r0 = std::min(box_r0, static_cast<std::int64_t>(row));
        box_r1 = std::max(box_r1, static_cast<std::int64_t>(row));
    };
    const std::int64_t positions = (x_hi - x_lo + 1) * (y_hi - y_lo + 1);
    const bool by_positions = scan == CellScan::Positions ||
                              (scan == CellScan::Automatic && static_cast<std::int64_t>(minimap.tiles.size()) >= positions);
    if (by_positions) {
        const std::int64_t first_x = std::max<std::int64_t>(x_lo, 0), last_x = std::min(x_hi, map_max);
        BlockRows squares(minimap.tiles, floor, first_x, last_x);
        for (std::int64_t y = std::max<std::int64_t>(y_lo, 0); y <= std::min(y_hi, map_max); ++y) {
            for (std::int64_t x = first_x; x <= last_x; ++x) {
                if (const auto colour = squares.color_at(x, y)) keep(x, y, *colour);
            }
        }
    } else {
        // Block by block: when cells are whole blocks (t a multiple of the block's side), a block's squares all
        // fall in one cell and come in (y, x) order, so its first coloured square in range is all it offers.
        using kemu::game::minimap::TileStore;
        const bool whole_blocks = t % TileStore::block_side == 0;
        for (const auto& [key, block] : minimap.tiles.floor(floor)) {
            const std::int64_t bx = TileStore::block_x(key), by = TileStore::block_y(key);
            if (bx > x_hi || bx + TileStore::block_side <= x_lo || by > y_hi || by + TileStore::block_side <= y_lo) continue;
            for (std::uint64_t known = block.known; known != 0; known &= known - 1) {
                const int i = std::countr_zero(known);
                const std::int64_t x = bx + i % TileStore::block_side, y = by + i / TileStore::block_side;
                const std::uint8_t colour = block.squares[static_cast<std::size_t>(i)].color;
                if (colour == 0 || x < x_lo || x > x_hi || y < y_lo || y > y_hi) continue;
                keep(x, y, colour);
                if (whole_blocks) break;
            }
        }
    }
    const float side = static_cast<float>(t) * zoom;
    for (std::int64_t j = box_r0; j <= box_r1; ++j) {
        for (std::int64_t i = box_c0; i <= box_c1; ++i) {
            Cell& cell = cells[static_cast<std::size_t>(j * cols + i)];
            const Cell c = std::exchange(cell, 0);
            if (c == 0) continue;
            const float left = px0 + static_cast<float>((col0 + i) * t - cx) * zoom - zoom / 2;
            const float top = py0 + static_cast<float>((row0 + j) * t - cy) * zoom - zoom / 2;
            const float l = std::max(left, rect.x), tp = std::max(top, rect.y);
            const float r = std::min(left + side, rect.x + rect.w), b = std::min(top + side, rect.y + rect.h);
            if (r - l > 0 && b - tp > 0) out.push_back({{l, tp, r - l, b - tp}, static_cast<std::uint8_t>(c & 0xFF)});
        }
    }
}

// Each fill either extends the last one kept or is kept after it.
void merge_runs(std::vector<TileFill>& fills) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const TileFill f = fills[i];
        if (kept != 0) {
            TileFill& last = fills[kept - 1];
            if (last.colour == f.colour && last.rect.y == f.rect.y && last.rect.h == f.rect.h &&
                std::abs(f.rect.x - (last.rect.x + last.rect.w)) <= 0.001f) {
                last.rect.w = f.rect.x + f.rect.w - last.rect.x;
                continue;
            }
        }
        fills[kept++] = f;
    }
    fills.resize(kept);
}

void draw_minimap(kemu::ui::paint::Canvas& canvas, const kemu::game::minimap::Minimap& minimap,
                  world::Position position, std::uint8_t floor, const Rect& rect, std::int32_t pan_x, float zoom,
                  std::int32_t pan_y, const kemu::game::PartyState* party, std::optional<world::Position> pin,
                  const mapmarks::MapMarks& marks, const mapmarks::MarkIcons* mark_icons) {
    const std::int32_t cx = std::int32_t{position.x} + pan_x, cy = std::int32_t{position.y} + pan_y;
    const float px0 = rect.x + rect.w * 0.5f, py0 = rect.y + rect.h * 0.5f;
    // 1.-2. The squares, merged into runs; clipped by arithmetic already.
    auto& fills = fill_buffer();
    fills.clear();
    gather_tile_fills(fills, minimap, cx, cy, floor, rect, zoom);
    merge_runs(fills);
    for (const auto& f : fills) canvas.fill(f.rect, Color::from_minimap8(f.colour));

    // 3. Marks, pin and the player's cross, inside the rectangle.
    canvas.push_clip(rect);
    for (const auto& placed : mapmarks::placed_marks(marks, floor, rect, cx, cy, zoom)) {
        const chrome::PixelArt* art = nullptr;
        if (mark_icons != nullptr && placed.mark.icon < mark_icons->icons.size() && mark_icons->icons[placed.mark.icon]) {
            art = &*mark_icons->icons[placed.mark.icon];
        }
        const float s = placed.icon.w;
        if (art == nullptr || art->width == 0 || static_cast<float>(art->width) <= s) {
            if (art == nullptr || !art->pixels.empty()) chrome::draw_pixel_icon(canvas, art, placed.icon);
            continue;
        }
        // A wider picture is scaled down into the square.
        const float f = s / static_cast<float>(art->width);
        for (const auto& px : art->pixels) {
            canvas.fill({placed.icon.x + px.x * f, placed.icon.y + px.y * f, f, f},
                        Color::from_srgb8(px.r, px.g, px.b, px.a / 255.0f));
        }
    }
    if (pin && pin->z == floor) {
        const float x = std::round(px0 + static_cast<float>(pin->x - cx) * zoom);
        const float y = std::round(py0 + static_cast<float>(pin->y - cy) * zoom);
        for (const auto& [strip, colour] : kemu::ui::widgets::map_pin::pin_fills(kemu::ui::tokens::client_theme(), x, y)) {
            canvas.fill(strip, colour.to_color());
        }
    }
    const float c = std::min(std::max(zoom, 1.0f), 4.0f);
    const float mx = px0 - static_cast<float>(pan_x) * zoom, my = py0 - static_cast<float>(pan_y) * zoom;
    const Color white = Color::from_srgb8(244, 244, 244, 1.0f);
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-c, 0.0f}, {c, 0.0f}, {0.0f, -c}, {0.0f, c}}) {
        canvas.fill({mx + dx - c / 2, my + dy - c / 2, c, c}, white);
    }
    canvas.pop_clip();

    // 4. The party's dots, over the clip's edge.
    if (party == nullptr) return;
    for (auto dot : app::party::minimap_dots(party->members, rect, zoom, cx, cy, position.z)) {
        const bool here = dot.floor == 2;
        const Color colour = here && dot.highlight ? Color::from_srgb8(255, 224, 80, 1.0f)
                                                   : Color::from_srgb8(102, 200, 102, here ? 1.0f : 0.5f);
        if (dot.rect.w < 2 || dot.rect.h < 2) {
            const float mid_x = dot.rect.x + dot.rect.w / 2, mid_y = dot.rect.y + dot.rect.h / 2;
            dot.rect = {mid_x - 1, mid_y - 1, 2, 2};
        }
        if (dot.highlight) {
            canvas.fill({dot.rect.x - 1, dot.rect.y - 1, dot.rect.w + 2, dot.rect.h + 2},
                        Color::from_srgb8(32, 32, 32, 1.0f));
        }
        canvas.fill(dot.rect, colour);
    }
}

}  // namespace vandel::app::minimap
