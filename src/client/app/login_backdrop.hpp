#pragma once
// What the window shows outside the game world until the login screen draws its own widgets: the login
// background behind everything and the client's version line. Runs on the UI thread.

namespace kemu::graphics {
class Renderer;
}

namespace vandel::app {

// Loads "login-bg.png" from the assets directory into the renderer, when that file exists.
void load_login_background(kemu::graphics::Renderer& renderer);

// Clears the frame's queues and queues the login backdrop: the background flag and the version line.
void build_login_backdrop(kemu::graphics::Renderer& renderer);

}  // namespace vandel::app
