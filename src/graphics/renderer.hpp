#pragma once
// The renderer of the one game window: set-up for a window and a back-end choice, the window surface
// (size, vertical sync, per-frame acquisition and presentation) and the frame itself.
// Everything here runs on the UI thread.

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/graphics_api.hpp"
#include "graphics/renderer_error.hpp"

struct SDL_Window;

namespace kemu::graphics {

namespace gpu {
class Device;
class TextureObject;
}  // namespace gpu

// The platform layer's window: the native SDL window, made with SDL_WINDOW_OPENGL and a GL ES 3.0 profile,
// plus a shared owner that keeps it alive at least as long as the renderer's surface.
struct WindowHandle {
    SDL_Window* window = nullptr;
    std::shared_ptr<void> keep_alive;
};

// The texture acquired for one frame, presented when the frame is done.
struct FrameTarget {
    gpu::TextureObject* texture = nullptr;
};

// The colour every frame and the composed map are cleared to: sRGB (22, 22, 28), opaque.
Color frame_clear_color();

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `new_with_api` with Auto.
    static std::expected<std::unique_ptr<Renderer>, RendererError> create(WindowHandle window);
    // Blocks until the GPU is open. A forced back end that is unavailable falls back to Auto (logged).
    static std::expected<std::unique_ptr<Renderer>, RendererError> new_with_api(WindowHandle window,
                                                                                  GraphicsApi api);

    // Physical pixels; a side of 0 becomes 1.
    void resize(std::uint32_t width, std::uint32_t height);
    void set_vsync(bool on);
    std::expected<FrameTarget, RendererError> acquire_frame();
    // Draws everything queued for this frame and presents it.
    std::expected<void, RendererError> render();

    gpu::Device& device();
    std::uint32_t width() const;
    std::uint32_t height() const;
    bool software_adapter() const;

    // The last rendered frame's pixels, RGBA rows top first, as stored (sRGB bytes). Blocks; for tests and tools.
    std::vector<std::uint8_t> read_frame_pixels();

private:
    struct State;
    explicit Renderer(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

}  // namespace kemu::graphics
