#pragma once
// The program's event loop. Call once, from the main thread.

#include <expected>
#include <memory>
#include <string>

#include "platform/app_handler.hpp"

namespace kemu::platform {

// Runs the whole event loop: starts the handler, creates the window and feeds it every event until the handler
// lets the program end. Fails when no desktop can be reached (the handler is dropped without being started)
// or when the window cannot be created. The handler is dropped before this returns.
std::expected<void, std::string> run(std::unique_ptr<AppHandler> handler);

// Whether run() makes its window on Wayland (else on X11), as far as the environment says before the video
// subsystem starts: SDL_VIDEODRIVER when set, else a Wayland display announced. SDL may still fall back to X11.
bool wayland_expected();

}  // namespace kemu::platform
