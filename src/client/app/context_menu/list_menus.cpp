// The VIP panel's menus: a row's (message, edit, remove, copy, private chat, the view rows) and the list's
// (add, the view rows) beside the rows.

#include <algorithm>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::context_menu {


// Tries a row first, then the panel. False means the point hit neither, and whatever menu was open
// before is left as it is.
bool ContextMenuFeature::open_vip_menu(float x, float y) {
    // The right and bottom edges are excluded, so a point on the border of two touching rows
    // belongs to one of them: x 10 with w 5 takes 10 up to, but not including, 15.
    const auto inside = [&](const kemu::graphics::Rect& r) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; };
    const auto& row_hits = core.feature<dock::DockFeature>().vip_row_hits;
    const auto row = std::ranges::find_if(row_hits, [&](const auto& hit) { return inside(hit.first); });
    auto& vip = core.feature<vip::VipFeature>();
    const auto& vips = vip.list;
    if (row == row_hits.end() && !(vips.panel_rect && inside(*vips.panel_rect))) return false;
    // Since vips is a reference, the sort and hide-offline values passed on below are those that
    // stand after this call.
    vip.ensure_vip_prefs();
    const auto* game = core.in_world ? core.game.get() : nullptr;
    if (row != row_hits.end() && game != nullptr) {
        // The hit holds only an id, which may no longer be in the list. In that case, as when
        // outside the world, the click falls through to the list's menu.
        const auto entry = std::ranges::find(game->social->vip, row->second, &kemu::game::VipEntry::id);
        if (entry != game->social->vip.end()) {
            const bool owns_channel = core.feature<chat::ChatFeature>().panel.own_channel_name.has_value();
            open_context_menu_rows(context_menu::vip_row_menu_entries(entry->id, entry->name, owns_channel, vips.hide_offline, vips.sort),
                                   x, y);
            return true;
        }
    }
    open_context_menu_rows(context_menu::vip_list_menu_entries(vips.hide_offline, vips.sort), x, y);
    return true;
}

}  // namespace vandel::app::context_menu
