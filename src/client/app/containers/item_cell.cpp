/*
 * Draws one item slot in layers: the sunken background first, then the sprite, then the number on
 * top. A missing item, or an id the things table does not know, ends the drawing after the
 * background, so the slot still shows as empty.
 */
#include "client/app/containers/item_cell.hpp"

#include <algorithm>
#include <string>

#include "client/chrome/chrome.hpp"
#include "client/frame/outlined_text.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::containers {

namespace {

constexpr float count_size = 11;

}  // namespace

void draw_cell_count(kemu::graphics::Renderer& renderer, std::uint32_t count, const kemu::graphics::Color& colour,
                     const kemu::graphics::Rect& rect) {
    const std::string text = std::to_string(count);
    const float w = renderer.measure_text(text, count_size);
    // The measured width makes the text right-aligned: in a cell with x 10 and w 32, a 12 px wide
    // number starts at 10 + 32 - 12 - 3 = 27.
    frame::queue_outlined_text(renderer, text, colour, rect.x + rect.w - w - 3, rect.y + rect.h - 12, count_size);
}

void draw_item_cell(kemu::graphics::Renderer& renderer, const kemu::dat::Things& things,
                    const kemu::dat::spr::Sprites& sprites, std::optional<std::pair<std::uint16_t, std::uint16_t>> item,
                    const kemu::graphics::Rect& rect) {
    chrome::hud_sunken(renderer, rect, kemu::graphics::Color::from_srgb8(0x16, 0x16, 0x19, 1.0f));
    if (!item) return;
    const auto* type = things.get(kemu::dat::ThingCategory::Item, item->first);
    if (!type) return;
    const auto [id, count] = *item;
    // Clamping comes before the narrowing cast, which would otherwise turn 256 into 0. A count of
    // 300 picks the sprite for 255, while the number drawn below still reads 300.
    if (const auto sprite = item_sprite::stack_sprite_id(*type, static_cast<std::uint8_t>(std::min<std::uint16_t>(count, 255)))) {
        frame::RendererTarget target(renderer);
        frame::place_hud_cell_alpha(target, sprites, *sprite, *sprite, rect, 1.0f);
    }
    if (count > 1 && (type->has_flag(kemu::dat::flag::stackable) || type->has_flag(kemu::dat::flag::chargeable))) {
        draw_cell_count(renderer, count, kemu::graphics::Color::from_srgb8(231, 231, 231, 1.0f), rect);
    }
}

}  // namespace vandel::app::containers
