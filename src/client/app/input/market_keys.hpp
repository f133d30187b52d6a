#pragma once
// The market's keys as the keys of open windows serve them (ClientApp::modal_keys), while the game state
// holds a market.

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// Escape leaves the market (the request is sent when connected; the network thread drops the market once
// it is on its way). A typed digit, every other key event and the wheel are kept from the world; other
// typed text and pointer events go on. The offer and search fields come with the market window: until
// then none has the focus, so nothing is typed into one.
vandel::input::TakerResult market_keys(ClientApp& app, const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
