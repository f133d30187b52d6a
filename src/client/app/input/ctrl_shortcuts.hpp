#pragma once
// The Ctrl shortcuts as the keys of open windows apply them (ClientApp::modal_keys): which shortcut a press
// fires and whether anything keeps it from firing; what each one does is its owner's step, declared in
// app/features.cpp. The core's own shortcuts are here, with the cycle of the name and bar displays.

#include "client/input_model/routing.hpp"
#include "client/settings/settings.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// A key press that fires a Ctrl shortcut: taken when the shortcut acted (or a repeat of a one-shot one was
// swallowed); not taken when it names no shortcut or a window or a text line stands in the way, nor for any
// other event.
input_model::TakerResult ctrl_shortcut_keys(ClientApp& app, const kemu::platform::InputEvent& event);

// All on, then bars and mana only, then nothing, then names only, then all on again.
void toggle_displays(settings::Settings& settings);

// ---- The core's own shortcuts
// Logging out, as the Logout entry does (Core::safe_logout).
void log_out(ClientApp& app);
// The names and bars cycle one step (toggle_displays), and the settings are saved.
void cycle_displays(ClientApp& app);
// Full screen on or off, saved.
void toggle_fullscreen(ClientApp& app);
// The map's texts go (ClientApp::clear_map_texts).
void clear_map_texts(ClientApp& app);
// The map's zoom one step nearer, up to 3, or one step back, down to 0.
void zoom_in(ClientApp& app);
void zoom_out(ClientApp& app);

}  // namespace vandel::app::input
