#pragma once
// The lifecycle interface the application implements. The platform layer reaches the application's
// renderer, saved geometry and settings only through these operations. All run on the UI thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.hpp"
#include "platform/keys.hpp"
#include "platform/waker.hpp"

namespace kemu::platform {

class Window;

class AppHandler {
public:
    virtual ~AppHandler() = default;

    // Once, after the event loop exists and before it runs; no window exists yet.
    virtual void start(std::shared_ptr<Waker> waker) = 0;
    // After each window creation.
    virtual void resumed(std::shared_ptr<Window> window) = 0;
    // For every wake event another thread posted.
    virtual void woken() = 0;
    // For every input event; true ends the program.
    virtual bool input(const InputEvent& event) = 0;
    // For every redraw of the window: the application's main tick.
    virtual void redraw() = 0;
    // How long a frame must at least last; asked after each redraw.
    virtual std::optional<std::chrono::nanoseconds> frame_budget() = 0;
    // The window's close button, and the end of the program; true lets the program end.
    virtual bool close_requested() = 0;
    // A termination signal: the program ends once this returns, whatever screen it shows; nothing is asked.
    virtual void terminated() {}
    virtual void save_window_geometry(const WindowGeometry& geometry) = 0;
    // After each resize to a non-zero size, physical pixels.
    virtual void resized(std::uint32_t width, std::uint32_t height) = 0;
    // The saved geometry record, asked before each window creation.
    virtual std::optional<std::string> saved_window_geometry() = 0;
    // Asked at each window creation and after each redraw.
    virtual bool fullscreen_wanted() = 0;
    // Asked at each window creation: whether the window is made for OpenGL ES from the start (see
    // WindowAttributes::opengl).
    virtual bool window_for_opengl() { return true; }
};

}  // namespace kemu::platform
