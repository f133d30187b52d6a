#pragma once
// The Vulkan 1.3 back end of the GPU layer (gpu.hpp), as the rest of the program sees it: opening a device on the
// window. Nothing of Vulkan leaks out of this header.
//
// Everything runs on the UI thread. Work is recorded into one command buffer in the order it is asked for,
// as on GL: uploads and copies outside render passes, a pass begun at its first draw and split around an upload
// that arrives in its middle. The buffer is submitted when the frame is presented (or when a caller waits for
// the GPU); at most one presented frame is in flight ahead of the caller. Objects dropped while the GPU may
// still use them are freed once the submission that last used them has finished.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "graphics/gpu/gpu.hpp"

struct SDL_Window;

namespace kemu::graphics::gpu::vulkan {

struct Context;

// Why opening failed, in the renderer's terms: no instance or surface on this window, no adapter that can
// draw to it, or a device the adapter refused.
enum class OpenFailure : std::uint8_t { Surface, NoAdapter, Device };
struct OpenError {
    OpenFailure kind;
    std::string text;
};

// Creates the instance, a surface from the window's native handles (X11 or Wayland), chooses the adapter
// (discrete, then integrated, virtual, CPU; it must present to the surface and offer dynamic rendering and
// push descriptors) and opens its device and queue.
std::expected<std::unique_ptr<Device>, OpenError> open_device(SDL_Window* window);

// Opening in two parts, so that the part that needs no window runs on another thread while the window is made.
// prepare_device makes the instance for the window system named (Wayland, else X11), chooses the adapter as
// open_device does but without a surface to ask, and opens its device; any thread may run it, and the context
// is used by nothing else until it is handed to open_prepared_device. Null when a step fails.
std::shared_ptr<Context> prepare_device(bool wayland);
// Makes the surface on the window for a prepared context. Null when the window is on another window system, its
// surface cannot be made or the prepared queue does not present to it: then open_device, which opens the whole
// way, says why (or takes another adapter).
std::unique_ptr<Device> open_prepared_device(std::shared_ptr<Context> prepared, SDL_Window* window);

// For tests: drops the window surface of a Vulkan device the way the window system drops a lost one; the next
// acquisition reports Lost, and configuring the surface makes a new one. Nothing on another back end's device.
void lose_surface(Device& device);

}  // namespace kemu::graphics::gpu::vulkan
