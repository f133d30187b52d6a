// The actions on what lies under the pointer: a Look at an equipment slot, a container slot or a map
// square, and the click that finishes a pending use-with or trade-with, walking first to a distant target.
// Also the pointer feedback of the game screen: the mouse cursor.

#include <algorithm>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_action.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/net/container_location.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"
#include "game/motion.hpp"
#include "platform/window.hpp"

namespace vandel::app::map_pick {

namespace world = kemu::game::world;

namespace {

// The item in slot n of the first open container with this id.
std::optional<std::uint16_t> container_item(const kemu::game::GameState& game, std::uint8_t id, std::size_t n) {
    for (const auto& c : game.windows->containers) {
        if (c.id != id) continue;
        if (n < c.items.size()) return c.items[n].first;
        return std::nullopt;
    }
    return std::nullopt;
}

// The slot cell of the window under the point, first in slot order.
std::optional<std::size_t> slot_at(const containers::ContainerWindowUi& window, float x, float y) {
    for (std::size_t i = 0; i < window.slots.size(); ++i) {
        if (window.slots[i].contains(x, y)) return i;
    }
    return std::nullopt;
}

// The last window drawn over the point: the one on top.
const containers::ContainerWindowUi* window_at(const std::vector<containers::ContainerWindowUi>& windows,
                                                    float x, float y) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->rect.contains(x, y)) return &*it;
    }
    return nullptr;
}

}  // namespace

bool MapPickFeature::look_at_point(float x, float y) {
    const kemu::game::GameState* game = core.in_world ? core.game.get() : nullptr;
    std::optional<net::cmd::Look> look;
    const auto& container_windows = core.feature<containers::ContainersFeature>().windows;

    // 1. An equipment slot holding an item.
    if (const auto slot = core.feature<panels::PanelsFeature>().equipment_slot_at(x, y); slot && game != nullptr) {
        const auto& inventory = game->belongings->inventory;
        const auto held = std::find_if(inventory.begin(), inventory.end(),
                                       [&](const auto& s) { return s.slot == *slot && s.item.has_value(); });
        if (held != inventory.end()) look = net::cmd::Look{{65535, *slot, 0}, 0};
    }
    // 2. A container slot holding an item, in the window on top.
    if (!look) {
        if (const auto* window = window_at(container_windows, x, y); window != nullptr && game != nullptr) {
            const auto n = slot_at(*window, x, y);
            const auto at = n ? net::slot_location(window->container_id, *n) : std::nullopt;
            if (at && container_item(*game, window->container_id, *n)) look = net::cmd::Look{*at, 0};
        }
    }
    // 3. Otherwise the map square beneath, at the first thing a player means to look at.
    if (!look) {
        const auto square = tile_at_screen(x, y);
        if (!square || game == nullptr || !game->world || !core.things) return false;
        const world::TileView* tile = game->world->tile(*square);
        if (tile == nullptr || tile->empty()) return false;
        look = net::cmd::Look{*square, wire_stack(top_look_index(*tile, *core.things))};
    }
    if (!core.net) {
        core.show_walk_failure(not_sent_text);
        return false;
    }
    // A command the network thread is gone for is dropped; the Look still counts as issued.
    core.send_game_command(std::move(*look));
    return true;
}

void MapPickFeature::resolve_use_with(float x, float y) {
    // 1. One click consumes the crosshair, whatever follows.
    const Crosshair pending = crosshair;
    crosshair.kind = CrosshairKind::None;
    const kemu::game::GameState* game = core.in_world ? core.game.get() : nullptr;
    const auto& container_windows = core.feature<containers::ContainersFeature>().windows;
    auto& walk = core.feature<walk::WalkFeature>();

    // 2. Trade-with: a player under the point gets the trade request.
    if (pending.kind == CrosshairKind::TradeWith) {
        if (window_at(container_windows, x, y) != nullptr) return;
        std::optional<std::uint32_t> target;
        for (const auto& [rect, id] : core.panel_hits) {
            if (rect.contains(x, y)) {
                target = id;
                break;
            }
        }
        if (!target) {
            const auto square = tile_at_screen(x, y);
            const world::TileView* tile = square && game != nullptr && game->world ? game->world->tile(*square) : nullptr;
            if (tile != nullptr) {
                for (const world::Thing& thing : *tile) {
                    const auto* c = std::get_if<world::Creature>(&thing);
                    if (c == nullptr || (c->outfit.look_type == 0 && c->outfit.look_item == 0)) continue;
                    if (c->id != (game ? game->player_id : 0)) target = c->id;
                    break;
                }
            }
        }
        if (!target) target = creature_drawn_at_screen(x, y);
        const std::uint32_t player = game != nullptr ? game->player_id : 0;
        spdlog::info("crosshair: trade pick at={},{} target={}", x, y, target ? std::to_string(*target) : "none");
        if (target && *target != player && *target >= 0x10000000 && *target <= 0x3FFFFFFF) {
            auto pick = app::context_menu::ContextAction::at(app::context_menu::ContextKind::TradeTarget,
                                                                 pending.source, pending.stack, pending.item);
            pick.id = *target;
            core.feature<context_menu::ContextMenuFeature>().perform_context_action(pick);
        }
        return;
    }
    if (pending.kind != CrosshairKind::UseWith) return;

    // 3. Use-with, only while commands can go out.
    if (!core.net) {
        core.show_walk_failure(not_sent_text);
        return;
    }
    auto send_to = [&](Position to, std::uint16_t to_item, std::uint8_t to_stack) {
        core.send_game_command(net::cmd::UseWith{pending.source, pending.item, pending.stack, to, to_item, to_stack});
    };
    auto on_creature = [&](std::uint32_t id) {
        core.send_game_command(net::cmd::UseOnCreature{pending.source, pending.item, pending.stack, id});
    };
    //   a. A container window under the point decides alone.
    if (const auto* window = window_at(container_windows, x, y)) {
        if (const auto n = slot_at(*window, x, y); n && game != nullptr) {
            const auto item = container_item(*game, window->container_id, *n);
            if (const auto at = net::slot_location(window->container_id, *n); item && at) {
                send_to(*at, *item, 0);
            }
        }
        return;
    }
    //   b. A HUD panel row showing a creature.
    for (const auto& [rect, id] : core.panel_hits) {
        if (rect.contains(x, y)) return on_creature(id);
    }
    //   c. Creatures first, for items meant for them.
    const kemu::dat::ThingType* type = core.things ? kemu::game::item_type(*core.things, pending.item) : nullptr;
    const bool for_creatures =
        !core.things || (pending.item != 3180 && pending.item != 3156 &&
                           (type == nullptr || type->has_flag(kemu::dat::flag::multi_use) ||
                            type->has_flag(kemu::dat::flag::fluid_container)));
    if (for_creatures) {
        if (const auto id = use_with_creature_at_screen(x, y)) return on_creature(*id);
    }
    //   d. The square under the point.
    const auto square = tile_at_screen(x, y);
    if (!square) return;
    const Position t = *square;
    //   e. Far: on the player's floor, more than one square away.
    const world::WorldMap* map = game != nullptr && game->world ? &*game->world : nullptr;
    const bool far = map != nullptr && t.z == map->centre.z &&
                     (std::abs(int{t.x} - int{map->centre.x}) > 1 || std::abs(int{t.y} - int{map->centre.y}) > 1);
    //   f. Direct use.
    auto direct = [&] {
        const world::TileView* tile = map != nullptr ? map->tile(t) : nullptr;
        if (tile == nullptr || !core.things) return;
        if (const auto pick = use_with_item_target(*core.things, pending.item, *tile)) {
            send_to(t, pick->id, wire_stack(pick->index));
        }
    };
    if (!core.things || pending.item == 3483 || type == nullptr || !far ||
        type->has_flag(kemu::dat::flag::chargeable)) {
        return direct();
    }
    //   g. Walk first: beside a square nobody can stand on, onto any other.
    Position goal = t;
    if (map->tile(t) != nullptr && !kemu::game::motion::tile_walkable_ignoring_creatures(*map, *core.things, t)) {
        const auto beside = walk.stand_beside(t);
        if (!beside) return direct();
        goal = *beside;
    }
    walk.autowalk_to(goal);
    if (walk.state.goal == goal) {
        walk.state.pending = {.kind = walk::use_with_action,
                              .target = t,
                              .goal = goal,
                              .source = pending.source,
                              .item = pending.item,
                              .stack = pending.stack};
    }
}

void MapPickFeature::update_hover_cursor() {
    using kemu::platform::CursorIcon;
    const auto [x, y] = core.pointer;
    // 1-2. A drag in progress decides; 3-4. else what lies under the pointer: the console's top edge (3 px
    // either side) or a panel's resize grip.
    const auto& docking = core.feature<dock::DockFeature>();
    CursorIcon icon = CursorIcon::Default;
    if (core.pointer_dragging) {
        icon = CursorIcon::Grabbing;
    } else if (core.feature<chat::ChatFeature>().grip_drag || docking.dock.resize || docking.dock.big_slot_resize) {
        icon = CursorIcon::NsResize;
    } else if (core.renderer && [&] {
                   const auto [w, h] = core.window_size();
                   const auto console = core.feature<hud_frame::HudFrameFeature>().hud(w, h).console;
                   return console.x <= x && x <= console.x + console.w && console.y - 3 <= y && y <= console.y + 3;
               }()) {
        icon = CursorIcon::NsResize;
    } else if (docking.dock_resize_at(x, y)) {
        icon = CursorIcon::NsResize;
    }
    // 5. Only a change reaches the window.
    if (hover_cursor == icon) return;
    hover_cursor = icon;
    if (core.window) core.window->set_cursor(icon);
}

void MapPickFeature::request_trade_with(Position source, std::uint8_t stack, std::uint16_t item,
                                        std::uint32_t creature) {
    if (!core.send_game_command(net::cmd::RequestTrade{source, item, stack, creature})) {
        core.show_walk_failure(not_sent_text);
    }
}

}  // namespace vandel::app::map_pick
