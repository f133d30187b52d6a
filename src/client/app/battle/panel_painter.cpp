/*
 * Turns the picture codes of side-panel rows into drawing. With a renderer, host wraps it as a
 * sprite target and passes the code to draw_host; without one, only the kinds that canvas fills
 * can draw go on, with a target that refuses sprites. draw_host splits the code into kind and
 * index and leaves unknown kinds undrawn. Item pictures take none of this path and go straight to
 * the borrowed painter.
 */
#include "client/app/battle/panel_painter.hpp"

#include <algorithm>

#include "client/app/render/overhead.hpp"
#include "client/app/render/overhead_colours.hpp"
#include "client/app/render/world.hpp"
#include "client/chrome/pixel_icon.hpp"
#include "client/frame/sprite_cells.hpp"
#include "dat/things.hpp"

namespace vandel::app::battle {

using kemu::graphics::Rect;

namespace {

// Shows icon `index` of a set under its atlas key, uploading it once; false without a picture.
template <std::size_t N>
bool show_icon(frame::SpriteTarget& target, const std::array<chrome::IconCell, N>& icons, std::uint32_t index,
               std::uint64_t key, const Rect& rect) {
    // The index is tested before the array is read, and an empty cell gives false so that the
    // caller can draw something else instead.
    if (index >= N || !icons[index]) return false;
    if (!target.has_sprite(key) && !target.upload_sprite(key, *icons[index])) return false;
    target.show_hud_sprite(key, rect, 1.0f);
    return true;
}

}  // namespace

void PanelPainter::item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const Rect& rect) {
    items.item(canvas, reference, rect);
}

void PanelPainter::host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const Rect& rect) {
    auto* renderer = canvas.renderer();
    if (renderer == nullptr) {
        // Without sprites only the pictures made of fills can be drawn.
        if ((code >> 24) == host_vip_icon || (code >> 24) == host_skull) {
            // Both has_sprite and upload_sprite answer false, so show_icon fails and a skull falls
            // back to the badge made of canvas fills.
            struct NoTarget final : frame::SpriteTarget {
                bool has_sprite(std::uint64_t) const override { return false; }
                bool upload_sprite(std::uint64_t, std::span<const std::uint8_t>) override { return false; }
                void show_sprite(std::uint64_t, const Rect&, float) override {}
                void show_hud_sprite(std::uint64_t, const Rect&, float) override {}
                void show_sprite_silhouette(std::uint64_t, const Rect&, const kemu::graphics::Color&) override {}
                void show_aura(const Rect&, const kemu::graphics::Color&) override {}
                void queue_text(std::string_view, const kemu::graphics::Color&, float, float, float) override {}
                void queue_world_text_styled(std::string_view, const kemu::graphics::Color&, kemu::graphics::FontStyle,
                                             float, float, float) override {}
                void queue_world_outlined_text(std::string_view, const kemu::graphics::Color&,
                                               const kemu::graphics::Color&, kemu::graphics::FontStyle, float, float,
                                               float) override {}
            } none;
            draw_host(none, canvas, code, rect);
        }
        return;
    }
    frame::RendererTarget target(*renderer);
    draw_host(target, canvas, code, rect);
}

void PanelPainter::draw_row_outfit(frame::SpriteTarget& target, const BattleEntry& e, const Rect& square) {
    // The outfit facing south, in the creature's colours; else the item it looks like; else (a player without a
    // look) the shimmer the world draws for the invisible.
    using Kind = OutfitBounds::Kind;
    using kemu::dat::ThingCategory;
    Kind kind = Kind::Effect;
    std::uint16_t id = render::world::invisible_effect;
    if (e.look_type != 0) {
        kind = Kind::Outfit;
        id = e.look_type;
    } else if (e.look_item != 0) {
        kind = Kind::Item;
        id = e.look_item;
    }
    const auto category = kind == Kind::Outfit ? ThingCategory::Outfit
                          : kind == Kind::Item ? ThingCategory::Item
                                               : ThingCategory::Effect;
    const auto* type = things->get(category, id);
    // An id the type table does not hold leaves the square blank.
    if (type == nullptr) return;
    frame::Pattern pattern;
    std::uint64_t colours = 0;
    if (kind == Kind::Outfit) {
        constexpr std::uint32_t south = 2;
        // Clamped to the last column the type has: 4 columns give 2, a single one gives 0. Without
        // the zero test, 0 - 1u would wrap and pick column 2 of none.
        pattern.x = type->pattern_x == 0 ? 0 : std::min<std::uint32_t>(south, type->pattern_x - 1u);
        // Only an outfit with a colour mask (its second layer) is coloured.
        if (type->layers > 1) colours = frame::outfit_colours(e.colours[0], e.colours[1], e.colours[2], e.colours[3]);
    }
    // The colours are not part of the lookup, so creatures of one look share a box whatever their
    // tint.
    const auto box = outfit_bounds.bounds(*sprites, *type, kind, id, pattern);
    frame::place_thing_cells(target, *sprites, *type, pattern, colours,
                             frame::fit_bounds_cells(type->width, type->height, box, square));
}

void PanelPainter::draw_host(frame::SpriteTarget& target, kemu::ui::paint::Canvas& canvas, std::uint32_t code,
                             const Rect& rect) {
    // For example 0x02000003 is kind 2, a skull, with index 3.
    const std::uint32_t kind = code >> 24, index = code & 0xFFFFFF;
    switch (kind) {
        case host_outfit: {
            // draw_row_outfit uses both pointers and the entry without a check, so they are tested
            // here.
            if (index >= entries.size() || things == nullptr || sprites == nullptr) return;
            const Rect square{rect.x + 2, rect.y, 20, 20};
            // Cuts off whatever the placed cells would draw outside the square. The early return
            // inside draw_row_outfit still comes back to pop_clip, which keeps the pair balanced.
            canvas.push_clip(square);
            draw_row_outfit(target, entries[index], square);
            canvas.pop_clip();
            return;
        }
        case host_skull: {
            if (index <= 6 && show_icon(target, skulls, index, skull_key_base + index, rect)) return;
            // No art: the procedural skull badge the world draws over creatures, in its colour.
            const auto glyph = index <= 0xFF ? app::render::skull_glyph(static_cast<std::uint8_t>(index)) : std::nullopt;
            // An index above 0xFF has no glyph instead of being narrowed to a byte, where 0x101
            // would become 1 and show that badge.
            if (!glyph) return;
            const auto colour = kemu::graphics::Color::from_srgb8(glyph->colour.r, glyph->colour.g, glyph->colour.b, 1.0f);
            const kemu::graphics::Color black{0, 0, 0, 1};
            for (const auto& part : app::render::skull_parts(rect.x, rect.y, std::min(rect.w, rect.h))) {
                canvas.fill(part.rect, part.coloured ? colour : black);
            }
            return;
        }
        case host_shield:
            if (index <= 11) show_icon(target, shields, index, shield_key_base + index, rect);
            return;
        case host_vip_icon: {
            // An index past the set and an empty cell both reach draw_pixel_icon as a null
            // picture.
            const auto* art = index < vip_icons.size() && vip_icons[index] ? &*vip_icons[index] : nullptr;
            chrome::draw_pixel_icon(canvas, art, rect);
            return;
        }
        default: return;
    }
}

}  // namespace vandel::app::battle
