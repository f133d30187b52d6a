// The full map's toolbar root and its buttons, and the full map's part in the core's loops: drawn over the whole
// surface in the band, its toolbar root kept in step, and modal to everything but its own shortcut.

#include "client/app/minimap/fullmap_window.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/assets_dir.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/minimap/fullmap_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_picture.hpp"
#include "client/chrome/chrome.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::minimap {

namespace {

// Must equal the key set in `fullmap_root`, since every lookup in the tree below goes by this
// name.
constexpr std::string_view root_name = "fullmap";
// The same floor as `kMinZoom` in fullmap_keys.cpp; if they differ, the buttons and the wheel stop
// at different levels.
constexpr float min_fullmap_zoom = 0.125f;

// An unset zoom means the default, so the label and the zoom buttons start from the same value as
// the keys.
float fullmap_zoom(const MinimapFeature& minimap) { return minimap.view.fullmap_zoom.value_or(default_fullmap_zoom); }

}  // namespace

// Compares the view's open flag with what the tree shows and opens or closes the root to match, so
// other code only has to change the flag.
void sync_fullmap_root(Core& core, bool inert) {
    const bool open = core.feature<MinimapFeature>().view.fullmap_open;
    // With the map closed and no ready UI there is no toolbar to take down.
    if (!open && core.ui.state != ui_bridge::UiSlot::State::Ready) return;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        const bool shown = tree.is_open(root_name);
        if (open && !shown) {
            // The pictures are loaded only on the pass that opens the toolbar. The callback
            // captures nothing and finds the feature through the reference it is given.
            tree.open(app::minimap::fullmap_root(app::minimap::FullMapArt::load(kemu::base::assets_dir()),
                                                 [](kemu::ui::AppRef r) { return fullmap_zoom(r.get<MinimapFeature>()); }));
            // Framed at once, before its rectangle is asked for below.
            tree.frame_root(root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
            if (const auto r = tree.rect(root_name)) {
                spdlog::info("full map: toolbar opened at={},{},{},{}", r->x, r->y, r->w, r->h);
            }
        } else if (!open && shown) {
            tree.close(root_name);
        }
        if (!open) return;
        // Worked out again on each pass, so the toolbar responds again once the menu or dialog in
        // front of it is gone.
        tree.set_inert(root_name, inert || core.feature<context_menu::ContextMenuFeature>().menu.has_value() ||
                                      core.feature<dialogs::map_mark::MapMarkFeature>().dialog.has_value() ||
                                      core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog.has_value() ||
                                      core.quit_dialog.mode.has_value());
    });
}

// A message that arrives after the map was closed changes nothing.
void MinimapFeature::apply(const app::minimap::FullMapMsg& msg) {
    using Kind = app::minimap::FullMapMsg::Kind;
    if (!view.fullmap_open) return;
    switch (msg.kind) {
        case Kind::Floor: step_fullmap_floor(msg.floors); return;
        case Kind::Zoom: {
            const float now = fullmap_zoom(*this);
            // Doubles or halves within the limits: 1 becomes 2 or 0.5, while zooming out at 0.125
            // gives 0.0625 and is raised back to 0.125.
            view.fullmap_zoom = msg.zoom_in ? std::min(now * 2, max_panel_zoom) : std::max(now * 0.5f, min_fullmap_zoom);
            return;
        }
        // Drops the centre that a drag stored, as Space does.
        case Kind::Recentre: view.fullmap_centre.reset(); return;
        case Kind::Close: close_fullmap(); return;
    }
}

bool MinimapFeature::covers_map() const {
    // The full map fills the whole surface once it has a map to draw.
    const auto& game = core.game;
    // The order matters: `game` and `world` are tested before the tile count is read through them.
    return view.fullmap_open && game && game->world && game->world->tile_count() != 0 && fullmap_view();
}

// `covers_map` has already established the game, its world and a view, so they are dereferenced
// below without further tests.
void MinimapFeature::band_step(kemu::base::SteadyTime) {
    if (!covers_map() || !core.renderer) return;
    const auto& game = core.game;
    const auto full = fullmap_view();
    // The black ground goes first; drawn later it would cover the map.
    chrome::hud_sunken(*core.renderer, full->rect, kemu::graphics::Color{0.0f, 0.0f, 0.0f, 1.0f});
    std::optional<kemu::game::world::Position> pin;
    if (view.pin) pin = view.pin->at;
    app::minimap::draw_minimap_view(*core.renderer, map, *full, game->world->centre, game->party(), pin, marks,
                                    mark_icons);
}

void MinimapFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &MinimapFeature::apply);
    routes.add(*this, &MinimapFeature::apply_map_view_message);
}

void MinimapFeature::sync_roots(const SyncPass& pass) { sync_fullmap_root(core, pass.keyboard); }

// Without an exempt toggle the comparison is true, so an open map counts as modal; only
// `ToggleId::FullMap` gets past it.
bool MinimapFeature::modal_open(std::optional<ToggleId> except_toggle) const {
    // Its own shortcut still works while it is open.
    return view.fullmap_open && except_toggle != ToggleId::FullMap;
}

}  // namespace vandel::app::minimap
