// The left-button gestures of the key-to-action mapper on what the client draws itself: a press picks what
// the gesture acts on (the crosshair's target, the console's top edge, a container window, an item to
// drag), a drag follows the pointer, and the release after a drag finishes it: an item dropped on a
// container window, an equipment slot, the loot panel or the map is moved there. A press and release
// without a drag is a click (mouse_click.cpp).

#include <algorithm>
#include <cmath>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/container_location.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/map_view_input.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel {

namespace world = kemu::game::world;
using world::Position;

void ClientApp::route_left_down(kemu::platform::Modifiers m, float x, float y) {
    auto& containers = feature<app::containers::ContainersFeature>();
    // 1. No press lands on the bestiary tracker until its own test says so.
    feature<app::cyclopedia::CyclopediaFeature>().ui.bestiary.tracker_pressed = false;
    // 2. An open menu takes the click at the release; behind a modal nothing starts.
    if (feature<app::context_menu::ContextMenuFeature>().menu || modal_open()) return;
    // 3. With a crosshair up the release picks the target, over the tracker as anywhere else.
    if (feature<app::map_pick::MapPickFeature>().crosshair.kind != app::map_pick::CrosshairKind::None) {
        routing.crosshair_press = true;
        drag_pointer = {x, y};
        return;
    }
    // 4. The bestiary tracker's panel.
    if (feature<app::cyclopedia::CyclopediaFeature>().bestiary_tracker_press(x, y)) return;
    // 6. The console's top edge, 3 px either side.
    if (renderer && live_panels.chat) {
        const auto [w, h] = window_size();
        const auto console = hud(w, h).console;
        if (console.x <= x && x <= console.x + console.w && console.y - 3 <= y && y <= console.y + 3) {
            feature<app::chat::ChatFeature>().grip_drag = true;
            update_hover_cursor();
            return;
        }
    }
    // The console's rows: where a character selection would start.
    if (feature<app::chat::ChatFeature>().chat_rows_press(x, y)) return;
    // 13. A container window comes to the top; its header strip starts nothing here.
    for (auto it = containers.windows.rbegin(); it != containers.windows.rend(); ++it) {
        if (!it->rect.contains(x, y)) continue;
        std::rotate(std::prev(it.base()), it.base(), containers.windows.end());
        if (y < containers.windows.back().rect.y + 18.0f) return;
        break;
    }
    // The Map View's well: a drag pans the minimap, a click without one walks.
    if (app::minimap::map_view_press(*this, x, y)) {
        drag_pointer = {x, y};
        return;
    }
    // 16. What a drag from here would carry.
    item_drag = item_drag_origin(m.ctrl, x, y);
    drag_pointer = {x, y};
    pointer_dragging = false;
}

void ClientApp::route_left_drag(float x, float y, float dy) {
    drag_pointer = {x, y};
    if (app::minimap::map_view_drag(*this, x, y)) return;
    if (item_drag && !pointer_dragging) {
        pointer_dragging = true;
        update_hover_cursor();
    }
    feature<app::chat::ChatFeature>().chat_rows_drag(x, y);
    // 9. The console's height follows the pointer, 90 px at least and 260 px less than the window at most.
    if (feature<app::chat::ChatFeature>().grip_drag && renderer) {
        const float window_h = window_size().second;
        chat_height = std::min(std::max(chat_height - dy, 90.0f), std::max(window_h - 260.0f, 90.0f));
    }
}

void ClientApp::route_left_up() {
    auto& containers = feature<app::containers::ContainersFeature>();
    // 3. The crosshair's target.
    if (std::exchange(routing.crosshair_press, false)) return resolve_use_with(drag_pointer.first, drag_pointer.second);
    // 5.-7. The menu closes; the console's edge is saved where it was left. Panel drags and resizes end in
    // the dock's own pointer route.
    if (feature<app::context_menu::ContextMenuFeature>().menu)
        feature<app::context_menu::ContextMenuFeature>().close_context_menu();
    if (std::exchange(feature<app::chat::ChatFeature>().grip_drag, false)) save_settings();
    feature<app::minimap::MinimapFeature>().view.fullmap_drag.reset();
    feature<app::chat::ChatFeature>().chat_rows_release();
    const auto finish = [&] {
        pointer_dragging = false;
        update_hover_cursor();
    };
    // 8. A spell carried from the cyclopedia's list ended at its release, after the UI (app/input/input.cpp).
    // 9. The dragged item.
    const auto origin = std::exchange(item_drag, std::nullopt);
    if (!origin) return finish();
    const auto [x, y] = drag_pointer;
    const auto* game = in_world ? this->game.get() : nullptr;
    const kemu::dat::ThingType* type = things ? kemu::game::item_type(*things, origin->item_id) : nullptr;
    // An unknown type counts as stackable.
    const bool stackable = type == nullptr || type->has_flag(kemu::dat::flag::stackable);

    // 10. An item dropped on an action-bar cell becomes that cell's item use.
    if (const auto cell = feature<app::hotkeys::HotkeysFeature>().cell_under(x, y)) {
        feature<app::hotkeys::HotkeysFeature>().drop_item_on_cell(cell->bar, cell->cell, origin->item_id, origin->count);
        return finish();
    }
    // 11. A quick-loot category takes a container from a container or an equipment slot.
    if (const auto category = loot_drop_category(x, y)) {
        const auto from = app::input::origin_location(*origin);
        // Without the type table every item counts as a container; an id the table lacks is refused. A
        // container number the location cannot hold gives no location, so nothing is sent.
        const bool container = !things || (type != nullptr && type->has_flag(kemu::dat::flag::container));
        if (game != nullptr && game->player_id != 0 && game->quick_loot && origin->kind != app::drag::OriginKind::MapSquare &&
            from && container && !send_game_command(net::cmd::SetLootContainer{*category, *from, origin->item_id, 0})) {
            show_walk_failure(app::not_sent_text);
        }
        return finish();
    }
    // 13. Where it lands: a container window's cell, an equipment slot, or the map.
    std::optional<Position> target;
    if (const auto window = std::ranges::find_if(containers.windows.rbegin(), containers.windows.rend(),
                                                 [&](const auto& w) { return w.rect.contains(x, y); });
        window != containers.windows.rend()) {
        const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
        std::optional<std::size_t> slot;
        if (cell != window->slots.end()) {
            slot = static_cast<std::size_t>(cell - window->slots.begin());
        } else if (!window->slots.empty()) {
            slot = window->slots.size() - 1;
        } else if (game != nullptr) {
            const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
            const std::size_t capacity = open == game->windows->containers.end() ? 0 : std::min<std::size_t>(open->capacity, 255);
            if (capacity > 0) slot = capacity - 1;
        }
        if (slot) target = windows::containers::slot_location(window->container_id, *slot);
    } else if (const auto equipment = equipment_slot_at(x, y)) {
        target = Position{65535, *equipment, 0};
    } else if (const auto square = tile_at_screen(x, y); square && game != nullptr && game->world) {
        const world::TileView* tile = game->world->tile(*square);
        target = square;
        if ((tile == nullptr || tile->empty()) && things) {
            const auto fade_of = [&](std::uint8_t floor) { return floor < 16 ? scene.floor_fade.opacities[floor] : 0.0f; };
            if (const auto lower = app::input::lower_floor_target(*square, *game->world, *things, fade_of)) target = lower;
        }
    }
    if (!target) return finish();

    // 14.-15. The move, or the amount first.
    const auto outcome = app::input::drop_on(*origin, *target, stackable, routing.button_modifiers.shift);
    if (const auto* ask = std::get_if<app::input::AskAmount>(&outcome)) {
        feature<app::dialogs::MoveDialogFeature>().open(*ask);
    } else if (const auto* move = std::get_if<net::cmd::MoveItem>(&outcome)) {
        if (!send_game_command(*move)) show_walk_failure(app::not_sent_text);
    }
    finish();
}

}  // namespace vandel
