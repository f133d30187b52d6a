// The finished clicks of the key-to-action mapper on what the client draws itself: a left click walks and
// selects (Shift looks, Ctrl opens the context menu, Alt attacks); a right click opens the menus of the
// lists and bars, greets an NPC, uses, opens, attacks or starts a use-with; both buttons look; Back and
// Forward move through container windows. A click first finishes a pending crosshair and closes an open
// context menu.

#include <algorithm>
#include <cstdlib>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/container_location.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "game/catalog.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel {

namespace world = kemu::game::world;
namespace cm = windows::context_menu;
using kemu::platform::Modifiers;
using world::Position;

namespace {

// The creature of the last frame's HUD panel row under the point (the battle list's rows).
std::optional<std::uint32_t> panel_creature_at(const std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>>& hits,
                                               float x, float y) {
    for (const auto& [rect, id] : hits) {
        if (rect.contains(x, y)) return id;
    }
    return std::nullopt;
}

// The first creature of the square other than the player.
std::optional<std::uint32_t> other_creature_on(const world::TileView& tile, std::uint32_t player) {
    for (const auto& thing : tile) {
        if (const auto* c = std::get_if<world::Creature>(&thing); c && c->id != player) return c->id;
    }
    return std::nullopt;
}

}  // namespace

void ClientApp::route_click(Modifiers m, float x, float y) {
    // 1. Every gesture ends with the click.
    cancel_drags();
    // 2.-4. A pending crosshair takes the click.
    if (feature<app::map_pick::MapPickFeature>().crosshair.kind != app::map_pick::CrosshairKind::None)
        return resolve_use_with(x, y);
    // The assign window's pick takes the item under the click (app/hotkeys/select_pick.cpp).
    if (feature<app::hotkeys::HotkeysFeature>().windows.select_pick) return resolve_select_object(x, y);
    // 5.-6. Behind a modal nothing; an open menu performs the row under the point.
    if (modal_open()) return;
    if (click_context_menu(x, y)) return;
    if (feature<app::chat::ChatFeature>().channel_picker.open) return;
    if (feature<app::cyclopedia::CyclopediaFeature>().bestiary_tracker_click(x, y)) return;
    // The console's rows: a row is selected, a click elsewhere drops the console's selections.
    if (feature<app::chat::ChatFeature>().chat_rows_click(x, y, m.shift)) return;
    // 7. A loot pouch takes the click, whether or not it sends anything.
    if (feature<app::panels::PanelsFeature>().click_loot_pouch(false, x, y)) return;
    // 8. A container window: with left-click use on, the item in the clicked cell is used.
    if (container_window_click_as(x, y, settings.left_click_use)) return;
    // 14. A battle-list row: Shift looks, Ctrl follows, else attacks.
    if (const auto creature = panel_creature_at(panel_hits, x, y)) {
        if (m.shift) {
            if (!send_game_command(net::cmd::LookInBattleList{*creature})) show_walk_failure(app::not_sent_text);
        } else if (m.ctrl) {
            feature<app::context_menu::ContextMenuFeature>().toggle_follow(*creature);
        } else {
            feature<app::context_menu::ContextMenuFeature>().toggle_attack(*creature);
        }
        return;
    }
    // 15. A party invitation's Join button; a VIP row, where a second click opens the conversation.
    if (feature<app::party::PartyFeature>().click_join(x, y)) return;
    if (feature<app::vip::VipFeature>().click_row(x, y)) return;
    // 16. The Map View's well: walk to the square shown there. A point that maps off the map's coordinates is
    //     an ordinary click on the world instead.
    if (const auto view = map_view_at(x, y)) {
        if (const auto square = view->tile_at(x, y); square && game && game->world) {
            autowalk_to(*square);
            return;
        }
    }
    // 17.-20. Shift looks, Ctrl opens the menu, Alt attacks; a Shift-click on nothing does nothing.
    if (m.shift && look_at_point(x, y)) return;
    if (m.ctrl) {
        if (tile_at_screen(x, y)) open_context_menu(x, y);
        return;
    }
    if (click_alt_attack(m, x, y)) return;
    if (m.shift) return;
    // 21. Walk to the square, moved onto the player's floor.
    const auto square = tile_at_screen(x, y);
    if (!square || !game || !game->world) return;
    autowalk_to(app::walk::walk_goal_on_player_floor(*square, game->world->centre.z));
}

bool ClientApp::click_alt_attack(Modifiers m, float x, float y) {
    if (!m.alt) return false;
    const auto square = tile_at_screen(x, y);
    if (!square) return false;
    const auto* game = this->game.get();
    std::optional<std::uint32_t> target;
    if (const auto* tile = game != nullptr && game->world ? game->world->tile(*square) : nullptr) {
        target = other_creature_on(*tile, game->player_id);
    }
    if (!target) target = creature_drawn_at_screen(x, y);
    // An Alt-click on nobody is still taken: it never walks.
    if (target) feature<app::context_menu::ContextMenuFeature>().toggle_attack(*target);
    return true;
}

void ClientApp::route_right_click(Modifiers m, float x, float y) {
    auto& map_pick = feature<app::map_pick::MapPickFeature>();
    auto& hud_frame = feature<app::hud_frame::HudFrameFeature>();
    auto& context_menu = feature<app::context_menu::ContextMenuFeature>();
    // 2. An open menu closes, and that is all.
    if (context_menu.menu) return context_menu.close_context_menu();
    // A right click cancels the assign window's pick.
    if (feature<app::hotkeys::HotkeysFeature>().windows.select_pick)
        return feature<app::hotkeys::HotkeysFeature>().windows.select_pick.reset();
    // 3. Behind the cyclopedia nothing.
    if (feature<app::cyclopedia::CyclopediaFeature>().ui.open) return;
    // 5. A pending crosshair is cancelled.
    if (map_pick.crosshair.kind != app::map_pick::CrosshairKind::None) {
        map_pick.crosshair.kind = app::map_pick::CrosshairKind::None;
        return;
    }
    // 6. A loot pouch, docked or floating, opens its container.
    if (feature<app::panels::PanelsFeature>().click_loot_pouch(true, x, y)) return;
    const auto* game = in_world ? this->game.get() : nullptr;
    const bool modal = modal_open();
    // 7. The bestiary tracker takes its own right clicks, with no effect.
    if (right_click_bestiary_tracker(x, y)) return;
    // 8. A VIP row or the VIP panel beside the rows.
    if (context_menu.open_vip_menu(x, y)) return;
    // A console row: its speaker's and its text's menu.
    if (feature<app::chat::ChatFeature>().chat_rows_menu(x, y)) return;
    // 9. The top bar's own menu.
    if (settings.topbar && !modal && hud_frame.topbar_rect && hud_frame.topbar_rect->contains(x, y) &&
        !app::containers::point_in_any(feature<app::containers::ContainersFeature>().windows, x, y)) {
        ensure_topbar_prefs();
        if (const auto& prefs = hud_frame.topbar_prefs)
            return context_menu.open_context_menu_rows(cm::topbar_menu_entries(prefs->items), x, y);
    }
    // 11. A battle-list row: the creature's menu.
    if (const auto creature = panel_creature_at(panel_hits, x, y); creature && !m.ctrl && !m.shift) {
        // An NPC is greeted (when near) instead of getting a menu.
        if (greet_npc(*creature)) return;
        if (game == nullptr || !game->world) return;
        std::optional<std::pair<Position, std::size_t>> found;
        const world::Creature* seen = nullptr;
        game->world->find_tile([&](Position p, const world::TileView& tile) {
            for (std::size_t i = 0; i < tile.size(); ++i) {
                if (const auto* c = std::get_if<world::Creature>(&tile[i]); c && c->id == *creature) {
                    found = std::pair{p, i};
                    seen = c;
                    return true;
                }
            }
            return false;
        });
        if (!found) return;
        cm::Rows rows{{cm::label(211), cm::ContextAction::at(cm::ContextKind::Look, found->first, app::map_pick::wire_stack(found->second))}};
        const auto targets = cm::target_rows(*creature, found->first.z, game->world->centre.z, attack_target, follow_target,
                                             *creature < cm::first_unattackable_id);
        rows.insert(rows.end(), targets.begin(), targets.end());
        if (cm::is_player_id(*creature) && *creature != game->player_id) {
            const auto more =
                context_menu.player_target_rows(*creature, seen->shield, seen->name, cm::own_party_shield(*game));
            rows.insert(rows.end(), more.begin(), more.end());
        }
        rows.push_back(cm::cancel_row());
        return context_menu.open_context_menu_rows(std::move(rows), x, y);
    }
    // 14. Ctrl opens the menu; Shift looks.
    if (m.ctrl) return open_context_menu(x, y);
    if (m.shift) {
        look_at_point(x, y);
        return;
    }
    // 15.-16. A corpse's cell loots; any other cell is used.
    if (right_click_quick_loot(m, x, y)) return;
    if (container_window_click_as(x, y, true)) return;
    if (modal) return;
    // 17. An equipment slot holding an item.
    if (const auto slot = equipment_slot_at(x, y)) {
        if (game == nullptr) return;
        const auto held = std::ranges::find_if(game->belongings->inventory, [&](const auto& s) { return s.slot == *slot && s.item; });
        if (held == game->belongings->inventory.end()) return;
        const Position at{65535, *slot, 0};
        if (things && kemu::game::item_has_flag(*things, held->item->id, kemu::dat::flag::multi_use)) {
            return map_pick.start_crosshair(at, 0, held->item->id, app::map_pick::CrosshairKind::UseWith);
        }
        if (!send_game_command(net::cmd::UseItem{at, held->item->id, 0, next_container_id()})) {
            show_walk_failure(app::not_sent_text);
        }
        return;
    }
    // 18.-19. The minimap's mark menu; Alt attacks.
    if (open_map_mark_menu(x, y)) return;
    if (click_alt_attack(m, x, y)) return;
    // 20. The map: a creature on the square is greeted when it is an NPC, else attacked.
    const auto square = tile_at_screen(x, y);
    if (!square || game == nullptr || !game->world) return;
    const world::TileView* tile = game->world->tile(*square);
    if (tile == nullptr) return;
    const auto greet_or_attack = [&](std::uint32_t creature) {
        if (!greet_npc(creature)) context_menu.toggle_attack(creature);
    };
    if (const auto creature = other_creature_on(*tile, game->player_id)) return greet_or_attack(*creature);
    if (!things) return;
    const auto use = app::map_pick::top_use_thing(*tile, *things);
    if (!use) return;
    // 21. A thing that is not for using gives way to a creature drawn over it.
    const auto* type = kemu::game::item_type(*things, use->id);
    namespace flag = kemu::dat::flag;
    const auto has = [&](unsigned bit) { return type != nullptr && type->has_flag(bit); };
    const bool for_using = has(flag::force_use) || has(flag::multi_use) || has(flag::elevation) || has(flag::usable);
    const bool walkable_floor_thing =
        has(flag::blocks_path) && (has(flag::ground) || has(flag::on_bottom)) && !has(flag::light);
    if (has(flag::container) || (!for_using && !walkable_floor_thing)) {
        if (const auto drawn = creature_drawn_at_screen(x, y)) return greet_or_attack(*drawn);
    }
    // 22. Use it: a multi-use thing starts the crosshair; a distant one is walked to first.
    const std::uint8_t stack = app::map_pick::wire_stack(use->index);
    if (has(flag::multi_use))
        return map_pick.start_crosshair(*square, stack, use->id, app::map_pick::CrosshairKind::UseWith);
    const Position centre = game->world->centre;
    const bool far = square->z == centre.z &&
                     (std::abs(int{square->x} - int{centre.x}) > 1 || std::abs(int{square->y} - int{centre.y}) > 1);
    // Without a free square beside it, the thing is used from here: the server answers for the distance.
    if (far && walk_then_use(*square)) return;
    if (!send_game_command(net::cmd::UseItem{*square, use->id, stack, next_container_id()})) {
        show_walk_failure(app::not_sent_text);
    }
}

void ClientApp::route_both_buttons(float x, float y) {
    if (modal_open()) return;
    if (right_click_bestiary_tracker(x, y)) return;
    if (const auto creature = panel_creature_at(panel_hits, x, y)) {
        if (!send_game_command(net::cmd::LookInBattleList{*creature})) show_walk_failure(app::not_sent_text);
        return;
    }
    look_at_point(x, y);
}

}  // namespace vandel
