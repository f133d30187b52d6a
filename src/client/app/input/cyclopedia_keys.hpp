#pragma once
// The cyclopedia's keys as the keys of open windows serve them (ClientApp::modal_keys), while it is open.

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// Takes every key, typed character and wheel turn, so nothing reaches the chat line, the hotkeys or the
// walking keys; Escape closes the cyclopedia. Its pages' search fields and its filter menus come with the
// cyclopedia window: until then none has the focus and none is open.
vandel::input::TakerResult cyclopedia_keys(ClientApp& app, const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
