#pragma once
// A GL ES window for tests that draw: starts a private Xvfb (once per test process, display number chosen by
// the server itself) under Mesa's software renderer, and opens a hidden SDL window made the way the platform
// layer makes the game window.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl_window.hpp"

struct SDL_Window;

namespace kemu::graphics::testing {

// Starts the private display when needed; false (with the reason in `why`) when no display can be had.
bool ensure_display(std::string* why = nullptr);

class GlWindow {
public:
    // An sRGB window takes the frame directly; a linear one has it drawn into a texture and copied out.
    GlWindow(int width, int height, platform::WindowEncoding encoding = platform::WindowEncoding::Srgb);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* get() const { return m_window; }
    explicit operator bool() const { return m_window != nullptr; }

private:
    SDL_Window* m_window = nullptr;
};

}  // namespace kemu::graphics::testing
