#pragma once
// The merchant shop's keys as the keys of open windows serve them (ClientApp::modal_keys), while the shop's
// window is on screen and the chat line does not have the keyboard.

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}

namespace vandel::app::input {

// The search field while it has the focus and no modal dialog is open: typing and its editing keys, Enter
// or Escape let go of it; every key and typed character is taken, pointer events go on.
vandel::input::TakerResult shop_search_keys(ClientApp& app, const kemu::platform::InputEvent& event);

// The amount: digits type it (at most 255, then bounded by what can be traded) and its field's editing keys act
// on it (Ctrl+A selects it, Backspace drops the last digit or what is selected), Up and Down step it, Escape
// closes the shop and Ctrl+Enter trades. Enter without Ctrl goes on; every other key event is kept from the
// world, other typed text and pointer events go on.
vandel::input::TakerResult shop_amount_keys(ClientApp& app, const kemu::platform::InputEvent& event);

}  // namespace vandel::app::input
