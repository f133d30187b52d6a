// The frame build's housekeeping: per-frame values for the HUD and UI code, the dock kept fitted to the
// window, the window's minimum size, the console's pending members, the skills panel's scroll and the
// minimap's view reset when the player moves, each the step of its feature or of the core in the declared
// order (app/features.cpp). Runs first in every frame, drawn or not. UI thread only.

#include "client/app/client_app.hpp"
#include "client/app/render/frame_steps.hpp"
#include "client/frame/walk_animator.hpp"

namespace vandel {

void ClientApp::frame_housekeeping(kemu::base::SteadyTime now) { housekeeping_steps.run(now); }

}  // namespace vandel

namespace vandel::app::render {

void item_clock(ClientApp& app, kemu::base::SteadyTime now) {
    frame::set_item_cell_clock_ms(app.scene.walk.elapsed_ms(now));
}

void forget_creature_hits(ClientApp& app, kemu::base::SteadyTime) { app.scene.creature_hits.clear(); }

}  // namespace vandel::app::render
