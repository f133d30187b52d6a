/*
 * Turns the wheel, Alt+arrows and left drags into changes of the Map View's zoom, floor and pan,
 * and clicks on a shown map into walking or a mark menu. A press stores its point in
 * view.fullmap_drag, drag steps shift the pan by whole squares and advance that point, and the
 * release clears it. The pan counts squares from the player, and follow_player zeroes it when
 * view.last_player differs from the player's square, so code that pans sets both.
 */
#include "client/app/minimap/map_view_input.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "client/app/core.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::minimap {

using input_model::TakerResult;
using kemu::platform::Key;

TakerResult MinimapFeature::map_view_wheel(input_model::GameEvent& game) {
    const auto* wheel = std::get_if<kemu::platform::input::MouseWheel>(&game.event);
    if (!wheel || core.modal_open()) return TakerResult::NotTaken;
    if (wheel->dy == 0 || !map_view_at(core.pointer.first, core.pointer.second)) return TakerResult::NotTaken;
    const auto& m = wheel->modifiers;
    // Shift or Alt over the map uses up the wheel without changing the view.
    if (m.shift || m.alt) return TakerResult::Taken;
    using Kind = MapViewMsg::Kind;
    // With Ctrl a positive dy gives floor +1, one floor down; without it, a zoom in.
    apply_map_view_message(m.ctrl ? MapViewMsg{Kind::Floor, wheel->dy > 0 ? 1 : -1}
                                  : MapViewMsg{Kind::Zoom, 0, wheel->dy > 0});
    return TakerResult::Taken;
}

TakerResult MinimapFeature::alt_arrow_pan(input_model::GameEvent& game) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&game.event);
    if (!key || core.modal_open()) return TakerResult::NotTaken;
    const auto& m = key->modifiers;
    if (!key->pressed || !m.alt || m.ctrl || m.shift) return TakerResult::NotTaken;
    std::int32_t dx = 0, dy = 0;
    switch (key->code) {
        case Key::Left: dx = -1; break;
        case Key::Right: dx = 1; break;
        case Key::Up: dy = -1; break;
        case Key::Down: dy = 1; break;
        default: return TakerResult::NotTaken;
    }
    const auto* game_state = core.game.get();
    if (!core.in_world || !core.live_panels.minimap || game_state == nullptr || !game_state->world) return TakerResult::NotTaken;
    // One pixel's worth of squares, at least one: zoom 0.5 steps 2 squares, while zoom 4 rounds
    // 0.25 to 0 and is raised to 1.
    const auto step = std::max<std::int32_t>(static_cast<std::int32_t>(std::lround(1.0f / view.panel_zoom)), 1);
    view.pan_x += dx * step;
    view.pan_y += dy * step;
    // Anchored where the player stands now: the pan holds until the player moves.
    view.last_player = game_state->world->centre;
    return TakerResult::Taken;
}

void MinimapFeature::end_map_drags() {
    view.fullmap_drag.reset();
    view.fullmap_press.reset();
}

bool MinimapFeature::press_on_map_view(kemu::platform::Modifiers, float x, float y) {
    view.fullmap_drag.reset();
    // map_view_at answers for the full map too, so an open one is ruled out first.
    if (view.fullmap_open || !map_view_at(x, y)) return false;
    view.fullmap_drag = std::pair{x, y};
    core.drag_pointer = {x, y};
    return true;
}

bool MinimapFeature::drag_map_view(float x, float y, float) {
    if (!view.fullmap_drag) return false;
    const auto* game = core.in_world ? core.game.get() : nullptr;
    // The drag stays claimed although nothing can move; the zoom test also keeps zero and NaN out
    // of the division.
    if (game == nullptr || !game->world || view.fullmap_open || !(view.panel_zoom > 0)) return true;
    const auto [from_x, from_y] = *view.fullmap_drag;
    const std::int32_t dx = whole_squares(x - from_x, view.panel_zoom), dy = whole_squares(y - from_y, view.panel_zoom);
    if (dx == 0 && dy == 0) return true;
    view.pan_x -= dx;
    view.pan_y -= dy;
    // Only the pixels used up are added, so the rest counts towards the next move: 10 px at zoom 4
    // pans 2 squares, advances 8 px and leaves 2.
    view.fullmap_drag = std::pair{from_x + static_cast<float>(dx) * view.panel_zoom,
                                  from_y + static_cast<float>(dy) * view.panel_zoom};
    // Anchored where the player stands now: the pan holds until the player moves.
    view.last_player = game->world->centre;
    return true;
}

std::int32_t whole_squares(float moved, float zoom) {
    const float d = std::trunc(moved / zoom);
    // Clamped before the cast, since converting a float outside the integer's range is undefined.
    return std::isfinite(d) ? static_cast<std::int32_t>(std::clamp(d, -65536.0f, 65536.0f)) : 0;
}

bool MinimapFeature::click_on_map_view(kemu::platform::Modifiers, float x, float y) {
    // This local hides the member `view`.
    const auto view = map_view_at(x, y);
    if (!view) return false;
    const auto square = view->tile_at(x, y);
    if (!square || !core.game || !core.game->world) return false;
    core.feature<walk::WalkFeature>().autowalk_to(*square);
    return true;
}

bool MinimapFeature::right_click_mark_menu(kemu::platform::Modifiers, float x, float y) { return open_map_mark_menu(x, y); }

bool MinimapFeature::release_ends_pan(LeftRelease&) {
    view.fullmap_drag.reset();
    return false;
}

}  // namespace vandel::app::minimap
