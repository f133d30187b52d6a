// The context menu's steps in the mouse routes: a click performs the open menu's row, a right click closes it,
// Ctrl opens a menu at the point, Alt attacks there, and the VIP panel's right click has its own menus; a left
// press waits for the menu's click, and the release after a drag closes it. UI thread.

#include <optional>
#include <variant>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::context_menu {

using kemu::platform::Modifiers;

bool ContextMenuFeature::click_on_menu(Modifiers, float x, float y) { return click_context_menu(x, y); }

bool ContextMenuFeature::ctrl_click_opens_menu(Modifiers modifiers, float x, float y) {
    if (!modifiers.ctrl) return false;
    if (core.feature<map_pick::MapPickFeature>().tile_at_screen(x, y)) open_context_menu(x, y);
    return true;
}

bool ContextMenuFeature::click_alt_attack(Modifiers modifiers, float x, float y) {
    namespace world = kemu::game::world;
    if (!modifiers.alt) return false;
    const auto& map_pick = core.feature<map_pick::MapPickFeature>();
    const auto square = map_pick.tile_at_screen(x, y);
    if (!square) return false;
    const auto* game = core.game.get();
    std::optional<std::uint32_t> target;
    if (const auto* tile = game != nullptr && game->world ? game->world->tile(*square) : nullptr) {
        target = map_pick::other_creature_on(*tile, game->player_id);
    }
    if (!target) target = map_pick.creature_drawn_at_screen(x, y);
    if (target) toggle_attack(*target);
    return true;
}

bool ContextMenuFeature::right_click_closes_menu(Modifiers, float, float) {
    if (!menu) return false;
    close_context_menu();
    return true;
}

bool ContextMenuFeature::right_click_vip_menu(Modifiers, float x, float y) { return open_vip_menu(x, y); }

bool ContextMenuFeature::ctrl_right_click_opens_menu(Modifiers modifiers, float x, float y) {
    if (!modifiers.ctrl) return false;
    open_context_menu(x, y);
    return true;
}

bool ContextMenuFeature::press_waits_for_menu(Modifiers, float, float) { return menu.has_value(); }

bool ContextMenuFeature::release_closes_menu(LeftRelease&) {
    if (menu) close_context_menu();
    return false;
}

}  // namespace vandel::app::context_menu
