#pragma once
// The in-game HUD's own roots (top menu, docked panels, dock, console) brought up to date without the window
// roots: the input routing syncs those itself, each told whether the event is keyboard input.

namespace vandel {
class ClientApp;
}

namespace vandel::app::ui_host {

// What ClientApp::sync_hud_roots does first; nothing outside the game world before the interface exists.
void sync_hud_own_roots(ClientApp& app);

}  // namespace vandel::app::ui_host
