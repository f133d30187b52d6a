#pragma once
// The window the GPU layer draws into: an SDL window made for an OpenGL ES 3.0 context, whose default
// framebuffer is sRGB-capable where the platform offers one (the frame is then drawn straight into it; see
// graphics/gpu/gpu.hpp). The framebuffer's kind is fixed when the window is made, so it is asked for here.

#include <cstdint>

struct SDL_Window;

namespace kemu::platform {

enum class WindowEncoding : std::uint8_t {
    // Ask for an sRGB-capable framebuffer, and make the window without one when the platform has none.
    Srgb,
    // A plain framebuffer: the GPU layer then draws into a texture and copies it out (tests of that form).
    Linear,
};

// SDL_CreateWindow with the GL ES 3.0 attributes; null (SDL_GetError tells why) when no window can be made.
SDL_Window* create_gl_window(const char* title, int x, int y, int width, int height, std::uint32_t flags,
                             WindowEncoding encoding = WindowEncoding::Srgb);

}  // namespace kemu::platform
