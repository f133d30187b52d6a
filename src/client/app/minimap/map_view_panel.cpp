// The Map View panel's root body, and the painting of one side-panel root with the painter its pictures
// need: the minimap painter for the Map View, the panel painter for the others.

#include "base/assets_dir.hpp"
#include "client/app/battle/battle_feature.hpp"
#include "client/app/battle/panel_painter.hpp"
#include "client/app/core.hpp"
#include "client/app/minimap/mapview_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_painter.hpp"
#include "client/chrome/dock_panel/keys.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "client/frame/walk_animator.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::minimap {

kemu::ui::tree::Element MinimapFeature::mapview_body(const chrome::dock_panel::PanelKey& key) const {
    // The frame height picks the short or tall button layout, so a body built for one height does
    // not suit every other. The zoom goes in as a function, so the label reads the current value,
    // not the one at build time.
    return minimap::mapview_root(key.frame.h, MapViewArt::load(kemu::base::assets_dir()),
                                      [](kemu::ui::AppRef a) { return a.get<MinimapFeature>().view.panel_zoom; });
}

bool MinimapFeature::paint_panel_root(kemu::ui::tree::Ui& tree, std::string_view id, kemu::ui::paint::Canvas& canvas,
                                      std::optional<std::pair<kemu::graphics::Layer, float>> band) {
    // Both painters go through here; a given band selects paint_root_in with its two values, none
    // the plain paint_root.
    const auto paint_with = [&](kemu::ui::paint::SpritePainter& painter) {
        return band ? tree.paint_root_in(id, band->first, band->second, canvas, painter)
                    : tree.paint_root(id, canvas, painter);
    };
    // Null outside the world, even if core.game still holds a state.
    const auto* game = core.in_world ? core.game.get() : nullptr;
    if (id == "hud/mapview") {
        MinimapPainter painter;
        // Without a world the position and party keep the painter's defaults, while the map, marks
        // and pan are still handed over.
        if (game != nullptr && game->world) {
            painter.position = game->world->centre;
            painter.party = game->party();
        }
        // The painter borrows these members by pointer and lives only until this call returns.
        painter.minimap = &map;
        painter.marks = &marks;
        painter.mark_icons = &mark_icons;
        painter.pan_x = view.pan_x;
        painter.pan_y = view.pan_y;
        painter.floor_offset = view.floor_offset;
        painter.zoom = view.panel_zoom;
        return paint_with(painter);
    }
    kemu::ui::paint::NoSprites no_items;
    // Declared out here, not inside the if below, because the painter is given this or no_items by
    // reference and both must live through the painting.
    std::optional<chrome::ClientSprites> items;
    // Torches in the panels burn in the colour of the player's own light.
    const auto torch = game != nullptr ? chrome::player_light_flame(
                                             *game, static_cast<double>(frame::item_cell_clock_ms()) / 1000.0)
                                       : chrome::torch_none;
    // Needs both objects; if either is absent, items stays empty and no_items is passed on
    // instead.
    if (core.things && core.sprites) items.emplace(*core.things, *core.sprites, torch);
    auto& battle = core.feature<battle::BattleFeature>();
    battle::PanelPainter painter(core.things.get(), core.sprites.get(), core.skull_icons, core.shield_icons,
                                 core.vip_icons, battle.list.entries, battle.outfit_bounds,
                                 items ? static_cast<kemu::ui::paint::SpritePainter&>(*items) : no_items);
    return paint_with(painter);
}

}  // namespace vandel::app::minimap
