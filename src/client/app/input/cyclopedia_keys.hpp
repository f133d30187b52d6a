#pragma once
// The cyclopedia's keys as the keys of open windows serve them (ClientApp::modal_keys), while it is open.

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// Takes every key, typed character and wheel turn, so nothing reaches the chat line, the hotkeys or the walking
// keys. Types into the search field of the items, bestiary or archive page that holds the keyboard (at most 30
// characters; Backspace removes the last). Escape drops the bestiary search's focus, else closes the window's
// pop-up menus when one is open, else closes the window. (The items' own value field and the charms and houses
// fields join here with their pages.)
vandel::input::TakerResult cyclopedia_keys(ClientApp& app, const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
