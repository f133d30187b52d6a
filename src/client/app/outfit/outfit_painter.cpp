/*
 * Draws the outfit window's three kinds of picture from a numeric code: presets, offered outfits
 * and the large preview. The host entry wraps the canvas's renderer in a sprite target and hands
 * over to draw_host, which reads the code, looks the entry up in the dialog and ends in
 * draw_outfit. Only the preview moves: its walking phase and floor shift are both computed from
 * the time since the dialog opened, so no animation state is stored here. Out-of-range entries and
 * unknown look types draw nothing.
 */
#include "client/app/outfit/outfit_painter.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "client/app/outfit/outfit_dialog.hpp"
#include "client/app/outfit/outfit_widgets.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"
#include "game/view.hpp"

namespace vandel::app::outfit {

using kemu::graphics::Rect;

namespace {

// The look's character square: half the picture's width, centred.
Rect character_square(const Rect& r) {
    // A 66 by 66 picture gives a 33 square at offset 16, since 16.5 is floored to keep the offset
    // whole.
    const float s = r.w / 2;
    return {r.x + std::floor((r.w - s) / 2), r.y + std::floor((r.h - s) / 2), s, s};
}

// fmod keeps the sign of v, so a negative remainder is moved up by one side: -8.25 with side 33
// becomes 24.75. The side must not be zero, which floor_shift checks first.
float wrap(float v, float side) {
    const float m = std::fmod(v, side);
    return m < 0 ? m + side : m;
}

}  // namespace

void draw_outfit(frame::SpriteTarget& target, const kemu::dat::Things& things, const kemu::dat::spr::Sprites& sprites,
                 const PackedLook& look, std::uint8_t direction, std::uint32_t phase, const Rect& rect) {
    const auto* type = things.get(kemu::dat::ThingCategory::Outfit, look.look_type);
    if (!type) return;
    const float s = rect.w;
    const auto rows = kemu::game::view::outfit_addon_rows(std::min<std::uint8_t>(type->pattern_y, 3), look.addons);
    // Types with fewer directions use their last one. The zero test comes first because 0 - 1u
    // would wrap to a huge limit and let every direction through.
    const std::uint32_t d = type->pattern_x == 0 ? 0 : std::min<std::uint32_t>(direction, type->pattern_x - 1u);
    // Only types with more than one layer are tinted; the rest pass 0 for the colours.
    const std::uint64_t colours =
        type->layers > 1 ? frame::outfit_colours(look.colours[0], look.colours[1], look.colours[2], look.colours[3]) : 0;
    const std::uint32_t w = std::max<std::uint32_t>(type->width, 1), h = std::max<std::uint32_t>(type->height, 1);
    for (const std::size_t row : rows) {
        for (std::uint32_t ty = 0; ty < h; ++ty) {
            for (std::uint32_t tx = 0; tx < w; ++tx) {
                // The rect is the bottom-right cell; with a side of 33, tx = 1 lands 33 to the
                // left and ty = 1 lands 33 higher.
                const Rect cell{rect.x - static_cast<float>(tx) * s, rect.y - static_cast<float>(ty) * s, s, s};
                frame::place_outfit_cell(target, sprites, *type, {tx, ty, 0}, {d, static_cast<std::uint32_t>(row), 0},
                                         phase, 1.0f, colours, cell, true);
            }
        }
    }
}

std::uint32_t preview_phase(bool animate, std::uint8_t phases, std::int64_t elapsed_ms) {
    if (!animate || phases <= 1 || elapsed_ms < 0) return 0;
    // With 9 phases, 450 ms gives 1 + 3 % 8 = 4, and 1200 ms is back at 1. The test above keeps
    // the divisor from being zero.
    return 1 + static_cast<std::uint32_t>((elapsed_ms / 150) % (phases - 1));
}

std::pair<float, float> floor_shift(bool animate, std::uint8_t facing, float side, std::int64_t elapsed_ms) {
    if (side <= 0) return {0, 0};
    // The integer division makes the floor move in steps: with side 33 it shifts 8.25 every 50 ms
    // and is back at 0 after four steps. Facing south negates it, so the floor slides up under the
    // character.
    const float d = animate && elapsed_ms > 0 ? std::fmod(static_cast<float>(elapsed_ms / 50) * side * 0.25f, side) : 0.0f;
    switch (facing) {
        case 0: return {0, wrap(d, side)};
        case 1: return {wrap(-d, side), 0};
        case 2: return {0, wrap(-d, side)};
        case 3: return {wrap(d, side), 0};
        default: return {0, 0};
    }
}

void OutfitPainter::item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const Rect& rect) {
    items.item(canvas, reference, rect);
}

void OutfitPainter::host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const Rect& rect) {
    auto* renderer = canvas.renderer();
    if (!renderer) return;
    frame::RendererTarget target(*renderer);
    draw_host(target, code, rect);
}

void OutfitPainter::draw_host(frame::SpriteTarget& target, std::uint32_t code, const Rect& rect) const {
    // The top byte tells the kind of picture and the low 24 bits the position in its list.
    const std::uint32_t letter = code & 0xFF000000u, index = code & 0xFFFFFFu;
    if (letter == preset_picture) {
        if (index >= dialog.presets.size()) return;
        const auto& p = dialog.presets[index];
        draw_outfit(target, things, sprites, {{p.head, p.body, p.legs, p.feet}, p.look, p.addons}, 2, 0, rect);
    } else if (letter == outfit_picture) {
        if (index >= dialog.outfits.size()) return;
        const auto& o = dialog.outfits[index];
        draw_outfit(target, things, sprites, {dialog.colours, o.look_type, o.addons}, 2, 0, character_square(rect));
    } else if (code == preview_picture) {
        const auto t = std::chrono::duration_cast<std::chrono::milliseconds>(now - dialog.opened).count();
        const float s = rect.w / 2;
        // 1. The floor, tiled past the picture on every side so the shift never shows a gap.
        const auto* floor_type = floor ? things.get(kemu::dat::ThingCategory::Item, *floor) : nullptr;
        if (dialog.show_floor && floor_type && s > 0) {
            if (const auto sprite = item_sprite::stack_sprite_id(*floor_type, 1)) {
                const auto [sx, sy] = floor_shift(dialog.animate, dialog.facing, s, t);
                // A 66 by 66 picture has s = 33, so both loops run from -1 to 2. The extra tile at
                // -1 fills the strip that a shift of up to one side opens at the left or top.
                const int rows = static_cast<int>(std::ceil(rect.h / s)), columns = static_cast<int>(std::ceil(rect.w / s));
                for (int r = -1; r <= rows; ++r) {
                    for (int c = -1; c <= columns; ++c) {
                        const Rect tile{rect.x + static_cast<float>(c) * s + sx, rect.y + static_cast<float>(r) * s + sy, s, s};
                        frame::place_hud_cell_alpha(target, sprites, *sprite, *sprite, tile, 1.0f);
                    }
                }
            }
        }
        // 2. The character in the chosen look, walking when animated.
        const bool in_range = dialog.selected_outfit < dialog.outfits.size();
        const std::uint16_t look = in_range ? dialog.outfits[dialog.selected_outfit].look_type : dialog.current_look;
        // Masked by what the outfit offers, so the preview shows no addon that the chosen look
        // would drop.
        const std::uint8_t addons =
            in_range ? static_cast<std::uint8_t>(dialog.outfits[dialog.selected_outfit].addons & dialog.addons) : 0;
        const auto* type = things.get(kemu::dat::ThingCategory::Outfit, look);
        const std::uint32_t phase = type ? preview_phase(dialog.animate, type->phases, t) : 0;
        draw_outfit(target, things, sprites, {dialog.colours, look, addons}, dialog.facing, phase, character_square(rect));
    }
}

}  // namespace vandel::app::outfit
