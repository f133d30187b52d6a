#pragma once
// Every window a player opens in the game world, each with what puts it on screen through the application's
// state as the server's messages or the player's clicks leave it. The layout audit lays each out at every
// text size; leaving the world must close each of them.

#include <functional>
#include <string>
#include <vector>

#include "client/app/client_app.hpp"

namespace vandel::testing {

struct OpenedWindow {
    std::string name;
    std::function<void(ClientApp&)> open;
    // Every label shows its whole text: the window makes room for what its texts need at each size.
    bool whole_texts = false;
};

// One entry per window and per view of a window with views of its own (the market's, the store's, the
// cyclopedia's and the Options window's tabs).
std::vector<OpenedWindow> game_windows();

// The server's question 4 with two buttons: 1 "Ok" answers Enter, 2 "No" answers Escape.
void open_server_question(ClientApp& app);

}  // namespace vandel::testing
