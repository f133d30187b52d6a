/*
 * Turns the cells of a thing type into queued sprites. A cell reference, pattern and phase give a
 * sprite id, the fitting functions give destination rectangles, and the placing functions decode
 * the pixels, upload them under a key on first use and queue that key. The target's atlas is the
 * only cache, and it is asked before anything is decoded. Plain sprites use their id as the key,
 * while coloured and blackened variants set high bits, so they never replace the plain picture. A
 * cell without a sprite, pixels or a successful upload is skipped, and the next call tries again.
 */
#include "client/frame/sprite_cells.hpp"

#include <algorithm>

#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/view.hpp"
#include "graphics/renderer.hpp"

namespace vandel::frame {

namespace spr = kemu::dat::spr;
using kemu::dat::ThingType;

// ---- The renderer as a sprite target

bool RendererTarget::has_sprite(std::uint64_t key) const { return m_renderer.has_sprite(key); }
bool RendererTarget::upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) {
    // Only whether the renderer returned a value is kept; an empty result is the refusal on which
    // the placing functions skip the cell.
    return m_renderer.upload_sprite(key, pixels).has_value();
}
void RendererTarget::show_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    m_renderer.show_sprite(key, dest, alpha);
}
void RendererTarget::show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    m_renderer.show_hud_sprite(key, dest, alpha);
}
void RendererTarget::show_sprite_silhouette(std::uint64_t key, const Rect& dest, const kemu::graphics::Color& c) {
    m_renderer.show_sprite_silhouette(key, dest, c);
}
void RendererTarget::show_aura(const Rect& dest, const kemu::graphics::Color& c) { m_renderer.show_aura(dest, c); }
void RendererTarget::queue_text(std::string_view text, const kemu::graphics::Color& c, float x, float y, float size) {
    m_renderer.queue_text(text, c, x, y, size);
}
void RendererTarget::queue_world_outlined_text(std::string_view text, const kemu::graphics::Color& c,
                                               const kemu::graphics::Color& outline, kemu::graphics::FontStyle style,
                                               float x, float y, float size) {
    m_renderer.queue_world_outlined_text(text, c, outline, style, x, y, size);
}

// ---- Keys and sprite choice

std::uint64_t outfit_key(std::uint16_t sprite_id, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
                         std::uint8_t feet) {
    // Bit 63 keeps these keys apart from plain sprite ids, which end at 65535, and from silhouette
    // keys, whose top byte leaves that bit clear. Sprite 100 with colours 1, 2, 3, 4 gives
    // 0x8000040302010064, so each colour combination takes its own atlas entry.
    return (std::uint64_t{1} << 63) | (std::uint64_t{feet} << 40) | (std::uint64_t{legs} << 32) |
           (std::uint64_t{body} << 24) | (std::uint64_t{head} << 16) | sprite_id;
}

// The top byte separates the blackened pixels from the plain sprite of the same id.
std::uint64_t silhouette_key(std::uint16_t sprite_id) { return (std::uint64_t{0x5B} << 56) | sprite_id; }

std::uint64_t outfit_colours(std::uint8_t head, std::uint8_t body, std::uint8_t legs, std::uint8_t feet) {
    // Bit 0 is set even when all four colours are 0, which keeps that choice distinct from a plain
    // 0, meaning no colouring. Colours 1, 2, 3, 4 give 0x0403020101.
    return 1u | (std::uint64_t{head} << 8) | (std::uint64_t{body} << 16) | (std::uint64_t{legs} << 24) |
           (std::uint64_t{feet} << 32);
}

namespace {

// Callers rely on this before they divide by `phases` or subtract 1 from `pattern_x`; a zero there
// would be a division by zero or wrap to a huge index.
bool has_cells(const ThingType& t) {
    return t.width && t.height && t.layers && t.pattern_x && t.pattern_y && t.pattern_z && t.phases;
}

// Both ways a lookup can come back without pixels become one empty result. The pixels are returned
// by value, so a caller may edit them without touching the sprite store.
std::optional<spr::SpritePixels> decode(const spr::Sprites& sprites, std::uint16_t id) {
    auto pixels = sprites.sprite(id);
    if (!pixels || !*pixels) return std::nullopt;
    return **pixels;
}

// The upload rule: decode on first use; an empty sprite or a refused upload draws nothing this time.
bool ensure_uploaded(SpriteTarget& target, const spr::Sprites& sprites, std::uint16_t sprite_id, std::uint64_t key) {
    // Asking the atlas first saves the decode for known keys. An empty sprite is never stored, so
    // it is looked up again on each call.
    if (target.has_sprite(key)) return true;
    const auto pixels = decode(sprites, sprite_id);
    if (!pixels) return false;
    return target.upload_sprite(key, *pixels);
}

}  // namespace

std::optional<std::uint16_t> cell_sprite(const ThingType& type, CellRef cell, Pattern pattern, std::uint32_t phase) {
    if (!has_cells(type)) return std::nullopt;
    // The phase wraps, so a running counter may be passed: phase 7 of a type with 3 phases gives
    // 1. Column, row, layer and pattern do not wrap; only the resulting index is checked against
    // the list.
    const std::size_t index =
        type.sprite_index(cell.column, cell.row, cell.layer, pattern.x, pattern.y, pattern.z, phase % type.phases);
    if (index >= type.sprites.size()) return std::nullopt;
    return type.sprites[index];
}

// ---- Fitting

std::vector<PlacedCell> fit_cells(std::uint32_t columns, std::uint32_t rows, const Rect& rect) {
    // A zero count would divide by zero below, so it is treated as one cell.
    columns = std::max(columns, 1u);
    rows = std::max(rows, 1u);
    // The cell side is the largest square that fits both ways, and the grid is centred by its
    // right and bottom edges because cells are counted from there. For 2 x 1 cells in a 64 x 64
    // rectangle at the origin, the side is 32, right is 64 and bottom is 48; cell 0 lands at (32,
    // 16) and cell 1 at (0, 16).
    const float s = std::min(rect.w / static_cast<float>(columns), rect.h / static_cast<float>(rows));
    const float right = rect.x + (rect.w + s * static_cast<float>(columns)) * 0.5f;
    const float bottom = rect.y + (rect.h + s * static_cast<float>(rows)) * 0.5f;
    std::vector<PlacedCell> cells;
    cells.reserve(std::size_t{columns} * rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            cells.push_back({c, r, {right - static_cast<float>(c + 1) * s, bottom - static_cast<float>(r + 1) * s, s, s}});
        }
    }
    return cells;
}

std::vector<PlacedCell> fit_bounds_cells(std::uint32_t columns, std::uint32_t rows, std::optional<PixelBounds> bounds,
                                         const Rect& rect) {
    // A missing, empty or inverted box falls back to the whole grid, which also keeps both
    // divisors below above zero.
    if (!bounds || bounds->x0 >= bounds->x1 || bounds->y0 >= bounds->y1) return fit_cells(columns, rows, rect);
    const auto& b = *bounds;
    const float bw = static_cast<float>(b.x1 - b.x0);
    const float bh = static_cast<float>(b.y1 - b.y0);
    // The scale makes the opaque box, not the grid, fill the rectangle. A box from 8 to 24 on both
    // axes in a 64 x 64 rectangle at the origin gives scale 4, so its single cell is placed at
    // (-32, -32) with side 128. Cells may therefore reach outside the rectangle, but the box
    // itself stays within it.
    const float o = std::min(rect.w / bw, rect.h / bh);
    const float left = rect.x + (rect.w - bw * o) * 0.5f;
    const float top = rect.y + (rect.h - bh * o) * 0.5f;
    std::vector<PlacedCell> cells;
    for (std::uint32_t r = 0; r < rows; ++r) {
        // Row 0 is the bottom one, so its pixels start lowest: with 2 rows it begins at 32 and row
        // 1 at 0. Cells wholly outside the box are left out.
        const std::uint32_t pixel_top = (rows - 1 - r) * 32;
        if (pixel_top >= b.y1 || pixel_top + 32 <= b.y0) continue;
        for (std::uint32_t c = 0; c < columns; ++c) {
            const std::uint32_t pixel_left = (columns - 1 - c) * 32;
            if (pixel_left >= b.x1 || pixel_left + 32 <= b.x0) continue;
            cells.push_back({c, r,
                             {(static_cast<float>(pixel_left) - b.x0) * o + left,
                              (static_cast<float>(pixel_top) - b.y0) * o + top, 32.0f * o, 32.0f * o}});
        }
    }
    return cells;
}

// Measures layer 0 at phase 0 only. Each call decodes and scans every cell again, since nothing is
// remembered here.
std::optional<PixelBounds> thing_alpha_bounds(const spr::Sprites& sprites, const ThingType& type, Pattern pattern) {
    if (!has_cells(type)) return std::nullopt;
    // The minima start at the top and the maxima at 0, so the first opaque pixel sets all four.
    // The maxima are exclusive and at least 1 from then on, which is why `x1 == 0` means no opaque
    // pixel was found.
    std::uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;
    for (std::uint32_t r = 0; r < type.height; ++r) {
        for (std::uint32_t c = 0; c < type.width; ++c) {
            const auto id = cell_sprite(type, {c, r, 0}, pattern, 0);
            if (!id) continue;
            const auto pixels = decode(sprites, *id);
            if (!pixels) continue;
            const std::uint32_t left = (type.width - 1u - c) * 32, top = (type.height - 1u - r) * 32;
            for (std::uint32_t py = 0; py < 32; ++py) {
                for (std::uint32_t px = 0; px < 32; ++px) {
                    if ((*pixels)[(py * 32 + px) * 4 + 3] == 0) continue;
                    x0 = std::min(x0, left + px), y0 = std::min(y0, top + py);
                    x1 = std::max(x1, left + px + 1), y1 = std::max(y1, top + py + 1);
                }
            }
        }
    }
    if (x1 == 0) return std::nullopt;
    return PixelBounds{static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0), static_cast<std::uint16_t>(x1),
                       static_cast<std::uint16_t>(y1)};
}

// ---- Placing

void place_hud_cell_alpha(SpriteTarget& target, const spr::Sprites& sprites, std::uint16_t sprite_id,
                          std::uint64_t key, const Rect& rect, float alpha) {
    // The key names the atlas entry and `sprite_id` only the pixels to fill it with; once the key
    // is present, the id is no longer looked at. A caller passing its own key must keep it unique
    // to those pixels.
    if (ensure_uploaded(target, sprites, sprite_id, key)) target.show_hud_sprite(key, rect, alpha);
}

void place_outfit_cell(SpriteTarget& target, const spr::Sprites& sprites, const ThingType& type, CellRef cell,
                       Pattern pattern, std::uint32_t phase, float alpha, std::uint64_t colours, const Rect& rect,
                       bool hud) {
    const auto base_id = cell_sprite(type, cell, pattern, phase);
    if (!base_id) return;
    auto show = [&](std::uint64_t key, float a) {
        if (hud) {
            target.show_hud_sprite(key, rect, a);
        } else {
            target.show_sprite(key, rect, a);
        }
    };
    // 1. Coloured: the mask is the same cell on the next layer up.
    if (colours & 1u) {
        // Reads the bytes packed by `outfit_colours`: 1 is head, 2 body, 3 legs and 4 feet.
        const auto c = [&](int byte) { return static_cast<std::uint8_t>(colours >> (8 * byte)); };
        const std::uint64_t key = outfit_key(*base_id, c(1), c(2), c(3), c(4));
        // A coloured cell already in the atlas needs neither the mask nor the recolouring, so both
        // are looked up only after this test.
        if (target.has_sprite(key)) return show(key, alpha);
        const auto mask_id = cell_sprite(type, {cell.column, cell.row, cell.layer + 1}, pattern, phase);
        const auto mask = mask_id ? decode(sprites, *mask_id) : std::nullopt;
        const auto base = decode(sprites, *base_id);
        // Without a mask or base pixels, control falls through to the plain sprite. Once the
        // colouring has been made, a refused upload draws nothing in this call instead.
        if (mask && base) {
            const spr::SpritePixels coloured = spr::colorize_outfit(*base, *mask, c(1), c(2), c(3), c(4));
            if (target.upload_sprite(key, coloured)) show(key, alpha);
            return;
        }
    }
    // 2. Plain.
    if (hud) return place_hud_cell_alpha(target, sprites, *base_id, *base_id, rect, 1.0f);
    if (ensure_uploaded(target, sprites, *base_id, *base_id)) target.show_sprite(*base_id, rect, alpha);
}

void place_thing_cells(SpriteTarget& target, const spr::Sprites& sprites, const ThingType& type, Pattern pattern,
                       std::uint64_t colours, std::span<const PlacedCell> cells) {
    // The list can come from either fitting function, so the same still picture is drawn whole or
    // zoomed. Layer 0 is named as the base; the mask is found from it.
    for (const PlacedCell& cell : cells) {
        place_outfit_cell(target, sprites, type, {cell.column, cell.row, 0}, pattern, 0, 1.0f, colours, cell.rect, true);
    }
}

void draw_outfit_preview(SpriteTarget& target, const kemu::dat::Things& things, const spr::Sprites& sprites,
                         std::uint16_t outfit_id, std::array<std::uint8_t, 4> colours, std::uint8_t addons,
                         std::uint8_t direction, const Rect& rect) {
    const ThingType* type = things.get(kemu::dat::ThingCategory::Outfit, outfit_id);
    if (!type || !has_cells(*type)) return;
    // A direction beyond the type's patterns shows its last one: direction 3 of a type with a
    // single pattern becomes 0.
    const std::uint32_t facing = std::min<std::uint32_t>(direction, type->pattern_x - 1u);
    // A type with one layer has no mask layer, so colouring is not asked for.
    const std::uint64_t wanted =
        type->layers > 1 ? outfit_colours(colours[0], colours[1], colours[2], colours[3]) : 0;
    const auto rows = kemu::game::view::outfit_addon_rows(std::min<std::uint8_t>(type->pattern_y, 3), addons);
    // Each row is queued in full over the same fitted rectangles, in the order returned, so the
    // order decides which row comes later.
    for (const std::size_t row : rows) {
        for (const PlacedCell& cell : fit_cells(type->width, type->height, rect)) {
            place_outfit_cell(target, sprites, *type, {cell.column, cell.row, 0},
                              {facing, static_cast<std::uint32_t>(row), 0}, 0, 1.0f, wanted, cell.rect, true);
        }
    }
}

void draw_outfit_silhouette(SpriteTarget& target, const kemu::dat::Things& things, const spr::Sprites& sprites,
                            std::uint16_t outfit_id, const Rect& rect) {
    const ThingType* type = things.get(kemu::dat::ThingCategory::Outfit, outfit_id);
    if (!type || !has_cells(*type)) return;
    // Pattern 2 is used where the type has it, otherwise the last one it has.
    const Pattern south{std::min<std::uint32_t>(type->pattern_x - 1u, 2), 0, 0};
    for (const PlacedCell& cell : fit_cells(type->width, type->height, rect)) {
        const auto id = cell_sprite(*type, {cell.column, cell.row, 0}, south, 0);
        if (!id) continue;
        const std::uint64_t key = silhouette_key(*id);
        if (!target.has_sprite(key)) {
            auto pixels = decode(sprites, *id);
            if (!pixels) continue;
            // Only the colour is cleared; alpha stays, so the shape keeps its soft edges. These
            // changed pixels go to the atlas under their own key, and the work is done once per
            // sprite while it stays there.
            for (std::size_t i = 0; i < pixels->size(); i += 4) {
                if ((*pixels)[i + 3] != 0) (*pixels)[i] = (*pixels)[i + 1] = (*pixels)[i + 2] = 0;
            }
            if (!target.upload_sprite(key, *pixels)) continue;
        }
        target.show_hud_sprite(key, cell.rect, 1.0f);
    }
}

void place_silhouette_cell(SpriteTarget& target, const spr::Sprites& sprites, const ThingType& type,
                           std::uint32_t column, std::uint32_t row, Pattern pattern, std::uint32_t phase,
                           const Rect& rect, const kemu::graphics::Color& colour) {
    const auto id = cell_sprite(type, {column, row, 0}, pattern, phase);
    // The tint is given when the sprite is queued, so this shares the plain sprite's atlas entry
    // instead of storing a variant as `draw_outfit_silhouette` does.
    if (!id || !ensure_uploaded(target, sprites, *id, *id)) return;
    // Eight tinted copies, moved by 2 along the axes and diagonals, form the rim. The untinted
    // sprite is not queued here; that is left to the caller.
    constexpr float offsets[8][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (const auto& o : offsets) {
        target.show_sprite_silhouette(*id, {rect.x + o[0], rect.y + o[1], rect.w, rect.h}, colour);
    }
}

void place_overlay_cells(SpriteTarget& target, const spr::Sprites& sprites, const ThingType& type,
                         std::uint32_t pattern_x, std::uint32_t pattern_y, std::uint32_t phase, float x, float y,
                         float alpha, float tile, std::uint16_t extra) {
    if (!has_cells(type)) return;
    float dx = 0, dy = 0;
    // The shift applies only when the flag is set and a value is present; otherwise it stays zero.
    if (type.has_flag(kemu::dat::flag::displacement) && type.displacement) {
        dx = type.displacement->x, dy = type.displacement->y;
    }
    // Displacement and `extra` are in sprite pixels and are scaled to the tile size together. With
    // a tile of 64, a displacement of 8 and an extra of 4, the cells move 24 left and up.
    const float scale = tile / 32.0f;
    dx = (dx + extra) * scale;
    dy = (dy + extra) * scale;
    for (std::uint32_t r = 0; r < type.height; ++r) {
        for (std::uint32_t c = 0; c < type.width; ++c) {
            const auto id = cell_sprite(type, {c, r, 0}, {pattern_x, pattern_y, 0}, phase);
            if (!id || !ensure_uploaded(target, sprites, *id, *id)) continue;
            // Cell (0, 0) starts at the given point, and higher columns and rows step left and up
            // by a tile, before the common shift.
            target.show_sprite(*id, {x - static_cast<float>(c) * tile - dx, y - static_cast<float>(r) * tile - dy, tile, tile},
                               alpha);
        }
    }
}

void queue_outlined_world_text_styled(SpriteTarget& target, std::string_view text, const kemu::graphics::Color& colour,
                                      kemu::graphics::FontStyle style, float x, float y, float size) {
    // The black outline takes the text's alpha, so a fading text does not leave its outline
    // behind.
    target.queue_world_outlined_text(text, colour, {0.0f, 0.0f, 0.0f, colour.a}, style, x, y, size);
}

}  // namespace vandel::frame
