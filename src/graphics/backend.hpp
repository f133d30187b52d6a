#pragma once
// Opening the GPU for a back-end choice, with the fallback to the automatic choice.

#include <cstdint>
#include <expected>
#include <functional>
#include <future>
#include <memory>

#include "graphics/graphics_api.hpp"
#include "graphics/renderer_error.hpp"

namespace kemu::graphics {

struct WindowHandle;

namespace gpu {
class Device;
namespace vulkan {
struct Context;
}
}  // namespace gpu

// The choice a settings number names; a number past the known ones is the automatic choice.
constexpr GraphicsApi api_from_setting(std::uint8_t number) {
    return number <= static_cast<std::uint8_t>(GraphicsApi::OpenGl) ? static_cast<GraphicsApi>(number)
                                                                     : GraphicsApi::Auto;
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

// The part of opening the GPU that needs no window, begun before the window exists: on Vulkan the instance,
// adapter and device are made on a thread of their own while the window system makes the window, and
// open_backend adds the surface once it is there. Dropped unused, it waits for its thread and frees what it made.
class DevicePreparation {
public:
    // Begins when the choice opens Vulkan first (every choice but OpenGl), for a window on Wayland or on X11;
    // null otherwise. Needs nothing of the window system: it may begin before the video subsystem starts.
    static std::unique_ptr<DevicePreparation> start(GraphicsApi api, bool wayland);
    // Waits for the thread: what it prepared, once; null when a step failed or it was taken before.
    std::shared_ptr<gpu::vulkan::Context> take();

private:
    explicit DevicePreparation(std::future<std::shared_ptr<gpu::vulkan::Context>> prepared);
    std::future<std::shared_ptr<gpu::vulkan::Context>> m_prepared;
};

// Our back ends: Vulkan serves Vulkan and, first, Auto; OpenGL ES through the window's context serves OpenGl
// and Auto when Vulkan has no instance, surface or adapter here (said once in the log). There is no Direct3D 12
// back end, so that choice finds no adapter. A window not made for OpenGL is made again for it (the handle then
// names the new window) only when OpenGL ES is the one left to try. A preparation, when given, is taken by the
// first attempt on Vulkan: its device serves when its queue presents to the window; otherwise Vulkan is opened
// the whole way, which fails (or falls back) as it would have without one.
std::expected<std::unique_ptr<gpu::Device>, RendererError> open_backend(WindowHandle& window, GraphicsApi api,
                                                                        DevicePreparation* prepared = nullptr);

}  // namespace kemu::graphics
