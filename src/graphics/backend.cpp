#include "graphics/backend.hpp"

#include <spdlog/spdlog.h>

#include "graphics/gpu/gpu.hpp"

namespace kemu::graphics {

void log_api_fallback(GraphicsApi api, const RendererError& error) {
    spdlog::warn("requested graphics API is not available, using the automatic choice api={} error={}",
                 to_string(api), debug_string(error));
}

std::expected<std::unique_ptr<gpu::Device>, RendererError> open_backend(SDL_Window* window, GraphicsApi api) {
    if (!api_available(api)) return std::unexpected(RendererError::no_adapter());
    auto device = gpu::Device::open(window);
    if (!device) return std::unexpected(RendererError::create_surface(device.error()));
    return std::move(*device);
}

}  // namespace kemu::graphics
