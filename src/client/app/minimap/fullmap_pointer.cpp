// The full map's pointer while it is the open window: a left press is recorded; once the pointer leaves 4 px
// around it the press is a drag that moves the map by whole squares under the pointer, else its release walks
// to the square clicked. A right click opens the mark menu there; a press with a menu open goes to the menu.
// UI thread.

#include <algorithm>
#include <cmath>
#include <variant>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/minimap/map_view_input.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::minimap {

using input_model::TakerResult;
namespace in = kemu::platform::input;
using ButtonKind = kemu::platform::MouseButton::Kind;

namespace {

// Pointer travel that stays a click.
constexpr float kClickSlop = 4.0f;

std::uint16_t shifted(std::int32_t at, std::int32_t by) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(std::int64_t{at} - by, 0, 65535));
}

}  // namespace

TakerResult MinimapFeature::fullmap_pointer(const kemu::platform::InputEvent& event) {
    if (core.feature<dialogs::map_mark::MapMarkFeature>().dialog || !view.fullmap_open || core.quit_dialog.mode ||
        core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog || core.dead) {
        return TakerResult::NotTaken;
    }
    const auto [x, y] = core.routing.pointer_pos;
    auto& press = view.fullmap_press;

    // A move drags once it left the click's slop; the part of a square not used yet carries to the next move.
    if (std::holds_alternative<in::MouseMoved>(event)) {
        if (!press) return TakerResult::NotTaken;
        if (!press->dragging && std::abs(x - press->start.first) <= kClickSlop &&
            std::abs(y - press->start.second) <= kClickSlop) {
            return TakerResult::NotTaken;
        }
        press->dragging = true;
        const float zoom = view.fullmap_zoom.value_or(default_fullmap_zoom);
        const std::int32_t tx = whole_squares(x - press->last.first, zoom);
        const std::int32_t ty = whole_squares(y - press->last.second, zoom);
        press->last.first += static_cast<float>(tx) * zoom;
        press->last.second += static_cast<float>(ty) * zoom;
        if (const auto full = fullmap_view(); (tx != 0 || ty != 0) && full) {
            view.fullmap_centre = kemu::game::world::Position{shifted(full->centre_x, tx), shifted(full->centre_y, ty), full->floor};
        }
        return TakerResult::NotTaken;
    }

    const auto* button = std::get_if<in::MouseButton>(&event);
    if (button == nullptr) return TakerResult::NotTaken;
    const ButtonKind kind = button->button.kind;
    if (button->pressed) {
        if (auto& menus = core.feature<context_menu::ContextMenuFeature>(); menus.menu) {
            if (kind == ButtonKind::Left) {
                menus.click_context_menu(x, y);
            } else {
                menus.close_context_menu();
            }
            return TakerResult::Taken;
        }
        if (kind == ButtonKind::Left) {
            if (core.feature<hud_frame::HudFrameFeature>().over_topmenu(x, y)) return TakerResult::NotTaken;
            view.fullmap_press = State::FullMapPress{{x, y}, {x, y}, false};
            return TakerResult::Taken;
        }
        if (kind == ButtonKind::Right) return open_map_mark_menu(x, y) ? TakerResult::Taken : TakerResult::NotTaken;
        return TakerResult::NotTaken;
    }

    // The left release ends the press; one that never became a drag is a click that walks.
    if (kind != ButtonKind::Left || !press) return TakerResult::NotTaken;
    const bool dragged = std::exchange(press, std::nullopt)->dragging;
    if (dragged) return TakerResult::Taken;
    const auto full = fullmap_view();
    if (!full) return TakerResult::Taken;
    if (const auto square = full->tile_at(x, y)) core.feature<walk::WalkFeature>().autowalk_to(*square);
    return TakerResult::Taken;
}

}  // namespace vandel::app::minimap
