#pragma once
// Keys and typed text pass the game windows' roots on to the keys of open windows (ClientApp::modal_keys),
// so the windows' fixed order, not the window on top, decides which one takes them.

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// For a key or typed text the outfit, move, map-mark, VIP, report and text window roots let it pass; for any
// other event and at each frame they take input again (the report composers as their own rule says). The
// Options, hotkey, item picker, quest, full map, chat and server dialog roots do the same in their own
// synchronisers. Does nothing before the UI exists.
void pass_keys_to_window_keys(ClientApp& app, bool keyboard);

}  // namespace vandel::app::input
