// Where a left press would pick up an item: a container window's cell, an equipment slot, or the top movable
// thing of the map square under the point. The press route stores the answer; the drop reads it.

#include <algorithm>

#include "client/app/client_app.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::drag {

namespace {

// A fluid keeps its subtype, 0 (empty) included; any other item is carried with a count of at least 1.
std::uint8_t carried_count(const kemu::dat::Things* types, std::uint16_t item, std::uint8_t count) {
    const bool fluid = types != nullptr && (kemu::game::item_has_flag(*types, item, kemu::dat::flag::fluid_container) ||
                                            kemu::game::item_has_flag(*types, item, kemu::dat::flag::splash));
    return fluid || count > 0 ? count : 1;
}

}  // namespace

}  // namespace vandel::app::drag

namespace vandel {

std::optional<app::drag::ItemDragOrigin> ClientApp::item_drag_origin(bool ctrl, float x, float y) const {
    using app::drag::carried_count;
    using app::drag::ItemDragOrigin;
    using app::drag::OriginKind;
    const kemu::game::GameState* state = game.get();
    const kemu::dat::Things* types = things.get();

    // 1. The window on top decides alone: a cell holding an item, or nothing.
    for (auto window = feature<app::containers::ContainersFeature>().windows.rbegin();
         window != feature<app::containers::ContainersFeature>().windows.rend(); ++window) {
        if (!window->rect.contains(x, y)) continue;
        const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
        if (cell == window->slots.end() || state == nullptr) return std::nullopt;
        const auto open = std::ranges::find_if(state->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
        const auto j = static_cast<std::size_t>(cell - window->slots.begin());
        if (open == state->windows->containers.end() || j >= open->items.size() || j > 255) return std::nullopt;
        const auto [item, count] = open->items[j];
        return ItemDragOrigin{.kind = OriginKind::ContainerSlot, .item_id = item, .count = carried_count(types, item, count),
                              .container = window->container_id, .slot = static_cast<std::uint8_t>(j), .ctrl = ctrl};
    }
    // 2. An equipment slot holding an item.
    if (const auto slot = equipment_slot_at(x, y)) {
        if (state == nullptr) return std::nullopt;
        const auto held = std::ranges::find_if(state->belongings->inventory, [&](const auto& s) { return s.slot == *slot; });
        if (held == state->belongings->inventory.end() || !held->item) return std::nullopt;
        return ItemDragOrigin{.kind = OriginKind::EquipmentSlot, .item_id = held->item->id,
                              .count = carried_count(types, held->item->id, held->item->count), .slot = *slot, .ctrl = ctrl};
    }
    // 3. The map: the thing a drag moves off the square, its stack position held at most at 9.
    const auto square = tile_at_screen(x, y);
    if (!square || types == nullptr || state == nullptr || !state->world) return std::nullopt;
    const auto* tile = state->world->tile(*square);
    if (tile == nullptr) return std::nullopt;
    const auto pick = app::map_pick::top_move_thing(*tile, *types);
    if (!pick) return std::nullopt;
    return ItemDragOrigin{.kind = OriginKind::MapSquare, .item_id = pick->id, .count = carried_count(types, pick->id, pick->count),
                          .square = *square, .stack = std::min<std::uint8_t>(app::map_pick::wire_stack(pick->index), 9),
                          .ctrl = ctrl};
}

}  // namespace vandel
