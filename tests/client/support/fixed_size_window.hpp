#pragma once
// The platform layer's window over an SDL window that a test opened itself, at a fixed inner size: what the
// application is handed in place of the game window.

#include "platform/window.hpp"

namespace vandel::testing {

class FixedSizeWindow final : public kemu::platform::Window {
public:
    FixedSizeWindow(SDL_Window* window, std::uint32_t width, std::uint32_t height) : m_window(window), m_size{width, height} {}
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    kemu::platform::PhysicalSize inner_size() const override { return m_size; }
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    SDL_Window* native() const override { return m_window; }
    // The window as the player resized it.
    void resize(std::uint32_t width, std::uint32_t height) { m_size = {width, height}; }

private:
    SDL_Window* m_window;
    kemu::platform::PhysicalSize m_size;
};

}  // namespace vandel::testing
