#pragma once
// The frame build's own steps in the frame's lists (app/features.cpp): what the core does between the
// features' steps of the housekeeping and of the hand-over to the UI. UI thread only.

#include "base/clock.hpp"

namespace vandel {
class ClientApp;
}
namespace vandel::frame {
struct FrameCtx;
}

namespace vandel::app::render {

// ---- Housekeeping
// The item clock of the HUD and window cells of this frame.
void item_clock(ClientApp& app, kemu::base::SteadyTime now);
// A frame that draws no world leaves no creatures to pick.
void forget_creature_hits(ClientApp& app, kemu::base::SteadyTime now);

// ---- Hand-over to the UI
// The UI pass: the HUD pass and the modal band see a tree reconciled and laid out for this frame.
void ui_pass(ClientApp& app, frame::FrameCtx& ctx, kemu::base::SteadyTime now);
// The modal band: what lies above every window.
void modal_band(ClientApp& app, frame::FrameCtx& ctx, kemu::base::SteadyTime now);
// The UI again, now painted: on the game screen only (the login screens' redraw paints it otherwise).
void paint_ui(ClientApp& app, frame::FrameCtx& ctx, kemu::base::SteadyTime now);

}  // namespace vandel::app::render
