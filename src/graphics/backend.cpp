/*
 * Opens the GPU device a window is drawn with, trying Vulkan first unless OpenGL is asked for.
 * DevicePreparation can start the Vulkan work on another thread before there is a window;
 * open_backend collects that result, opens Vulkan afresh if it does not fit, and under the
 * automatic choice may go on to OpenGL ES. Failures come back as RendererError.
 */
#include "graphics/backend.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/vulkan_backend.hpp"
#include "graphics/renderer.hpp"

namespace kemu::graphics {

void log_api_fallback(GraphicsApi api, const RendererError& error) {
    spdlog::warn("requested graphics API is not available, using the automatic choice api={} error={}",
                 to_string(api), debug_string(error));
}

RendererError to_renderer_error(const gpu::vulkan::OpenError& error) {
    switch (error.kind) {
        case gpu::vulkan::OpenFailure::Surface: return RendererError::create_surface(error.text);
        case gpu::vulkan::OpenFailure::NoAdapter: return RendererError::no_adapter();
        case gpu::vulkan::OpenFailure::Device: return RendererError::request_device(error.text);
    }
    return RendererError::no_adapter();
}

DevicePreparation::DevicePreparation(std::future<std::shared_ptr<gpu::vulkan::Context>> prepared)
    : m_prepared(std::move(prepared)) {}

// Null for OpenGL, which open_backend takes as nothing prepared. The async policy starts the work
// at once, where a deferred one would wait for take(). Destroying the object before take() blocks
// until the task ends.
std::unique_ptr<DevicePreparation> DevicePreparation::start(GraphicsApi api, bool wayland) {
    if (api == GraphicsApi::OpenGl) return nullptr;
    return std::unique_ptr<DevicePreparation>(new DevicePreparation(
        std::async(std::launch::async, [wayland] { return gpu::vulkan::prepare_device(wayland); })));
}

std::shared_ptr<gpu::vulkan::Context> DevicePreparation::take() {
    // get() waits for the task and leaves the future invalid, so the result can be taken once;
    // later calls return null.
    return m_prepared.valid() ? m_prepared.get() : nullptr;
}

std::expected<std::unique_ptr<gpu::Device>, RendererError> open_backend(WindowHandle& handle, GraphicsApi api,
                                                                        DevicePreparation* prepared) {
    SDL_Window* window = handle.window;
    if (!api_available(api)) return std::unexpected(RendererError::no_adapter());
    if (api == GraphicsApi::Vulkan || api == GraphicsApi::Auto) {
        if (prepared != nullptr) {
            // This uses up the preparation, whether or not the device opens.
            if (auto device = gpu::vulkan::open_prepared_device(prepared->take(), window)) {
                spdlog::debug("graphics: the device prepared before the window draws on it");
                return device;
            }
            spdlog::debug("graphics: the device prepared before the window cannot draw on it, opening it anew");
        }
        auto vulkan = gpu::vulkan::open_device(window);
        if (vulkan) return std::move(*vulkan);
        // A device the adapter refused is an error of its own; no instance, surface or adapter is the absence
        // of the back end, which the automatic choice answers with OpenGL ES.
        if (api == GraphicsApi::Vulkan || vulkan.error().kind == gpu::vulkan::OpenFailure::Device) {
            return std::unexpected(to_renderer_error(vulkan.error()));
        }
        // Static, so the message is logged once per process even if back ends are opened
        // repeatedly.
        static bool said = false;
        if (!said) {
            said = true;
            spdlog::info("graphics: Vulkan is not available here, using OpenGL ES reason={}", vulkan.error().text);
        }
    }
    // SDL sets the OpenGL flag when a window is created, so a window made without it is replaced.
    // The new pointer is stored in the handle, and callers must read handle.window again
    // afterwards, as a copy taken earlier may be stale.
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0 && handle.remake_for_opengl) {
        handle.window = handle.remake_for_opengl();
        window = handle.window;
    }
    auto device = gpu::gl::open_device(window);
    if (!device) return std::unexpected(RendererError::create_surface(device.error()));
    return std::move(*device);
}

}  // namespace kemu::graphics
