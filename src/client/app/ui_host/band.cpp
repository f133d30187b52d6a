// The modal band: the last application step of a world frame. It polls what lives outside the message flow,
// paints the roots whose pictures need a painter of their own, and draws what lies above every window: the
// full map, the application tooltip, the ghost of what is dragged and the overlay messages. Everything it
// queues itself lands in the renderer's first window layer, whose fills the input routing treats as blocking
// clicks to the world; only the overlay messages go to the overlay layer, above every window. UI thread.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "client/actionbar/action_bar.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"

#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/chrome/chrome.hpp"
#include "client/frame/overlay_target.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/hud/equipment/item_tooltip.hpp"
#include "client/hud/hotkey_bar/hotkey_bar.hpp"
#include "client/hud/minimap/minimap_picture.hpp"
#include "client/outfit/stack_sprite.hpp"
#include "client/spells/table.hpp"
#include "client/windows/containers/torch.hpp"
#include "client/windows/item_sprites.hpp"
#include "client/windows/text/overlay_message.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

using kemu::graphics::Color;
using kemu::graphics::Layer;
using kemu::graphics::Rect;
using kemu::ui::tree::Ui;

constexpr float ghost_side = 32.0f, ghost_offset = 16.0f;
constexpr float ghost_text_size = 9.0f;

// The bar and cell a dragged action-bar payload names: a cell of the bars directly, or a hotkey-bar cell by
// its widget path. Not range-checked.
std::optional<std::pair<std::size_t, std::size_t>> dragged_cell(const kemu::ui::dnd::Payload& payload) {
    if (const auto* cell = std::get_if<kemu::ui::dnd::Payload::BarCell>(&payload.value)) {
        return std::pair<std::size_t, std::size_t>{cell->bar, cell->cell};
    }
    const auto* named = std::get_if<kemu::ui::dnd::Payload::Named>(&payload.value);
    if (!named) return std::nullopt;
    const auto cell = hud::hotkey_bar::parse_action_cell(named->text);
    if (!cell) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{cell->first, cell->second};
}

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
                                                     feature<app::panels::PanelsFeature>().hover_dwell_at(px, py);
    // A window or dialog in front of the map covers it (the full map alone keeps its own tooltips), and so does
    // a window standing over the pointer; the crosshair's own hint stands where the tooltip would.
    const bool covered = features.covers_world(px, py) || modal_open_except(13);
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

    // 4. The ghost of what is dragged, a 32 px box up and left of the pointer.
    const Rect ghost{px - ghost_offset, py - ghost_offset, ghost_side, ghost_side};
    const auto ghost_item = [&](std::uint16_t id, std::uint8_t count) {
        if (!target || !things || !sprites) return;
        const auto* type = things->get(kemu::dat::ThingCategory::Item, id);
        if (!type || type->sprites.empty()) return;
        if (const auto sprite = outfit::stack_sprite_id(*type, count)) {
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
    if (carrying_item) {
        ghost_item(item_drag->item_id, item_drag->count);
    } else if (const auto cell = carried_payload ? dragged_cell(*carried_payload) : std::nullopt;
               cell && cell->first < app::hotkeys::kBars && cell->second < actionbar::kCells) {
        const auto& bar = feature<app::hotkeys::HotkeysFeature>().state.bar(cell->first);
        if (const auto& binding = bar.cells[cell->second]) {
            if (const auto* item = std::get_if<actionbar::ItemSlot>(&binding->slot)) {
                ghost_item(item->id, item->count);
            } else {
                ghost_label(actionbar::slot_label(binding->slot));
            }
        }
    } else if (archive_spell && archive_spell->index < spells::kSpellCount) {
        ghost_label(std::string(spells::table()[archive_spell->index].name));
    }
    to_band();

    // 5. The overlay messages over the game view: the screen places, then the cascade below the centre ones.
    //    They stand above every open window: a refusal caused by a window shows where the player looks, not
    //    under the window (tooltips and menus, painted later in the same layer, still cover them).
    if (renderer) renderer->layer = Layer::overlay();
    if (settings.show_text_messages && target) {
        const auto [sw, sh] = renderer ? std::pair{static_cast<float>(renderer->width()), static_cast<float>(renderer->height())}
                                       : window_size();
        const Rect v = hud(sw, sh).map;
        const auto draw = [&](const chat::ScreenMessage& message, float top, float size, float width) {
            return windows::text::draw_overlay_message(*target, message, now, v.x, v.w, top, size, width).first;
        };
        const auto place = [&](chat::ScreenZone zone, float top, float size, float width) {
            const auto& message = screen_messages.at(zone);
            return message ? draw(*message, top, size, width) : 0.0f;
        };
        place(chat::ScreenZone::Zone0, v.y + 0.30f * v.h, 16, 360);
        // What a Look answers is read where the player looked, which is often a window over the map (an item of a
        // trade or a shop), as is a window's refusal on the status line.
        place(chat::ScreenZone::Zone1, v.y + 0.45f * v.h, 16, 360);
        const float centre = place(chat::ScreenZone::Zone2, v.y + 0.60f * v.h, 17, 360);
        place(chat::ScreenZone::StatusLine, v.y + v.h - 24, 16, v.w);
        const float private_place = place(chat::ScreenZone::Zone5, v.y + 0.60f * v.h, 17, 360);
        place(chat::ScreenZone::Zone6, v.y + 0.10f * v.h, 16, 275);
        float top = v.y + 0.60f * v.h + std::max(centre, private_place);
        for (const auto& message : feature<app::chat::ChatFeature>().visible_overlays(now))
            top += draw(message, top, 17, 360);
    }

    // 6. Back to the first base layer.
    if (renderer) renderer->layer = Layer::base0();
}

std::optional<std::pair<std::string, bool>> ClientApp::band_tooltip(float x, float y) const {
    auto& minimap = feature<app::minimap::MinimapFeature>();
    using Tip = std::pair<std::string, bool>;
    // 1. The full map, while nothing stands over it.
    if (minimap.view.fullmap_open) {
        // The full map itself is the one window that may be open under its tooltip.
        constexpr std::uint8_t full_map_toggle = 13;
        if (modal_open_except(full_map_toggle) || any_window_open()) {
            return std::nullopt;
        }
        const auto view = fullmap_view();
        if (!view) return std::nullopt;
        if (ui.state == ui_host::UiSlot::State::Ready) {
            if (const auto buttons = ui.tree->rect("fullmap"); buttons && buttons->contains(x, y)) return std::nullopt;
        }
        const auto square = view->tile_at(x, y);
        if (const auto& pin = minimap.view.pin; pin && square && *square == pin->at) return Tip{pin->label, false};
        if (const auto mark = view->mark_at(minimap.marks, x, y); mark && !mark->description.empty()) {
            return Tip{mark->description, false};
        }
        if (square) {
            if (const auto town = app::minimap::towns::town_at(square->x, square->y)) return Tip{std::string(*town), false};
        }
        return std::nullopt;
    }
    // 2. The minimap panel's marks.
    if (const auto view = map_view_at(x, y)) {
        if (const auto mark = view->mark_at(minimap.marks, x, y); mark && !mark->description.empty()) {
            return Tip{mark->description, false};
        }
    }
    // 3. The chat's say-mode button.
    if (auto text = say_mode_tooltip_at(x, y)) return Tip{std::move(*text), false};
    // 4. The chat's stay-on toggle.
    if (auto text = chat_toggle_tooltip_at(x, y)) return Tip{std::move(*text), false};
    // 5.-6. The skills, condition, vitals and loot panels.
    if (auto text = feature<app::panels::PanelsFeature>().panel_tooltip_at(x, y)) return Tip{std::move(*text), false};
    // 7. Items in the equipment slots and the top thing of the map square under the pointer.
    if (!things) return std::nullopt;
    if (const auto slot = equipment_slot_at(x, y); slot && game) {
        for (const auto& entry : game->belongings->inventory) {
            if (entry.slot == *slot && entry.item) {
                return Tip{hud::equipment::item_tooltip_text(*things, entry.item->id, entry.item->count), true};
            }
        }
    }
    if (!game || !game->world) return std::nullopt;
    const auto square = tile_at_screen(x, y);
    if (!square) return std::nullopt;
    const auto* tile = game->world->tile(*square);
    if (!tile || tile->empty()) return std::nullopt;
    const auto& thing = (*tile)[app::map_pick::top_look_index(*tile, *things)];
    if (const auto* item = std::get_if<kemu::game::world::Item>(&thing)) {
        return Tip{hud::equipment::item_tooltip_text(*things, item->id, item->count), true};
    }
    if (const auto* creature = std::get_if<kemu::game::world::Creature>(&thing)) {
        return Tip{fmt::format("{}\ncreature", creature->name), true};
    }
    return std::nullopt;
}

}  // namespace vandel
