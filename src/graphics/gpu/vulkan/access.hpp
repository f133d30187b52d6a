#pragma once
// The Vulkan 1.3 back end of the GPU layer (gpu.hpp), as the rest of the layer sees it: opening a device on the
// window, and the operations of each GPU object, which gpu.cpp hands over for objects made on a Vulkan device.
// Nothing of Vulkan leaks out of this header.
//
// Everything runs on the UI thread. Work is recorded into one command buffer in the order it is asked for,
// as on GL: uploads and copies outside render passes, a pass begun at its first draw and split around an upload
// that arrives in its middle. The buffer is submitted when the frame is presented (or when a caller waits for
// the GPU); at most one presented frame is in flight ahead of the caller. Objects dropped while the GPU may
// still use them are freed once the submission that last used them has finished.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/gpu/gpu.hpp"

struct SDL_Window;

namespace kemu::graphics::gpu::vulkan {

// Why opening failed, in the renderer's terms: no instance or surface on this window, no adapter that can
// draw to it, or a device the adapter refused.
enum class OpenFailure : std::uint8_t { Surface, NoAdapter, Device };
struct OpenError {
    OpenFailure kind;
    std::string text;
};

// Creates the instance, a surface from the window's native handles (X11 or Wayland), chooses the adapter
// (discrete, then integrated, virtual, CPU; it must present to the surface and offer dynamic rendering and
// push descriptors) and opens its device and queue. The device is made current.
std::expected<std::unique_ptr<Device>, OpenError> open_device(SDL_Window* window);

// Opening in two parts, so that the part that needs no window runs on another thread while the window is made.
// prepare_device makes the instance for the window system named (Wayland, else X11), chooses the adapter as
// open_device does but without a surface to ask, and opens its device; any thread may run it, and the context
// is used by nothing else until it is handed to open_prepared_device. Null when a step fails.
std::shared_ptr<Context> prepare_device(bool wayland);
// Makes the surface on the window for a prepared context; the device is made current. Null when the window is
// on another window system, its surface cannot be made or the prepared queue does not present to it: then
// open_device, which opens the whole way, says why (or takes another adapter).
std::unique_ptr<Device> open_prepared_device(std::shared_ptr<Context> prepared, SDL_Window* window);

// The Vulkan device objects are made on, on this thread (Device::make_current); null when a GL device is current.
Context* current();
void make_current(Context* context);

// For tests: drops the window surface the way the window system drops a lost one; the next acquisition
// reports Lost, and configuring the surface makes a new one.
void lose_surface(Device& device);

struct Access {
    // Device.
    static std::unique_ptr<Device> wrap(std::shared_ptr<Context> context, AdapterInfo adapter, Limits limits);
    static Context& context_of(Device& device) { return *device.m_vk; }
    static void destroy(Device& device);
    static void finish(Device& device);
    static void submit(Device& device, std::function<void()> work);
    static std::uint64_t frames_in_flight(const Device& device);
    static SurfaceCapabilities surface_capabilities(const Device& device);
    static void configure_surface(Device& device, const SurfaceConfig& config);
    static std::expected<TextureObject*, AcquireStatus> acquire(Device& device);
    static void present(Device& device);
    // A small off-screen target in the swapchain images' own format (null before the surface is configured):
    // a driver makes its code for the frame's format at the first draw into it, and no image need be acquired.
    static std::shared_ptr<TextureObject> frame_stand_in(Device& device);
    // Hands what was recorded so far to the GPU without waiting, unless it belongs to the frame being drawn.
    static void flush(Device& device);
    // The frame target for one swapchain image (its state owned by the swapchain), sized as configured.
    static std::shared_ptr<TextureObject> swapchain_texture(TextureState* state, const SurfaceConfig& config);

    // Textures.
    static void create(TextureObject& texture);
    static void destroy(TextureObject& texture);
    static void write(TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                      std::span<const std::uint8_t> pixels);
    static void clear(TextureObject& texture);
    static void copy(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h);

    // Buffers.
    static void create(Buffer& buffer);
    static void destroy(Buffer& buffer);
    static std::span<std::uint8_t> write_in_place(Buffer& buffer, std::uint64_t offset, std::uint64_t size);

    // Pipelines: the shader modules and layout are made once; the pipeline for a target format when a pass
    // first draws into one (or prepare_draw asks for the frame's).
    static std::expected<void, std::string> create(Pipeline& pipeline);
    static void share_program(const Pipeline& base, Pipeline& pipeline);
    static void destroy(Pipeline& pipeline);

    // Render passes.
    static void begin(RenderPass& pass, std::optional<ClearColor> clear);
    static void end(RenderPass& pass);
    static void set_pipeline(RenderPass& pass, const Pipeline& pipeline);
    static void set_scissor(RenderPass& pass, std::optional<ScissorRect> scissor);
    static void set_texture(RenderPass& pass, const TextureObject& texture);
    static void set_vertex_buffer(RenderPass& pass, const Buffer& buffer);
    static void set_uniform(RenderPass& pass, const char* name, std::int32_t value);
    static void set_uniform_buffer(RenderPass& pass, std::uint32_t binding, const Buffer* buffer);
    static void draw(RenderPass& pass, std::uint32_t first_vertex, std::uint32_t vertex_count);

    // Read-back: the copy recorded now, mapped once the submission holding it has finished.
    static void create(Readback& readback, TextureObject& texture, std::uint32_t x, std::uint32_t y,
                       std::uint32_t row_bytes);
    static void destroy(Readback& readback);
    static std::optional<std::vector<std::uint8_t>> try_map(Readback& readback, bool wait);
};

}  // namespace kemu::graphics::gpu::vulkan
