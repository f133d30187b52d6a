/*
 * Draws quads to an SDL window through plain Vulkan 1.3, with a sprite sheet as texture and, if
 * one is made, an offscreen map image that the window pass samples. The calls build on each other:
 * open makes the device and swapchain, make_pipelines needs the swapchain's format, and
 * upload_sprites and make_map_target fill the descriptor sets and use the samplers it creates.
 * Then frame runs repeatedly, rotating through slots that each own a command buffer, fence,
 * semaphore and vertex buffer, and remakes the swapchain when the window no longer fits it. A
 * frame drawn with capture can be fetched with read_capture, and destroy takes everything down.
 */
#include "bare_vulkan.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <vulkan/vulkan_xlib.h>
#include <wayland-client.h>
#include <vulkan/vulkan_wayland.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "allocator.hpp"
#include "quad_frag.hpp"
#include "quad_vert.hpp"

namespace vandel::bench {

namespace {

// Used by make_image for the sprites and the map target, and by the pipeline that draws into the
// map target; a pipeline for dynamic rendering must name the format of its attachment, so the two
// have to stay equal. Being sRGB, texels are decoded to linear when sampled and encoded again when
// written.
constexpr VkFormat target_format = VK_FORMAT_R8G8B8A8_SRGB;

// Turns a result into a bool and logs the failing step, so that calls can be chained with ||.
// Anything but VK_SUCCESS counts as a failure, including positive codes such as VK_SUBOPTIMAL_KHR,
// which is why frame sorts those out before it passes a result here.
bool ok(VkResult result, const char* what) {
    if (result == VK_SUCCESS) return true;
    std::fprintf(stderr, "vulkan_baseline: %s failed (VkResult %d)\n", what, static_cast<int>(result));
    return false;
}

}  // namespace

// Bit i of bits says whether the resource may live in memory type i, and the type must also have
// all the wanted flags. With bits 0b0110, where type 1 is device local and type 2 is host visible
// and coherent, a request for the latter two skips type 0 by the mask and type 1 by its flags, and
// returns 2. Wanted flags of 0 accept the first type the mask allows.
std::optional<std::uint32_t> BareVulkan::memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted) const {
    for (std::uint32_t i = 0; i < m_memory.memoryTypeCount; ++i) {
        if ((bits & (1u << i)) != 0 && (m_memory.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
    }
    return std::nullopt;
}

// Builds everything that depends on the window, from instance to swapchain, in the order Vulkan
// demands: the surface needs the instance, the choice of adapter needs the surface, and the
// swapchain needs both. A failing step returns false and leaves the earlier objects in the
// members, where destroy finds them by their non-null handles. The window is kept because
// make_swapchain asks it for its size later.
bool BareVulkan::open(SDL_Window* window, bool vsync, bool copy_source) {
    m_window = window;
    m_vsync = vsync;
    m_copy_source = copy_source;
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know which layout the caller was built with, so it
    // has to be filled in before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    // Everything that is not Wayland is handled as X11 below, both for the extension and for the
    // native handles.
    const bool wayland = info.subsystem == SDL_SYSWM_WAYLAND;

    // 1. The instance with the window system's surface extension.
    const char* extensions[] = {VK_KHR_SURFACE_EXTENSION_NAME, wayland ? VK_KHR_WAYLAND_SURFACE_EXTENSION_NAME
                                                                       : VK_KHR_XLIB_SURFACE_EXTENSION_NAME};
    // The version is requested because dynamic rendering and synchronization2 are used as core 1.3
    // features, without their extensions.
    const VkApplicationInfo app{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
                                .pApplicationName = "vulkan_baseline",
                                .apiVersion = VK_API_VERSION_1_3};
    const VkInstanceCreateInfo instance{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                        .pApplicationInfo = &app,
                                        .enabledExtensionCount = 2,
                                        .ppEnabledExtensionNames = extensions};
    if (!ok(vkCreateInstance(&instance, nullptr, &m_instance), "vkCreateInstance")) return false;

    // 2. The surface from the window's native handles.
    if (wayland) {
        const VkWaylandSurfaceCreateInfoKHR create{.sType = VK_STRUCTURE_TYPE_WAYLAND_SURFACE_CREATE_INFO_KHR,
                                                   .display = info.info.wl.display,
                                                   .surface = info.info.wl.surface};
        if (!ok(vkCreateWaylandSurfaceKHR(m_instance, &create, nullptr, &m_surface), "surface")) return false;
    } else {
        const VkXlibSurfaceCreateInfoKHR create{.sType = VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR,
                                                .dpy = info.info.x11.display,
                                                .window = info.info.x11.window};
        if (!ok(vkCreateXlibSurfaceKHR(m_instance, &create, nullptr, &m_surface), "surface")) return false;
    }

    // 3. The first Vulkan 1.3 adapter with a graphics queue that presents to the surface.
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(m_instance, &count, nullptr);
    std::vector<VkPhysicalDevice> adapters(count);
    vkEnumeratePhysicalDevices(m_instance, &count, adapters.data());
    // Adapters are taken in the order the loader lists them, with no preference for a discrete
    // one. One queue family must both draw and present, so a single queue serves the whole program
    // and the swapchain images never change owner between families.
    for (VkPhysicalDevice d : adapters) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(d, &properties);
        if (properties.apiVersion < VK_API_VERSION_1_3) continue;
        std::uint32_t families = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(d, &families, nullptr);
        std::vector<VkQueueFamilyProperties> family(families);
        vkGetPhysicalDeviceQueueFamilyProperties(d, &families, family.data());
        // The test on m_physical ends the search at the first family that fits; the break after
        // the loop does the same for the adapters.
        for (std::uint32_t i = 0; i < families && m_physical == VK_NULL_HANDLE; ++i) {
            VkBool32 presents = VK_FALSE;
            vkGetPhysicalDeviceSurfaceSupportKHR(d, i, m_surface, &presents);
            if ((family[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0 && presents == VK_TRUE) {
                m_physical = d;
                m_family = i;
                m_adapter_name = properties.deviceName;
                // A CPU device type means a software rasteriser, which shares this process's heap.
                // The thresholds are set here, before the device is created, so they already hold
                // when the device and the frames allocate.
                if (properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) allocate_as_the_client_on_software();
            }
        }
        if (m_physical != VK_NULL_HANDLE) break;
    }
    if (m_physical == VK_NULL_HANDLE) {
        std::fprintf(stderr, "vulkan_baseline: no Vulkan 1.3 adapter presents to the window\n");
        return false;
    }
    // Read once for the chosen adapter; memory_type looks into this table for each buffer and
    // image.
    vkGetPhysicalDeviceMemoryProperties(m_physical, &m_memory);

    // 4. The device with dynamic rendering and synchronization2, its queue and command pool.
    const float priority = 1.0f;
    const VkDeviceQueueCreateInfo queue{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                        .queueFamilyIndex = m_family,
                                        .queueCount = 1,
                                        .pQueuePriorities = &priority};
    // Features are off unless asked for. The barriers use vkCmdPipelineBarrier2 and the passes
    // vkCmdBeginRendering, which need synchronization2 and dynamicRendering in turn.
    VkPhysicalDeviceVulkan13Features features13{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES,
                                                .synchronization2 = VK_TRUE,
                                                .dynamicRendering = VK_TRUE};
    const char* device_extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
    const VkDeviceCreateInfo device{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                    .pNext = &features13,
                                    .queueCreateInfoCount = 1,
                                    .pQueueCreateInfos = &queue,
                                    .enabledExtensionCount = 1,
                                    .ppEnabledExtensionNames = device_extensions};
    if (!ok(vkCreateDevice(m_physical, &device, nullptr, &m_device), "vkCreateDevice")) return false;
    vkGetDeviceQueue(m_device, m_family, 0, &m_queue);
    // The reset flag lets one command buffer be recorded again on its own. Without it only the
    // whole pool could be reset, while another slot's buffer may still be executing.
    const VkCommandPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                       .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
                                       .queueFamilyIndex = m_family};
    if (!ok(vkCreateCommandPool(m_device, &pool, nullptr, &m_pool), "vkCreateCommandPool")) return false;
    // Each slot gets its own objects so that the CPU can record one frame while the GPU still
    // works on another.
    for (Slot& slot : m_slots) {
        const VkCommandBufferAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                               .commandPool = m_pool,
                                               .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                               .commandBufferCount = 1};
        // Created signalled because frame waits on the slot's fence before it has ever submitted
        // anything with it; an unsignalled fence would block the first frame forever.
        const VkFenceCreateInfo fence{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO,
                                      .flags = VK_FENCE_CREATE_SIGNALED_BIT};
        const VkSemaphoreCreateInfo semaphore{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
        if (!ok(vkAllocateCommandBuffers(m_device, &alloc, &slot.cmd), "vkAllocateCommandBuffers") ||
            !ok(vkCreateFence(m_device, &fence, nullptr, &slot.fence), "vkCreateFence") ||
            !ok(vkCreateSemaphore(m_device, &semaphore, nullptr, &slot.acquired), "vkCreateSemaphore")) {
            return false;
        }
    }
    return make_swapchain();
}

// Makes the first swapchain for open and replaces it for frame when the window has changed. The
// new one is created while the old still exists, then the old is destroyed and the members take
// the new values. Size, formats and present modes are queried afresh each time, since a resize or
// a move to another screen can change them.
bool BareVulkan::make_swapchain() {
    VkSwapchainKHR old = m_swapchain.handle;
    // The old views and semaphores are destroyed below, and frames in flight may still refer to
    // them, so the device has to finish first.
    vkDeviceWaitIdle(m_device);
    VkSurfaceCapabilitiesKHR caps{};
    if (!ok(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(m_physical, m_surface, &caps), "surface capabilities")) {
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    // A window that reports zero size still gets an extent of at least 1 x 1, as Vulkan does not
    // accept an empty swapchain image.
    VkExtent2D extent{static_cast<std::uint32_t>(std::max(w, 1)), static_cast<std::uint32_t>(std::max(h, 1))};
    // A width of UINT32_MAX means the surface has no size of its own and takes that of the
    // swapchain, as on Wayland; then the window's pixel size is used, clamped to the limits. A
    // window 5000 wide with a maximum of 4096 gets 4096. Any other value is the surface's real
    // size and is taken as it is.
    if (caps.currentExtent.width != UINT32_MAX) {
        extent = caps.currentExtent;
    } else {
        extent.width = std::clamp(extent.width, caps.minImageExtent.width, caps.maxImageExtent.width);
        extent.height = std::clamp(extent.height, caps.minImageExtent.height, caps.maxImageExtent.height);
    }
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_physical, m_surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_physical, m_surface, &count, formats.data());
    if (formats.empty()) return false;
    // An sRGB format is preferred so that the window encodes colours as the map target does. If
    // the surface offers neither of the two, its first format is used, whatever that is.
    VkSurfaceFormatKHR chosen = formats.front();
    for (const VkSurfaceFormatKHR& f : formats) {
        if (f.format == VK_FORMAT_B8G8R8A8_SRGB || f.format == VK_FORMAT_R8G8B8A8_SRGB) {
            chosen = f;
            break;
        }
    }
    // At least two images, so that one can be drawn while another is shown, but within the
    // surface's limits. A maximum of 0 means no limit: minimum 1 and maximum 0 gives 2, minimum 3
    // gives 3, and minimum 1 with maximum 1 gives 1.
    std::uint32_t images = std::max<std::uint32_t>(caps.minImageCount, 2);
    if (caps.maxImageCount != 0) images = std::min(images, caps.maxImageCount);
    vkGetPhysicalDeviceSurfacePresentModesKHR(m_physical, m_surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(m_physical, m_surface, &count, modes.data());
    const auto offers = [&](VkPresentModeKHR m) { return std::find(modes.begin(), modes.end(), m) != modes.end(); };
    // FIFO is the one mode Vulkan guarantees, so it needs no lookup and serves both for vsync and
    // as the fallback. Without vsync, mailbox comes first because it does not hold back the frame
    // rate and still does not tear; immediate may tear.
    VkPresentModeKHR mode = VK_PRESENT_MODE_FIFO_KHR;
    if (!m_vsync && offers(VK_PRESENT_MODE_MAILBOX_KHR)) {
        mode = VK_PRESENT_MODE_MAILBOX_KHR;
    } else if (!m_vsync && offers(VK_PRESENT_MODE_IMMEDIATE_KHR)) {
        mode = VK_PRESENT_MODE_IMMEDIATE_KHR;
    }
    VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    // Finds the lowest supported bit. Opaque is bit 1, so it wins whenever it is offered; a mask
    // of 0b0110 gives 2 instead. The test for zero ends the loop if the shift pushes the bit out
    // of the 32-bit value.
    for (std::uint32_t bit = 1; bit != 0 && bit <= caps.supportedCompositeAlpha; bit <<= 1) {
        if ((caps.supportedCompositeAlpha & bit) != 0) {
            alpha = static_cast<VkCompositeAlphaFlagBitsKHR>(bit);
            break;
        }
    }
    // Reading the image back needs the transfer usage, which a surface may not offer. What was
    // really granted is kept in m_swapchain.copy_source, and frame consults that, not the wish
    // passed to open.
    const bool copy = m_copy_source && (caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;
    const VkSwapchainCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
        .surface = m_surface,
        .minImageCount = images,
        .imageFormat = chosen.format,
        .imageColorSpace = chosen.colorSpace,
        .imageExtent = extent,
        .imageArrayLayers = 1,
        .imageUsage = VkImageUsageFlags{VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT} |
                      (copy ? VkImageUsageFlags{VK_IMAGE_USAGE_TRANSFER_SRC_BIT} : 0u),
        .imageSharingMode = VK_SHARING_MODE_EXCLUSIVE,
        .preTransform = caps.currentTransform,
        .compositeAlpha = alpha,
        .presentMode = mode,
        .clipped = VK_TRUE,
        .oldSwapchain = old};
    VkSwapchainKHR made = VK_NULL_HANDLE;
    const VkResult r = vkCreateSwapchainKHR(m_device, &info, nullptr, &made);
    // This must follow the create call, which takes the old handle as oldSwapchain so that the
    // driver can reuse its resources. It also runs when creation failed, because the old swapchain
    // is retired by the attempt either way and can give no more images.
    destroy_swapchain();
    if (!ok(r, "vkCreateSwapchainKHR")) return false;
    m_swapchain.handle = made;
    m_swapchain.format = chosen.format;
    m_swapchain.extent = extent;
    m_swapchain.copy_source = copy;
    // The driver may make more images than the minimum asked for, so the count is read back and
    // the vectors follow it.
    vkGetSwapchainImagesKHR(m_device, made, &count, nullptr);
    m_swapchain.images.resize(count);
    vkGetSwapchainImagesKHR(m_device, made, &count, m_swapchain.images.data());
    // One view and one semaphore per image, pushed in image order, so the index from the acquire
    // picks the matching entry of images, views and rendered. The semaphore belongs to the image
    // and not to the slot because the slot's fence does not tell when presentation has finished
    // waiting on it; getting the same image again does.
    for (VkImage image : m_swapchain.images) {
        const VkImageViewCreateInfo view{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                         .image = image,
                                         .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                         .format = chosen.format,
                                         .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
        VkImageView v = VK_NULL_HANDLE;
        if (!ok(vkCreateImageView(m_device, &view, nullptr, &v), "vkCreateImageView")) return false;
        m_swapchain.views.push_back(v);
        const VkSemaphoreCreateInfo semaphore{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
        VkSemaphore s = VK_NULL_HANDLE;
        if (!ok(vkCreateSemaphore(m_device, &semaphore, nullptr, &s), "vkCreateSemaphore")) return false;
        m_swapchain.rendered.push_back(s);
    }
    // A swapchain of another format needs its own pipeline.
    if (m_window_pipeline != VK_NULL_HANDLE) {
        // During open there is no pipeline yet, so this is reached only when a swapchain is
        // replaced. The formats are not compared: the pipeline is rebuilt each time. The wait at
        // the top of the method means that no frame still uses the old one.
        vkDestroyPipeline(m_device, m_window_pipeline, nullptr);
        m_window_pipeline = make_pipeline(m_swapchain.format);
    }
    return true;
}

// Resets the struct at the end, so a second call, or one before any swapchain exists, finds empty
// vectors and a null handle and does nothing. The caller must have made the device idle.
void BareVulkan::destroy_swapchain() {
    for (VkImageView v : m_swapchain.views) vkDestroyImageView(m_device, v, nullptr);
    for (VkSemaphore s : m_swapchain.rendered) vkDestroySemaphore(m_device, s, nullptr);
    if (m_swapchain.handle != VK_NULL_HANDLE) vkDestroySwapchainKHR(m_device, m_swapchain.handle, nullptr);
    m_swapchain = {};
}

// Makes a buffer the CPU can write or read through out.mapped, which stays mapped for the buffer's
// whole life. The handles go into out as they are made, so free_buffer can clean up one that was
// finished only in part. The buffer handed in must be empty, or its old handles would be
// overwritten and lost.
bool BareVulkan::make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, HostBuffer& out) {
    const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                  .size = size,
                                  .usage = usage,
                                  .sharingMode = VK_SHARING_MODE_EXCLUSIVE};
    if (!ok(vkCreateBuffer(m_device, &info, nullptr, &out.buffer), "vkCreateBuffer")) return false;
    VkMemoryRequirements needs{};
    vkGetBufferMemoryRequirements(m_device, out.buffer, &needs);
    // Coherent memory spares the explicit flush after writing and the invalidate before reading;
    // none of the users of mapped does either.
    const auto type = memory_type(needs.memoryTypeBits,
                                  VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (!type) return false;
    const VkMemoryAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                     .allocationSize = needs.size,
                                     .memoryTypeIndex = *type};
    if (!ok(vkAllocateMemory(m_device, &alloc, nullptr, &out.memory), "vkAllocateMemory")) return false;
    vkBindBufferMemory(m_device, out.buffer, out.memory, 0);
    // The size asked for, not the possibly larger needs.size; frame compares it with the bytes it
    // needs to decide whether to grow.
    out.size = size;
    return ok(vkMapMemory(m_device, out.memory, 0, VK_WHOLE_SIZE, 0, &out.mapped), "vkMapMemory");
}

// Freeing the memory also unmaps it. Clearing the struct sets size back, which the growth tests in
// frame read. The GPU must be done with the buffer before this is called.
void BareVulkan::free_buffer(HostBuffer& b) {
    if (b.buffer != VK_NULL_HANDLE) vkDestroyBuffer(m_device, b.buffer, nullptr);
    if (b.memory != VK_NULL_HANDLE) vkFreeMemory(m_device, b.memory, nullptr);
    b = {};
}

// Makes a single-level 2D image in target_format with its memory and view. Its contents and layout
// are undefined at first, so a barrier has to move it to a usable layout before the first copy or
// draw.
bool BareVulkan::make_image(int width, int height, VkImageUsageFlags usage, Image& out) {
    const VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                                 .imageType = VK_IMAGE_TYPE_2D,
                                 .format = target_format,
                                 .extent = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1},
                                 .mipLevels = 1,
                                 .arrayLayers = 1,
                                 .samples = VK_SAMPLE_COUNT_1_BIT,
                                 .tiling = VK_IMAGE_TILING_OPTIMAL,
                                 .usage = usage,
                                 .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
                                 .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED};
    if (!ok(vkCreateImage(m_device, &info, nullptr, &out.image), "vkCreateImage")) return false;
    VkMemoryRequirements needs{};
    vkGetImageMemoryRequirements(m_device, out.image, &needs);
    auto type = memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    // Device-local memory is preferred for speed; if no allowed type has it, any type that the
    // image accepts will do.
    if (!type) type = memory_type(needs.memoryTypeBits, 0);
    if (!type) return false;
    const VkMemoryAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                     .allocationSize = needs.size,
                                     .memoryTypeIndex = *type};
    if (!ok(vkAllocateMemory(m_device, &alloc, nullptr, &out.memory), "vkAllocateMemory")) return false;
    vkBindImageMemory(m_device, out.image, out.memory, 0);
    const VkImageViewCreateInfo view{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = out.image,
                                     .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                     .format = target_format,
                                     .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    return ok(vkCreateImageView(m_device, &view, nullptr, &out.view), "vkCreateImageView");
}

// Changes an image's layout and makes what comes before it finish and become visible to what comes
// after. The stages and accesses are as wide as possible, so one helper fits copies, drawing,
// sampling and presenting, at the price of some overlap on the GPU. Passing UNDEFINED as from
// discards the contents. It has to be recorded outside a begin and end of rendering, where layout
// changes are not allowed.
void BareVulkan::barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to) {
    const VkImageMemoryBarrier2 b{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2,
                                  .srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
                                  .srcAccessMask = VK_ACCESS_2_MEMORY_WRITE_BIT,
                                  .dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
                                  .dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT,
                                  .oldLayout = from,
                                  .newLayout = to,
                                  .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                  .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                  .image = image,
                                  .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    const VkDependencyInfo dependency{.sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO,
                                      .imageMemoryBarrierCount = 1,
                                      .pImageMemoryBarriers = &b};
    vkCmdPipelineBarrier2(cmd, &dependency);
}

// Builds the quad pipeline for one attachment format. The window and the map target share shaders,
// layout and blending and differ just in that format, which is why this takes it as a parameter
// and is called again for a new swapchain. Returns a null handle on failure, after logging it. The
// shader modules and m_layout must exist by then.
VkPipeline BareVulkan::make_pipeline(VkFormat format) {
    const VkPipelineShaderStageCreateInfo stages[2] = {{.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                                                        .stage = VK_SHADER_STAGE_VERTEX_BIT,
                                                        .module = m_vertex,
                                                        .pName = "main"},
                                                       {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                                                        .stage = VK_SHADER_STAGE_FRAGMENT_BIT,
                                                        .module = m_fragment,
                                                        .pName = "main"}};
    const VkVertexInputBindingDescription binding{0, sizeof(Vertex), VK_VERTEX_INPUT_RATE_VERTEX};
    // Each entry is location, binding, format and byte offset: two floats at 0, two at 8, four at
    // 16 and one at 32. These offsets and the locations have to agree with Vertex and with the
    // vertex shader's inputs; Vulkan cannot check the struct, so a field that moves there must
    // move here too.
    const VkVertexInputAttributeDescription attributes[4] = {{0, 0, VK_FORMAT_R32G32_SFLOAT, 0},
                                                             {1, 0, VK_FORMAT_R32G32_SFLOAT, 8},
                                                             {2, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 16},
                                                             {3, 0, VK_FORMAT_R32_SFLOAT, 32}};
    const VkPipelineVertexInputStateCreateInfo input{.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
                                                     .vertexBindingDescriptionCount = 1,
                                                     .pVertexBindingDescriptions = &binding,
                                                     .vertexAttributeDescriptionCount = 4,
                                                     .pVertexAttributeDescriptions = attributes};
    const VkPipelineInputAssemblyStateCreateInfo assembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
    const VkPipelineViewportStateCreateInfo viewport{.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
                                                     .viewportCount = 1,
                                                     .scissorCount = 1};
    const VkPipelineRasterizationStateCreateInfo raster{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
        .lineWidth = 1.0f};
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT};
    // Alpha blending as the client's sprites blend.
    const VkPipelineColorBlendAttachmentState attachment{
        .blendEnable = VK_TRUE,
        .srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA,
        .dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
        .colorBlendOp = VK_BLEND_OP_ADD,
        .srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE,
        .dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
        .alphaBlendOp = VK_BLEND_OP_ADD,
        .colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                          VK_COLOR_COMPONENT_A_BIT};
    // A white source with alpha 0.25 over a grey of 0.5 gives 0.25 x 1 + 0.75 x 0.5 = 0.625. For
    // alpha the source factor is one, so 0.25 over an opaque 1 gives 0.25 + 0.75 = 1 and an opaque
    // target stays opaque.
    const VkPipelineColorBlendStateCreateInfo blend{.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
                                                    .attachmentCount = 1,
                                                    .pAttachments = &attachment};
    // Viewport and scissor are set while recording, so the pipeline does not depend on the size of
    // its target.
    const VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamic{.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
                                                   .dynamicStateCount = 2,
                                                   .pDynamicStates = dynamic_states};
    // Takes the place of a render pass object: with dynamic rendering the pipeline learns its
    // attachment format from this chained struct.
    const VkPipelineRenderingCreateInfo rendering{.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
                                                  .colorAttachmentCount = 1,
                                                  .pColorAttachmentFormats = &format};
    const VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                            .pNext = &rendering,
                                            .stageCount = 2,
                                            .pStages = stages,
                                            .pVertexInputState = &input,
                                            .pInputAssemblyState = &assembly,
                                            .pViewportState = &viewport,
                                            .pRasterizationState = &raster,
                                            .pMultisampleState = &multisample,
                                            .pColorBlendState = &blend,
                                            .pDynamicState = &dynamic,
                                            .layout = m_layout};
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (!ok(vkCreateGraphicsPipelines(m_device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline), "pipeline")) {
        return VK_NULL_HANDLE;
    }
    return pipeline;
}

// Makes the shaders, the layout, two descriptor sets, two samplers and both pipelines. It has to
// come after open, since the window pipeline takes the swapchain's format, and before
// upload_sprites and make_map_target, which write the sets made here.
bool BareVulkan::make_pipelines() {
    using namespace ::kemu::graphics::shaders;
    const VkShaderModuleCreateInfo vertex{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                          .codeSize = sizeof quad_vert_spirv,
                                          .pCode = quad_vert_spirv};
    const VkShaderModuleCreateInfo fragment{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                            .codeSize = sizeof quad_frag_spirv,
                                            .pCode = quad_frag_spirv};
    // The modules are kept after the pipelines are built because make_swapchain builds the window
    // pipeline again from them.
    if (!ok(vkCreateShaderModule(m_device, &vertex, nullptr, &m_vertex), "vertex module") ||
        !ok(vkCreateShaderModule(m_device, &fragment, nullptr, &m_fragment), "fragment module")) {
        return false;
    }
    const VkDescriptorSetLayoutBinding texture{.binding = 0,
                                               .descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                               .descriptorCount = 1,
                                               .stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT};
    const VkDescriptorSetLayoutCreateInfo set{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                              .bindingCount = 1,
                                              .pBindings = &texture};
    if (!ok(vkCreateDescriptorSetLayout(m_device, &set, nullptr, &m_set_layout), "set layout")) return false;
    const VkPipelineLayoutCreateInfo layout{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                            .setLayoutCount = 1,
                                            .pSetLayouts = &m_set_layout};
    if (!ok(vkCreatePipelineLayout(m_device, &layout, nullptr, &m_layout), "pipeline layout")) return false;
    // Room for exactly the two sets allocated below; a third texture would need both this count
    // and maxSets raised.
    const VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 2};
    const VkDescriptorPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                          .maxSets = 2,
                                          .poolSizeCount = 1,
                                          .pPoolSizes = &size};
    if (!ok(vkCreateDescriptorPool(m_device, &pool, nullptr, &m_descriptors), "descriptor pool")) return false;
    const VkDescriptorSetLayout layouts[2] = {m_set_layout, m_set_layout};
    const VkDescriptorSetAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                            .descriptorPool = m_descriptors,
                                            .descriptorSetCount = 2,
                                            .pSetLayouts = layouts};
    VkDescriptorSet sets[2];
    if (!ok(vkAllocateDescriptorSets(m_device, &alloc, sets), "descriptor sets")) return false;
    m_sprite_set = sets[0];
    m_map_set = sets[1];
    for (int i = 0; i < 2; ++i) {
        // The first sampler is nearest, so sprite texels stay sharp; the second is linear, for the
        // map image, which is smoothed when it is drawn at another size than its own.
        const VkFilter filter = i == 0 ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
        const VkSamplerCreateInfo sampler{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                          .magFilter = filter,
                                          .minFilter = filter,
                                          .mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST,
                                          .addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .maxLod = 0.0f};
        if (!ok(vkCreateSampler(m_device, &sampler, nullptr, i == 0 ? &m_nearest : &m_linear), "sampler")) return false;
    }
    m_window_pipeline = make_pipeline(m_swapchain.format);
    m_target_pipeline = make_pipeline(target_format);
    return m_window_pipeline != VK_NULL_HANDLE && m_target_pipeline != VK_NULL_HANDLE;
}

// Points a set at an image. The layout given is a promise about the moment of drawing, so the
// image must have been moved to SHADER_READ_ONLY_OPTIMAL by a barrier by then. A set must not be
// rewritten while submitted commands still use it; the two callers do this during setup, before
// frames are drawn.
void BareVulkan::bind_image(VkDescriptorSet set, VkSampler sampler, VkImageView view) {
    const VkDescriptorImageInfo image{sampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    const VkWriteDescriptorSet write{.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                     .dstSet = set,
                                     .descriptorCount = 1,
                                     .descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                     .pImageInfo = &image};
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

// Copies the sprite sheet through a staging buffer into a sampled image and waits until it is
// there. It borrows the command buffer of slot 0, so it has to run while no frame is in flight.
bool BareVulkan::upload_sprites() {
    const std::vector<unsigned char> sheet = sprite_sheet();
    if (!make_image(64, 64, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT, m_sprites)) return false;
    HostBuffer staging;
    if (!make_buffer(sheet.size(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT, staging)) return false;
    std::memcpy(staging.mapped, sheet.data(), sheet.size());
    Slot& slot = m_slots[0];
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                         .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    vkBeginCommandBuffer(slot.cmd, &begin);
    barrier(slot.cmd, m_sprites.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    // The copy reads 64 x 64 x 4 = 16384 tightly packed bytes, so the sheet must hold at least
    // that many.
    const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1}, .imageExtent = {64, 64, 1}};
    vkCmdCopyBufferToImage(slot.cmd, staging.buffer, m_sprites.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    barrier(slot.cmd, m_sprites.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    vkEndCommandBuffer(slot.cmd);
    const VkSubmitInfo submit{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &slot.cmd};
    // Submitted without a fence, so the slot's fence keeps the signalled state that the first
    // frame waits for.
    const bool submitted = ok(vkQueueSubmit(m_queue, 1, &submit, VK_NULL_HANDLE), "upload");
    // The staging buffer may be freed only when the copy has read it.
    vkQueueWaitIdle(m_queue);
    free_buffer(staging);
    bind_image(m_sprite_set, m_nearest, m_sprites.view);
    return submitted;
}

// Optional: without this call m_map.image stays null and frame draws the window pass alone. The
// image needs both usages because one pass renders into it and the next samples it.
bool BareVulkan::make_map_target(int width, int height) {
    if (!make_image(width, height, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, m_map)) return false;
    m_map_width = width;
    m_map_height = height;
    bind_image(m_map_set, m_linear, m_map.view);
    return true;
}

// Draws and presents one frame: the map pass if there is a map target, then the window pass, then
// a copy to m_capture if asked for. Returns false when a step fails; a swapchain that went out of
// date is no failure as long as it can be made again. A capture request is passed over when the
// swapchain images cannot be copied from.
bool BareVulkan::frame(const PassWork& map, const PassWork& frame_work, bool capture) {
    Slot& slot = m_slots[m_frame % bare_frame_slots];
    ++m_frame;
    // Once this returns, the GPU has finished the slot's previous frame, so its command buffer,
    // vertex buffer and acquire semaphore can be used again.
    vkWaitForFences(m_device, 1, &slot.fence, VK_TRUE, UINT64_MAX);

    // 1. The window's next image; a swapchain that no longer fits the window is made again.
    std::uint32_t index = 0;
    VkResult acquired = vkAcquireNextImageKHR(m_device, m_swapchain.handle, UINT64_MAX, slot.acquired,
                                              VK_NULL_HANDLE, &index);
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        if (!make_swapchain()) return false;
        acquired = vkAcquireNextImageKHR(m_device, m_swapchain.handle, UINT64_MAX, slot.acquired, VK_NULL_HANDLE,
                                         &index);
    }
    // A suboptimal image can still be drawn and presented, and its semaphore will be signalled, so
    // the frame goes on; the present call is where the swapchain gets replaced.
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR) return ok(acquired, "vkAcquireNextImageKHR");
    // Reset only after an image was acquired. If the returns above left the fence unsignalled with
    // nothing submitted, the next wait on this slot would never end.
    vkResetFences(m_device, 1, &slot.fence);

    // 2. The frame's vertices, written straight into its own buffer: the map's, then the window's.
    if (m_map.image != VK_NULL_HANDLE) build_quads(m_map_vertices, map, m_map_width, m_map_height);
    const VkExtent2D extent = m_swapchain.extent;
    build_quads(m_frame_vertices, frame_work, static_cast<int>(extent.width),
                               static_cast<int>(extent.height));
    const VkDeviceSize map_bytes = m_map_vertices.size() * sizeof(Vertex);
    const VkDeviceSize bytes = map_bytes + m_frame_vertices.size() * sizeof(Vertex);
    // The buffer grows and never shrinks, and starts at 64 KiB so that small changes in quad count
    // do not allocate again. Freeing the old one is allowed here because the slot's fence has been
    // waited for.
    if (bytes > slot.vertices.size) {
        free_buffer(slot.vertices);
        if (!make_buffer(std::max<VkDeviceSize>(bytes, 1 << 16), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, slot.vertices)) {
            return false;
        }
    }
    // The map's vertices lie at the start and the window's directly behind them, so one bound
    // buffer serves both passes and the window's draws just start at a higher vertex.
    if (map_bytes > 0) std::memcpy(slot.vertices.mapped, m_map_vertices.data(), map_bytes);
    if (bytes > map_bytes) {
        std::memcpy(static_cast<unsigned char*>(slot.vertices.mapped) + map_bytes, m_frame_vertices.data(),
                    bytes - map_bytes);
    }

    // 3. The commands.
    const VkCommandBuffer cmd = slot.cmd;
    vkResetCommandBuffer(cmd, 0);
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                         .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    vkBeginCommandBuffer(cmd, &begin);
    const VkDeviceSize zero = 0;
    // Begins a cleared pass and binds what its draws share. It leaves rendering open: the caller
    // draws and then ends it. The image must already be in the colour attachment layout.
    const auto pass = [&](VkImageView view, VkExtent2D size, VkClearColorValue clear, VkPipeline pipeline) {
        const VkRenderingAttachmentInfo color{.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
                                              .imageView = view,
                                              .imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                                              .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
                                              .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
                                              .clearValue = {.color = clear}};
        const VkRenderingInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
                                   .renderArea = {{0, 0}, size},
                                   .layerCount = 1,
                                   .colorAttachmentCount = 1,
                                   .pColorAttachments = &color};
        vkCmdBeginRendering(cmd, &info);
        const VkViewport viewport{0, 0, static_cast<float>(size.width), static_cast<float>(size.height), 0, 1};
        const VkRect2D scissor{{0, 0}, size};
        vkCmdSetViewport(cmd, 0, 1, &viewport);
        vkCmdSetScissor(cmd, 0, 1, &scissor);
        vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
        vkCmdBindVertexBuffers(cmd, 0, 1, &slot.vertices.buffer, &zero);
    };
    // Draws quads split into the given number of batches, binding the descriptor set anew for
    // each, so that a batch costs a bind and a draw call even when the texture stays the same. The
    // ranges from split_batches count vertices from the start of this run; base shifts them to its
    // place in the buffer.
    const auto draw = [&](std::uint32_t base, std::uint64_t quads, std::uint64_t batches, VkDescriptorSet set) {
        for (const auto& [first, count] : split_batches(quads, batches)) {
            vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, m_layout, 0, 1, &set, 0, nullptr);
            vkCmdDraw(cmd, count, 1, base + first, 0);
        }
    };
    if (m_map.image != VK_NULL_HANDLE) {
        // UNDEFINED is fine as the old layout because the pass clears the image, so last frame's
        // contents need not survive.
        barrier(cmd, m_map.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
        pass(m_map.view, {static_cast<std::uint32_t>(m_map_width), static_cast<std::uint32_t>(m_map_height)},
             {{0.008f, 0.008f, 0.011f, 1.0f}}, m_target_pipeline);
        draw(0, m_map_vertices.size() / 6, map.batches, m_sprite_set);
        vkCmdEndRendering(cmd);
        // The window pass samples this image, so the map's writes must be finished and the layout
        // must be the one bind_image announced.
        barrier(cmd, m_map.image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    }
    const VkImage image = m_swapchain.images[index];
    // The swapchain image is cleared too, so its old contents are dropped in the same way.
    barrier(cmd, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    pass(m_swapchain.views[index], extent, {{0.086f, 0.086f, 0.11f, 1.0f}}, m_window_pipeline);
    // The window's first vertex, counted in vertices and not bytes. Without a map target no map
    // vertices are built and this is 0.
    const auto base = static_cast<std::uint32_t>(m_map_vertices.size());
    const std::uint64_t quads = m_frame_vertices.size() / 6;
    if (m_map.image != VK_NULL_HANDLE && quads > 0) {
        // The first quad draws the map target, as the client's frame pass starts with the composed map.
        draw(base, 1, 1, m_map_set);
        // The map quad takes one of the requested batches, and the sprites get the rest. With 100
        // quads and 10 batches, one draw shows the map and the other 99 quads go out in 9. The
        // clamp keeps the count between 1 and the number of quads; with 1 batch asked for, the
        // sprites still get one of their own, as they need another texture.
        const std::uint64_t batches = std::clamp<std::uint64_t>(frame_work.batches, 1, quads);
        // A quad is six vertices, so base + 6 is the first one behind the map quad.
        draw(base + 6, quads - 1, batches > 1 ? batches - 1 : 1, m_sprite_set);
    } else {
        draw(base, quads, frame_work.batches, m_sprite_set);
    }
    vkCmdEndRendering(cmd);
    if (capture && m_swapchain.copy_source) {
        // Four bytes per pixel, packed without gaps between rows: 1280 x 800 needs 4096000 bytes.
        // The buffer is kept between captures and replaced only when it is too small.
        const VkDeviceSize size = VkDeviceSize{extent.width} * extent.height * 4;
        if (m_capture.size < size) {
            free_buffer(m_capture);
            if (!make_buffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, m_capture)) return false;
        }
        // The copy needs the image as a transfer source, and presenting needs it in the present
        // layout, so a captured frame goes through one layout more than a plain one.
        barrier(cmd, image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
        const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                       .imageExtent = {extent.width, extent.height, 1}};
        vkCmdCopyImageToBuffer(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, m_capture.buffer, 1, &region);
        barrier(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    } else {
        barrier(cmd, image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    }
    vkEndCommandBuffer(cmd);

    // 4. Submitted after the image is acquired, presented once rendered.
    const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    const VkSemaphore rendered = m_swapchain.rendered[index];
    const VkSubmitInfo submit{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
                              .waitSemaphoreCount = 1,
                              .pWaitSemaphores = &slot.acquired,
                              .pWaitDstStageMask = &wait_stage,
                              .commandBufferCount = 1,
                              .pCommandBuffers = &cmd,
                              .signalSemaphoreCount = 1,
                              .pSignalSemaphores = &rendered};
    // The fence signals when this submission is done, which is what the slot's next turn waits
    // for. The semaphore rendered holds back the present until the drawing is complete.
    if (!ok(vkQueueSubmit(m_queue, 1, &submit, slot.fence), "vkQueueSubmit")) return false;
    const VkPresentInfoKHR present{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                   .waitSemaphoreCount = 1,
                                   .pWaitSemaphores = &rendered,
                                   .swapchainCount = 1,
                                   .pSwapchains = &m_swapchain.handle,
                                   .pImageIndices = &index};
    const VkResult presented = vkQueuePresentKHR(m_queue, &present);
    // These codes mean the window changed size or properties. The swapchain is replaced now, so
    // the next frame starts with one that fits, and the result of that decides whether the frame
    // succeeded.
    if (presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR) return make_swapchain();
    return ok(presented, "vkQueuePresentKHR");
}

// Gives the captured picture as tightly packed RGBA rows, first row on top. Returns false if no
// capture buffer was ever made. The size comes from the swapchain's present extent, so read the
// picture right after the frame that captured it.
bool BareVulkan::read_capture(std::vector<unsigned char>& rows) {
    if (m_capture.mapped == nullptr) return false;
    // The copy was only submitted by frame; its bytes are complete in the mapped memory once the
    // device is idle.
    vkDeviceWaitIdle(m_device);
    const std::size_t size = std::size_t{m_swapchain.extent.width} * m_swapchain.extent.height * 4;
    const auto* bytes = static_cast<const unsigned char*>(m_capture.mapped);
    rows.assign(bytes, bytes + size);
    if (m_swapchain.format == VK_FORMAT_B8G8R8A8_SRGB || m_swapchain.format == VK_FORMAT_B8G8R8A8_UNORM) {
        // The copy keeps the swapchain's byte order, so for a BGRA format the first and third byte
        // of each pixel change places: 10, 20, 30, 255 becomes 30, 20, 10, 255.
        for (std::size_t i = 0; i + 3 < rows.size(); i += 4) std::swap(rows[i], rows[i + 2]);
    }
    return true;
}

// Takes down whatever exists, also after an open or setup that stopped halfway, by testing each
// handle. Objects made from the device go before the device, and the surface goes after its
// swapchain and before the instance. The SDL window must outlive this call, since the surface
// refers to its native handles. Clearing the device, surface and instance handles makes a second
// call do nothing.
void BareVulkan::destroy() {
    if (m_device != VK_NULL_HANDLE) {
        // Nothing that a submitted frame still uses may be destroyed.
        vkDeviceWaitIdle(m_device);
        free_buffer(m_capture);
        for (Slot& slot : m_slots) {
            free_buffer(slot.vertices);
            if (slot.fence != VK_NULL_HANDLE) vkDestroyFence(m_device, slot.fence, nullptr);
            if (slot.acquired != VK_NULL_HANDLE) vkDestroySemaphore(m_device, slot.acquired, nullptr);
        }
        for (Image* image : {&m_sprites, &m_map}) {
            if (image->view != VK_NULL_HANDLE) vkDestroyImageView(m_device, image->view, nullptr);
            if (image->image != VK_NULL_HANDLE) vkDestroyImage(m_device, image->image, nullptr);
            if (image->memory != VK_NULL_HANDLE) vkFreeMemory(m_device, image->memory, nullptr);
        }
        for (VkPipeline p : {m_target_pipeline, m_window_pipeline}) {
            if (p != VK_NULL_HANDLE) vkDestroyPipeline(m_device, p, nullptr);
        }
        if (m_layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(m_device, m_layout, nullptr);
        // The two descriptor sets are freed along with their pool, and the slots' command buffers
        // with the command pool below, so neither is released one by one.
        if (m_descriptors != VK_NULL_HANDLE) vkDestroyDescriptorPool(m_device, m_descriptors, nullptr);
        if (m_set_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(m_device, m_set_layout, nullptr);
        for (VkShaderModule m : {m_vertex, m_fragment}) {
            if (m != VK_NULL_HANDLE) vkDestroyShaderModule(m_device, m, nullptr);
        }
        for (VkSampler s : {m_nearest, m_linear}) {
            if (s != VK_NULL_HANDLE) vkDestroySampler(m_device, s, nullptr);
        }
        destroy_swapchain();
        if (m_pool != VK_NULL_HANDLE) vkDestroyCommandPool(m_device, m_pool, nullptr);
        vkDestroyDevice(m_device, nullptr);
        m_device = VK_NULL_HANDLE;
    }
    if (m_surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(m_instance, m_surface, nullptr);
    if (m_instance != VK_NULL_HANDLE) vkDestroyInstance(m_instance, nullptr);
    m_surface = VK_NULL_HANDLE;
    m_instance = VK_NULL_HANDLE;
}

}  // namespace vandel::bench
