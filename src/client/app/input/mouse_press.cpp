// The left-button gestures of the key-to-action mapper on what the client draws itself: a press picks what
// the gesture acts on (the crosshair's target, the console's top edge, a container window, an item to
// drag), a drag follows the pointer, and the release after a drag finishes it: an item dropped on an
// action-bar cell, the loot panel, a container window, an equipment slot or the map is placed there. A press
// and release without a drag is a click (mouse_click.cpp). Each passes its route's declared steps
// (app/features.cpp) until one takes it; the steps here are the core's own.

#include <tuple>
#include <utility>

#include "client/app/client_app.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/input/world_steps.hpp"
#include "dat/things.hpp"
#include "game/item_types.hpp"

namespace vandel {

void ClientApp::route_left_down(kemu::platform::Modifiers m, float x, float y) { left_down_route.run(m, x, y); }

void ClientApp::route_left_drag(float x, float y, float dy) { left_drag_route.run(x, y, dy); }

void ClientApp::route_left_up() {
    app::LeftRelease release;
    std::tie(release.x, release.y) = drag_pointer;
    left_up_route.run(release);
    if (release.drag_over) {
        pointer_dragging = false;
        update_hover_cursor();
    }
}

}  // namespace vandel

namespace vandel::app::input {

bool press_starts_item_drag(ClientApp& app, kemu::platform::Modifiers modifiers, float x, float y) {
    app.item_drag = app.item_drag_origin(modifiers.ctrl, x, y);
    app.drag_pointer = {x, y};
    app.pointer_dragging = false;
    return true;
}

bool drag_moves_pointer(ClientApp& app, float x, float y, float) {
    app.drag_pointer = {x, y};
    return false;
}

bool drag_lifts_item(ClientApp& app, float, float, float) {
    if (app.item_drag && !app.pointer_dragging) {
        app.pointer_dragging = true;
        app.update_hover_cursor();
    }
    return false;
}

bool release_takes_carried_item(ClientApp& app, LeftRelease& release) {
    release.drag_over = true;
    release.carried = std::exchange(app.item_drag, std::nullopt);
    if (!release.carried) return true;
    release.type = app.things ? kemu::game::item_type(*app.things, release.carried->item_id) : nullptr;
    return false;
}

}  // namespace vandel::app::input

namespace vandel::app {

bool LeftRelease::stackable() const { return type == nullptr || type->has_flag(kemu::dat::flag::stackable); }

}  // namespace vandel::app
