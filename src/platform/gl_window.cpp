#include "platform/gl_window.hpp"

#include <SDL.h>

namespace kemu::platform {

SDL_Window* create_gl_window(const char* title, int x, int y, int width, int height, std::uint32_t flags,
                             WindowEncoding encoding) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const bool srgb = encoding == WindowEncoding::Srgb;
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (window == nullptr && srgb) {
        // No sRGB-capable configuration: the GPU layer's texture form serves such a window.
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    }
    // Later windows (and contexts) start from SDL's default again.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    return window;
}

}  // namespace kemu::platform
