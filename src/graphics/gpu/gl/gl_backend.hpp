#pragma once
// The OpenGL ES 3.0 back end of the GPU layer (gpu.hpp), as the rest of the program sees it: opening a device on
// the window. Nothing of GL leaks out of this header.
//
// The context lives on the device's own thread (device_thread.hpp), which makes every GL call: calls that only
// change GPU state are recorded and run there later, in the order made; calls that return something wait for
// that thread after everything recorded before them.
//
// Orientation: passes flip clip-space y so that drawing into a texture stores the picture top row first, and the
// surface's present step flips it back for the window. A frame drawn straight into the window (an sRGB window)
// keeps GL's bottom row first: its passes leave y as it is and its scissors and read-backs count rows from the
// bottom, so read-back still yields rows top to bottom.
//
// Blending happens in linear light: on an sRGB window the frame is drawn straight into it; otherwise into an
// sRGB texture, copied to the window when presented with the sRGB encoding done in the shader.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "graphics/gpu/gpu.hpp"

struct SDL_Window;

namespace kemu::graphics::gpu::gl {

// Starts the device thread and creates the context on the window there (made with SDL_WINDOW_OPENGL and a GL ES
// 3.0 profile); a context that cannot be made or made current is the error.
std::expected<std::unique_ptr<Device>, std::string> open_device(SDL_Window* window);

// The GL name of a texture made by a GL device; on the device thread only (inside Device::call).
std::uint32_t texture_name(const TextureObject& texture);

}  // namespace kemu::graphics::gpu::gl
