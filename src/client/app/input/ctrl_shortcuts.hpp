#pragma once
// The Ctrl shortcuts as the keys of open windows apply them (ClientApp::modal_keys), and the cycle of the
// name and bar displays that one of them runs.

#include "client/input_model/routing.hpp"
#include "client/settings/settings.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// A key press that fires a Ctrl shortcut: taken when the shortcut acted (or a repeat of a one-shot one was
// swallowed); not taken when it names no shortcut or a window or the chat line stands in the way, nor for any
// other event. Every shortcut has its action.
input_model::TakerResult ctrl_shortcut_keys(ClientApp& app, const kemu::platform::InputEvent& event);

// All on, then bars and mana only, then nothing, then names only, then all on again.
void toggle_displays(settings::Settings& settings);

}  // namespace vandel::app::input
