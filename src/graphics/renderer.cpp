#include "graphics/renderer.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <SDL.h>

#include "graphics/backend.hpp"
#include "graphics/gpu/gpu.hpp"

namespace kemu::graphics {

Color frame_clear_color() { return Color::from_srgb8(22, 22, 28, 1.0f); }

struct Renderer::State {
    WindowHandle window;
    std::unique_ptr<gpu::Device> device;
    gpu::SurfaceConfig surface_config;
    std::vector<gpu::PresentMode> present_modes;
    bool software_adapter = false;
    gpu::TextureObject* last_frame = nullptr;
};

Renderer::Renderer(std::unique_ptr<State> state) : m(std::move(state)) {}
Renderer::~Renderer() = default;

std::expected<std::unique_ptr<Renderer>, RendererError> Renderer::create(WindowHandle window) {
    return new_with_api(std::move(window), GraphicsApi::Auto);
}

std::expected<std::unique_ptr<Renderer>, RendererError> Renderer::new_with_api(WindowHandle window,
                                                                                 GraphicsApi api) {
    auto state = std::make_unique<State>();
    state->window = std::move(window);

    // 1. The window's inner size in physical pixels.
    int w = 0;
    int h = 0;
    if (state->window.window != nullptr) SDL_GL_GetDrawableSize(state->window.window, &w, &h);

    // 2-3. Open the GPU, falling back to the automatic choice for a forced back end.
    SDL_Window* sdl_window = state->window.window;
    std::function<std::expected<std::unique_ptr<gpu::Device>, RendererError>(GraphicsApi)> open =
        [sdl_window](GraphicsApi a) { return open_backend(sdl_window, a); };
    auto device = open_with_fallback(api, open);
    if (!device) return std::unexpected(device.error());
    state->device = std::move(*device);

    // 4.
    spdlog::info("graphics: graphics adapter backend={}", state->device->adapter().backend);

    // 6-7. The first sRGB format; the surface configured at the window's size with vertical sync on.
    const gpu::SurfaceCapabilities caps = state->device->surface_capabilities();
    if (caps.formats.empty()) return std::unexpected(RendererError::create_surface("the surface lists no format"));
    auto format = std::find_if(caps.formats.begin(), caps.formats.end(), gpu::is_srgb);
    if (format == caps.formats.end()) {
        spdlog::warn("graphics: no sRGB surface format available; sprite colors may render too dark");
        format = caps.formats.begin();
    }
    state->surface_config = {.format = *format,
                             .width = static_cast<std::uint32_t>(std::max(w, 1)),
                             .height = static_cast<std::uint32_t>(std::max(h, 1)),
                             .present_mode = gpu::PresentMode::Fifo,
                             .desired_maximum_frame_latency = 1,
                             .copy_source = caps.copy_source};
    state->present_modes = caps.present_modes;
    state->device->configure_surface(state->surface_config);
    state->software_adapter = state->device->adapter().software;

    return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

void Renderer::resize(std::uint32_t width, std::uint32_t height) {
    m->surface_config.width = std::max<std::uint32_t>(width, 1);
    m->surface_config.height = std::max<std::uint32_t>(height, 1);
    m->device->configure_surface(m->surface_config);
}

void Renderer::set_vsync(bool on) {
    const auto offers = [&](gpu::PresentMode mode) {
        return std::find(m->present_modes.begin(), m->present_modes.end(), mode) != m->present_modes.end();
    };
    gpu::PresentMode wanted = gpu::PresentMode::Fifo;
    if (!on) {
        if (offers(gpu::PresentMode::Mailbox)) {
            wanted = gpu::PresentMode::Mailbox;
        } else if (offers(gpu::PresentMode::Immediate)) {
            wanted = gpu::PresentMode::Immediate;
        }
    }
    if (wanted == m->surface_config.present_mode) return;
    m->surface_config.present_mode = wanted;
    m->device->configure_surface(m->surface_config);
}

std::expected<FrameTarget, RendererError> Renderer::acquire_frame() {
    auto acquired = m->device->acquire();
    if (acquired) return FrameTarget{*acquired};
    switch (acquired.error()) {
        case gpu::AcquireStatus::Success:
        case gpu::AcquireStatus::Suboptimal: break;
        case gpu::AcquireStatus::Timeout: return std::unexpected(RendererError{RendererError::Kind::SurfaceTimeout, {}});
        case gpu::AcquireStatus::Occluded: return std::unexpected(RendererError::surface("Occluded"));
        case gpu::AcquireStatus::Outdated:
            return std::unexpected(RendererError{RendererError::Kind::SurfaceOutdated, {}});
        case gpu::AcquireStatus::Lost: return std::unexpected(RendererError{RendererError::Kind::SurfaceLost, {}});
        case gpu::AcquireStatus::Validation:
            return std::unexpected(RendererError{RendererError::Kind::SurfaceOutOfMemory, {}});
    }
    return std::unexpected(RendererError{RendererError::Kind::SurfaceLost, {}});
}

std::expected<void, RendererError> Renderer::render() {
    auto frame = acquire_frame();
    if (!frame && (frame.error().kind == RendererError::Kind::SurfaceLost ||
                   frame.error().kind == RendererError::Kind::SurfaceOutdated)) {
        spdlog::warn("graphics: surface lost/outdated, reconfiguring and retrying");
        m->device->configure_surface(m->surface_config);
        frame = acquire_frame();
    }
    if (!frame) return std::unexpected(frame.error());
    const Color clear = frame_clear_color();
    {
        gpu::RenderPass pass("frame-pass", *frame->texture, gpu::ClearColor{clear.r, clear.g, clear.b, clear.a});
    }
    m->last_frame = frame->texture;
    m->device->present();
    return {};
}

gpu::Device& Renderer::device() { return *m->device; }
std::uint32_t Renderer::width() const { return m->surface_config.width; }
std::uint32_t Renderer::height() const { return m->surface_config.height; }
bool Renderer::software_adapter() const { return m->software_adapter; }

std::vector<std::uint8_t> Renderer::read_frame_pixels() {
    if (m->last_frame == nullptr) return {};
    m->device->make_current();
    return m->device->read_pixels(*m->last_frame, 0, 0, m->last_frame->width(), m->last_frame->height());
}

}  // namespace kemu::graphics
