#pragma once
// The UI host's own steps in the declared lists (app/features.cpp): what the core does between the features'
// steps of the HUD's roots and of what follows an input event the interface was offered. UI thread only.

#include "platform/keys.hpp"

namespace vandel {
class ClientApp;
}
namespace kemu::ui::tree {
class Ui;
}

namespace vandel::app::ui_host {

// ---- The HUD's own roots
// Outside the game world (another screen, or a reconnect's login backdrop) the tooltip the game screen's band put
// up goes with the HUD's roots.
void drop_tooltip_off_game(ClientApp& app, kemu::ui::tree::Ui& tree);

// ---- After the interface took an event
// A quit chosen during the event ends its handling.
bool quit_chosen(ClientApp& app, const kemu::platform::InputEvent& event);
// A release ends window drags: the settings are saved when the windows' remembered places moved.
bool save_moved_windows(ClientApp& app, const kemu::platform::InputEvent& event);

}  // namespace vandel::app::ui_host
