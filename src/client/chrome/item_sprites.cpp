/*
 * Draws a packed item reference into a rectangle. The canvas entry point wraps the renderer as a
 * sprite target; the drawing routine then unpacks the reference and takes one of three paths:
 * pouch art, a recoloured torch, or the plain sprite found through the type table.
 */
#include "client/chrome/item_sprites.hpp"

#include <algorithm>

#include "client/chrome/pouch_art.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "dat/things.hpp"

namespace vandel::chrome {

namespace {

constexpr float faded_alpha = 0.35f, dimmed_alpha = 0.8f;

}  // namespace

// For example, 0x0001000000050064 gives id 100, count 5, kind Plain, not faded, dimmed.
ItemRef ItemRef::decode(std::uint64_t reference) {
    return ItemRef{static_cast<std::uint16_t>(reference & 0xFFFF), static_cast<std::uint16_t>((reference >> 16) & 0xFFFF),
                   static_cast<std::uint8_t>((reference >> 32) & 0xFF), ((reference >> 40) & 1) != 0,
                   ((reference >> 48) & 1) != 0};
}

void ClientSprites::item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const kemu::graphics::Rect& rect) {
    auto* renderer = canvas.renderer();
    if (!renderer) return;
    frame::RendererTarget target(*renderer);
    draw_item(target, reference, rect);
}

void ClientSprites::draw_item(frame::SpriteTarget& target, std::uint64_t reference,
                              const kemu::graphics::Rect& rect) const {
    const ItemRef ref = ItemRef::decode(reference);
    // Tested before the type table is consulted, because a pouch's id goes to the pouch art
    // instead. The dimmed flag has no effect here.
    if (ref.kind == ItemRef::Pouch) {
        (void)chrome::draw_pouch_art(target, ref.id, rect, ref.faded ? faded_alpha : 1.0f);
        return;
    }
    if (ref.kind == ItemRef::Torch && (torch & 0xFF) != chrome::torch_none) {
        chrome::draw_torch_sprite(target, things, sprites, reference, torch, rect);
        return;
    }
    const auto* type = things.get(kemu::dat::ThingCategory::Item, ref.id);
    if (!type) return;
    // The count is capped before it is narrowed to 8 bits: 300 becomes 255, where a bare cast
    // would give 44.
    const auto sprite = item_sprite::stack_sprite_id(*type, static_cast<std::uint8_t>(std::min<std::uint16_t>(ref.count, 255)));
    if (!sprite) return;
    // Faded wins when both flags are set; the two alphas are not multiplied.
    const float alpha = ref.faded ? faded_alpha : ref.dimmed ? dimmed_alpha : 1.0f;
    frame::place_hud_cell_alpha(target, sprites, *sprite, *sprite, rect, alpha);
}

}  // namespace vandel::chrome
