// The frame build's housekeeping: per-frame values for the HUD and UI code, the dock kept fitted to the
// window, the window's minimum size, the console's pending members, the skills panel's scroll and the
// minimap's view reset when the player moves. Runs first in every frame, drawn or not. UI thread only.

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/chrome/chrome.hpp"
#include "client/hud/loot_panel/loot_panel.hpp"
#include "client/hud/skills/skills_panel.hpp"
#include "game/game_state.hpp"
#include "platform/window.hpp"

namespace vandel {

namespace {

constexpr std::uint32_t min_window_width = 800;
constexpr std::uint32_t min_window_height = 640;

}  // namespace

void ClientApp::frame_housekeeping(kemu::base::SteadyTime now) {
    auto& minimap = feature<app::minimap::MinimapFeature>();
    auto& dock = feature<app::dock::DockFeature>();
    // 1-2. The item clock and the progress-bar art for the HUD and window cells of this frame.
    frame::set_item_cell_clock_ms(scene.walk.elapsed_ms(now));
    chrome::set_progressbar_art(minimap.mark_icons.progressbar);

    // 3. The loot panel: a container item dragged from a slot can be dropped on a loot category row.
    hud::loot_panel::LootView loot;
    loot.available = game && game->player_id != 0 && game->quick_loot.has_value();
    if (loot.available && item_drag && pointer_dragging && item_drag->kind != app::drag::OriginKind::MapSquare) {
        const auto* type = things ? things->get(kemu::dat::ThingCategory::Item, item_drag->item_id) : nullptr;
        if (!things || (type && type->has_flag(kemu::dat::flag::container))) {
            loot.drop_category = loot_drop_category(drag_pointer.first, drag_pointer.second);
        }
    }
    hud::loot_panel::set_loot_view(loot);

    // 4. The console's text zoom.
    chat::console::set_chat_zoom(chat::console::chat_zoom_for(settings.ui_scale));

    // 5. A frame that draws no world leaves no creatures to pick.
    scene.creature_hits.clear();

    // 6. The dock keeps to the window: columns go while they do not fit and come back while they do, and a
    //    changed window, column count or set of shown items refits it.
    dock.dock_frame_step();

    // 7. The window never gets narrower than the HUD with one column on each side, nor than 800 x 640.
    const float wanted =
        std::ceil(kemu::graphics::hud_min_width(1, 1, feature<app::hud_frame::HudFrameFeature>().hud_strips()));
    const std::uint32_t min_width = std::max(min_window_width, kemu::base::saturating_cast<std::uint32_t>(wanted));
    if (window && min_width_applied != min_width) {
        window->set_min_inner_size({min_width, min_window_height});
        min_width_applied = min_width;
    }

    // 8. The console's pending channel members and the overlay texts whose time is up.
    feature<app::chat::ChatFeature>().panel.sweep_pending_members(now);
    feature<app::chat::ChatFeature>().state.emerging.expire(now);

    // 9. The skills panel's rows of this frame, and its scroll inside their content.
    auto& panels = feature<app::panels::PanelsFeature>();
    panels.skill_rows = game && game->player_id != 0 ? hud::skills::rows_for(*game, panels.exp_tracker)
                                                     : std::vector<hud::skills::SkillRow>{};
    if (const auto frame = dock_item_frame(dock::skills_kind)) {
        auto item = std::ranges::find(dock.dock.items, dock::skills_kind, &dock::DockItem::kind);
        if (item != dock.dock.items.end() && !item->collapsed) {
            const float available = std::max(0.0f, frame->frame.h - 22.0f - 2.0f);
            const float content = hud::skills::content_height(panels.skill_rows, panels.hidden_skill_bars,
                                                              hud::skills::RowMetrics::of(ui.tree.get()));
            item->scroll = std::min(std::max(item->scroll, 0.0f), std::max(content - available, 0.0f));
            item->content_height = content;
        }
    }

    // 10. The minimap: its preferences, and its view back on the player when the player moves.
    ensure_minimap_prefs();
    // A drag of the map ends with the view it moves (the press point serves the panel's well and the full map).
    if (!minimap.view.fullmap_open && !live_panels.minimap) minimap.view.fullmap_drag.reset();
    std::optional<kemu::game::world::Position> player;
    if (game && game->player_id != 0 && game->world) player = game->world->centre;
    if (player != minimap.view.last_player) {
        minimap.view.last_player = player;
        minimap.view.pan_x = minimap.view.pan_y = 0;
        if (!minimap.view.fullmap_open) minimap.view.floor_offset = 0;
    }
}

}  // namespace vandel
