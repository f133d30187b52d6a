#pragma once
// Opening the GPU for a back-end choice, with the fallback to the automatic choice.

#include <expected>
#include <functional>
#include <memory>

#include "graphics/graphics_api.hpp"
#include "graphics/renderer_error.hpp"

namespace kemu::graphics {

struct WindowHandle;

namespace gpu {
class Device;
}

// Logs the WARN that a forced back end is unavailable and the automatic choice takes over.
void log_api_fallback(GraphicsApi api, const RendererError& error);

// Opens through `open` with `api`; when that fails and `api` is not Auto, logs and tries once more with Auto.
// An error with Auto (at the first or the second attempt) is returned as it is.
template <class Gpu>
std::expected<Gpu, RendererError> open_with_fallback(
    GraphicsApi api, const std::function<std::expected<Gpu, RendererError>(GraphicsApi)>& open) {
    auto first = open(api);
    if (first || api == GraphicsApi::Auto) return first;
    log_api_fallback(api, first.error());
    return open(GraphicsApi::Auto);
}

// Our back ends: Vulkan serves Vulkan and, first, Auto; OpenGL ES through the window's context serves OpenGl
// and Auto when Vulkan has no instance, surface or adapter here (said once in the log). There is no Direct3D 12
// back end, so that choice finds no adapter. A window not made for OpenGL is made again for it (the handle then
// names the new window) only when OpenGL ES is the one left to try.
std::expected<std::unique_ptr<gpu::Device>, RendererError> open_backend(WindowHandle& window, GraphicsApi api);

}  // namespace kemu::graphics
