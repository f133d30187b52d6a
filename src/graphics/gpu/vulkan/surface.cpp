// The window surface from SDL's native handles. Kept apart from the rest of the back end (and out of the
// batched compilation): Xlib's header defines macros such as `Success` that clash with our names.

#include "graphics/gpu/vulkan/context.hpp"

// After our own headers: the window systems' headers define macros that clash with names of ours.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <vulkan/vulkan_xlib.h>
#include <wayland-client.h>
#include <vulkan/vulkan_wayland.h>

namespace kemu::graphics::gpu::vulkan {

const char* surface_extension(bool wayland) {
    return wayland ? VK_KHR_WAYLAND_SURFACE_EXTENSION_NAME : VK_KHR_XLIB_SURFACE_EXTENSION_NAME;
}

VkResult Context::make_surface() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return VK_ERROR_INITIALIZATION_FAILED;
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        const VkWaylandSurfaceCreateInfoKHR create{.sType = VK_STRUCTURE_TYPE_WAYLAND_SURFACE_CREATE_INFO_KHR,
                                                   .display = info.info.wl.display,
                                                   .surface = info.info.wl.surface};
        return vkCreateWaylandSurfaceKHR(instance, &create, nullptr, &surface);
    }
    if (info.subsystem == SDL_SYSWM_X11) {
        const VkXlibSurfaceCreateInfoKHR create{.sType = VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR,
                                                .dpy = info.info.x11.display,
                                                .window = info.info.x11.window};
        return vkCreateXlibSurfaceKHR(instance, &create, nullptr, &surface);
    }
    return VK_ERROR_EXTENSION_NOT_PRESENT;
}

}  // namespace kemu::graphics::gpu::vulkan
