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

}  // namespace kemu::platform
