/*
 * Turns item references and host picture codes into draws on the canvas. A code holds its kind in
 * the top byte and a number in the other 24 bits; `host` splits the two and looks the number up
 * among the rows or the loot. Creature pictures are placed by `outfit_rect` first, loot fills the
 * given rectangle, and the house picture is left to the callback. A picture whose data is not
 * there is skipped silently.
 */
#include "client/app/cyclopedia/bestiary/painter.hpp"

#include <algorithm>
#include <cmath>

#include "client/app/containers/item_cell.hpp"
#include "client/app/cyclopedia/bestiary/bestiary_parts.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::cyclopedia::bestiary {

namespace {

using kemu::graphics::Rect;

constexpr std::uint32_t letter_mask = 0xFF000000, index_mask = 0x00FFFFFF;

}  // namespace

// Only the width of `rect` sets a portrait's scale: 32 x 32 in a 96 px wide square is scaled by
// 1.5 to 48 x 48, at offset 24. A small outfit of 64 x 32 is halved on both sides to 32 x 16.
// Flooring keeps the offset from `rect` whole.
Rect outfit_rect(std::uint32_t code, float w, float h, const Rect& rect) {
    float dw = w, dh = h;
    if ((code & letter_mask) == small_outfit_code) {
        const float factor = std::max(w, h) <= 32 ? 1.0f : 0.5f;
        dw = w * factor;
        dh = h * factor;
    } else {
        const float scale = rect.w / 64;
        dw = w * scale;
        dh = h * scale;
    }
    return {rect.x + std::floor((rect.w - dw) / 2), rect.y + std::floor((rect.h - dh) / 2), dw, dh};
}

void CycPainter::item(kemu::ui::paint::Canvas& canvas, std::uint64_t item_ref, const Rect& rect) {
    if (!things || !sprites) return;
    chrome::ClientSprites(*things, *sprites, chrome::torch_none).item(canvas, item_ref, rect);
}

void CycPainter::host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const Rect& rect) {
    auto* renderer = canvas.renderer();
    if (!things || !sprites || !renderer) return;
    const std::uint32_t letter = code & letter_mask, index = code & index_mask;
    if (letter == portrait_code || letter == silhouette_code || letter == small_outfit_code) {
        // 1.-3. The first row of that id, its outfit, and the outfit's natural size (at most 64 px a side).
        const auto row = std::ranges::find(rows, index, &kemu::game::cyclopedia::BestiaryRow::id);
        if (row == rows.end()) return;
        const auto* type = things->get(kemu::dat::ThingCategory::Outfit, row->look_type);
        if (!type) return;
        // A stored size of 0 counts as one 32 px square, so the picture never shrinks to nothing.
        const float w = std::min(std::max<float>(type->width, 1) * 32, 64.0f);
        const float h = std::min(std::max<float>(type->height, 1) * 32, 64.0f);
        const Rect at = outfit_rect(code, w, h, rect);
        frame::RendererTarget target(*renderer);
        if (letter == silhouette_code) {
            frame::draw_outfit_silhouette(target, *things, *sprites, row->look_type, at);
        } else {
            frame::draw_outfit_preview(target, *things, *sprites, row->look_type, row->colours, 0, 2, at);
        }
        return;
    }
    if (letter == loot_code) {
        // For loot the number is a position in `loot`, not an id, so a code left from a longer
        // list draws nothing.
        if (index >= loot.size()) return;
        const auto& entry = loot[index];
        const auto* type = things->get(kemu::dat::ThingCategory::Item, entry.item);
        const bool counted = type && (type->has_flag(kemu::dat::flag::stackable) || type->has_flag(kemu::dat::flag::chargeable));
        const auto white = kemu::graphics::Color::from_srgb8(244, 244, 244, 1.0f);
        if (entry.max >= 256) {
            // More than a stack holds: the picture of a full stack on a cell without frame, and the count.
            if (type) {
                if (const auto sprite = item_sprite::stack_sprite_id(*type, 255)) {
                    frame::RendererTarget target(*renderer);
                    frame::place_hud_cell_alpha(target, *sprites, *sprite, *sprite, rect, 1.0f);
                }
            }
            containers::draw_cell_count(*renderer, entry.max, white, rect);
            return;
        }
        containers::draw_item_cell(*renderer, *things, *sprites, std::pair{entry.item, entry.max}, rect);
        // Items neither stackable nor chargeable, or of unknown type, get their count here, from 2
        // to 255; a single one shows no number.
        if (!counted && entry.max >= 2) containers::draw_cell_count(*renderer, entry.max, white, rect);
        return;
    }
    // Calling an empty std::function would throw, hence the test.
    if (letter == house_code && house) house(canvas, rect);
}

}  // namespace vandel::app::cyclopedia::bestiary
