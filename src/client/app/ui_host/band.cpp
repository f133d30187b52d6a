// The modal band: the last application step of a world frame. It polls what lives outside the message flow,
// paints the roots whose pictures need a painter of their own, and draws the full map, the application tooltip,
// the ghost of what is dragged and the overlay messages. What it queues itself lands in the renderer's first
// window layer, under every window, whose fills the input routing treats as blocking clicks to the world; only
// the ghost the pointer carries, the status line and what a window's own action brought go to the overlay layer,
// above every window. UI thread.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "client/app/client_app.hpp"
#include "client/app/ui_host/overlay_message.hpp"
#include "client/chrome/chrome.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/overlay_target.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/item_sprite/stack_sprite.hpp"
#include "client/spell_model/table.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {

namespace {

using kemu::graphics::Color;
using kemu::graphics::Layer;
using kemu::graphics::Rect;
using kemu::ui::tree::Ui;

constexpr float ghost_side = 32.0f, ghost_offset = 16.0f;
constexpr float ghost_text_size = 9.0f;

// How long the pointer rests before a tooltip shows: longer where a tooltip would cover what the player reads.
constexpr auto long_dwell = std::chrono::milliseconds(500), short_dwell = std::chrono::milliseconds(400);

}  // namespace

void ClientApp::render_modal_band(kemu::base::SteadyTime now) {
    const auto to_band = [&] {
        if (renderer) renderer->layer = Layer::window(0);
    };

    // 1. Everything queued below goes to the band's layer.
    to_band();

    // 2. Each feature's step in the declared order (the market, the cyclopedia with the house controller's
    //    upkeep, the store, the full map over the whole surface, the outfit window), each back on the band's
    //    layer after it.
    features.band(now, to_band);

    frame::OverlayTarget* target = band_target;
    std::optional<frame::RendererOverlay> own_target;
    if (!target && renderer) target = &own_target.emplace(*renderer);

    // 3. The application tooltip, once the pointer has rested long enough over something that has one.
    const float px = pointer.first, py = pointer.second;
    bool toolkit_drag = false;
    std::optional<kemu::ui::dnd::Payload> carried_payload;
    with_ui([&](ClientApp&, Ui& tree) {
        if (!tree.input_state.drag) return;
        toolkit_drag = true;
        if (const auto* carry = std::get_if<kemu::ui::dnd::Drag::Carry>(&tree.input_state.drag->value)) {
            carried_payload = carry->payload;
        }
    });
    const bool carrying_item = item_drag && pointer_dragging;
    const bool dwell_over = routing.last_move && now - routing.last_move->first >=
                                                     (features.slow_tooltip_at(px, py) ? long_dwell : short_dwell);
    // A window or dialog in front of the map covers it (the full map alone keeps its own tooltips), and so does
    // any window, dialog, menu or bar of the interface standing at the pointer: the tooltips here belong to the
    // map, the full map and the HUD's panels beneath them. The crosshair's own hint stands where the tooltip
    // would.
    const bool covered =
        features.covers_world(px, py) || modal_open_except(app::ToggleId::FullMap) || window_stands_at(px, py);
    // The tooltip belongs to the game screen: the character list drawn over a live session shows none.
    std::optional<std::pair<std::string, bool>> tooltip;
    if (screen == Screen::InGame && dwell_over && !covered && !toolkit_drag && !pointer_dragging && !carrying_item) {
        tooltip = band_tooltip(px, py);
    }
    with_ui([&](ClientApp&, Ui& tree) {
        if (tooltip) {
            tree.host_tooltip = tooltip->first;
            tree.host_tooltip_at = {px, py};
            tree.host_tooltip_lead = tooltip->second;
        } else {
            tree.host_tooltip.reset();
            tree.host_tooltip_lead = false;
        }
    });

    // 4. The ghost of what is dragged, a 32 px box up and left of the pointer, above every window: it is
    //    carried over the shop, the trade or a container to be dropped there.
    const Rect ghost{px - ghost_offset, py - ghost_offset, ghost_side, ghost_side};
    if (target) target->set_layer(Layer::overlay());
    const auto ghost_item = [&](std::uint16_t id, std::uint8_t count) {
        if (!target || !things || !sprites) return;
        const auto* type = things->get(kemu::dat::ThingCategory::Item, id);
        if (!type || type->sprites.empty()) return;
        if (const auto sprite = item_sprite::stack_sprite_id(*type, count)) {
            frame::place_hud_cell_alpha(*target, *sprites, *sprite, *sprite, ghost, 1.0f);
        }
    };
    // A binding other than an item shows its label in a dark box.
    const auto ghost_label = [&](const std::string& label) {
        if (!renderer) return;
        renderer->queue_overlay_fill(ghost, Color::from_srgb8(16, 16, 19, 0.85f));
        const auto lines = renderer->wrap(label, ghost_text_size, ghost_side - 2);
        const float line_height = renderer->text_line_height(ghost_text_size);
        for (std::size_t i = 0; i < lines.size() && (i + 1) * line_height <= ghost_side; ++i) {
            renderer->queue_overlay_text(lines[i], Color::from_srgb8(204, 198, 182, 1.0f), ghost.x + 1,
                                         ghost.y + static_cast<float>(i) * line_height, ghost_text_size);
        }
    };
    // A spell carried from the cyclopedia's archive, by its row in the built-in table.
    const auto* archive_spell = carried_payload ? std::get_if<kemu::ui::dnd::Payload::Spell>(&carried_payload->value) : nullptr;
    // A payload of a feature's own (an action-bar cell) shows what its feature says.
    if (carrying_item) {
        ghost_item(item_drag->item_id, item_drag->count);
    } else if (const auto own = carried_payload ? features.drag_ghost(*carried_payload) : std::nullopt) {
        if (own->item_id != 0) {
            ghost_item(own->item_id, own->count);
        } else {
            ghost_label(own->label);
        }
    } else if (archive_spell && archive_spell->index < spell_model::kSpellCount) {
        ghost_label(std::string(spell_model::table()[archive_spell->index].name));
    }
    to_band();

    // 5. The overlay messages over the game view: the screen places, then the cascade below the centre ones.
    //    The map's messages (the world's texts, talk shown on screen, what is emerging) stay in the band's
    //    layer, under every window. The status line, where a window's refusal is told, and the answer to a look
    //    asked from inside a window stand above the windows, where the player looks (tooltips and menus,
    //    painted later in that layer, still cover them).
    //    A window over the whole map hides them all (the full map), while what stands above it still shows.
    const bool map_hidden = features.covers_map();
    if (settings.show_text_messages && target) {
        const auto [sw, sh] = renderer ? std::pair{static_cast<float>(renderer->width()), static_cast<float>(renderer->height())}
                                       : window_size();
        const Rect v = hud(sw, sh).map;
        const auto draw = [&](const chat_model::ScreenMessage& message, float top, float size, float width) {
            return app::ui_host::draw_overlay_message(*target, message, now, v.x, v.w, top, size, width).first;
        };
        const auto place = [&](chat_model::ScreenZone zone, float top, float size, float width) {
            const auto& message = screen_messages.at(zone);
            if (!message) return 0.0f;
            const bool above = zone == chat_model::ScreenZone::StatusLine || message->over_windows;
            if (!above && map_hidden) return 0.0f;
            target->set_layer(above ? Layer::overlay() : Layer::window(0));
            return draw(*message, top, size, width);
        };
        place(chat_model::ScreenZone::Zone0, v.y + 0.30f * v.h, 16, 360);
        place(chat_model::ScreenZone::Zone1, v.y + 0.45f * v.h, 16, 360);
        const float centre = place(chat_model::ScreenZone::Zone2, v.y + 0.60f * v.h, 17, 360);
        place(chat_model::ScreenZone::StatusLine, v.y + v.h - 24, 16, v.w);
        const float private_place = place(chat_model::ScreenZone::Zone5, v.y + 0.60f * v.h, 17, 360);
        place(chat_model::ScreenZone::Zone6, v.y + 0.10f * v.h, 16, 275);
        float top = v.y + 0.60f * v.h + std::max(centre, private_place);
        target->set_layer(Layer::window(0));
        if (!map_hidden) {
            for (const auto& message : features.cascade_messages(now)) top += draw(message, top, 17, 360);
        }
    }

    // 6. Back to the first base layer.
    if (renderer) renderer->layer = Layer::base0();
}

std::optional<std::pair<std::string, bool>> ClientApp::band_tooltip(float x, float y) const {
    // The sources in their order (app/features.cpp): the full map, the Map View's marks, the console's
    // buttons, the VIP rows, the side panels, the equipment slots and the map square under the pointer.
    std::optional<std::pair<std::string, bool>> tooltip;
    tooltip_sources.run(x, y, tooltip);
    return tooltip;
}

}  // namespace vandel
