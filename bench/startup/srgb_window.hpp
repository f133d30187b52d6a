#pragma once
// The bare GL ES programs' window, made as the client makes its own: a GL ES 3.0 context's window whose default
// framebuffer is sRGB-capable where the platform offers one, so that every write to it is encoded as the
// client's frame pass is (the bare Vulkan program's swapchain is sRGB for the same reason). Without an
// sRGB-capable configuration the window is made plain, as the client's is then.

#include <GLES3/gl3.h>
#include <SDL.h>

namespace vandel::bench {

inline SDL_Window* create_srgb_gl_window(const char* title, int width, int height, Uint32 flags) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  flags | SDL_WINDOW_OPENGL);
    }
    return window;
}

// Whether the window's framebuffer encodes writes as sRGB; asked with the window's context current.
inline bool window_encodes_srgb() {
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                          &encoding);
    return encoding == GL_SRGB;
}

}  // namespace vandel::bench
