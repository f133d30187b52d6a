// Opening the Vulkan device on the window, and the device's operations: surface configuration, acquisition,
// presentation and waiting.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "graphics/gpu/vulkan/context.hpp"
#include "graphics/gpu/vulkan/pipeline_cache.hpp"

// After our own headers: Xlib's header (through SDL's) defines macros that clash with names of ours.
#include <SDL.h>
#include <SDL_syswm.h>

namespace kemu::graphics::gpu::vulkan {

namespace {

// The numeric code is kept since no name table is at hand: a vkCreateDevice that returns -3 gives
// "vkCreateDevice failed (VkResult -3)".
std::string result_text(const char* what, VkResult result) {
    return std::string(what) + " failed (VkResult " + std::to_string(static_cast<int>(result)) + ")";
}

// Compares the text, not the pointers: the driver returns each name in a character array inside
// its own struct, so an address would never match the header's constant.
bool has_extension(const std::vector<VkExtensionProperties>& list, const char* name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

// Lower is better. The numbers only order the kinds against each other in choose_adapter; a kind
// not listed here ranks behind even a software (CPU) adapter, but is still taken when nothing else
// qualifies.
int type_rank(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 0;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 1;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
        case VK_PHYSICAL_DEVICE_TYPE_CPU: return 3;
        default: return 4;
    }
}

// Called by the driver or a validation layer, possibly in the middle of a Vulkan call and on
// whichever thread made it. make_instance subscribes to warnings and errors alone, so what is not
// an error here is a warning.
VKAPI_ATTR VkBool32 VKAPI_CALL on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                          VkDebugUtilsMessageTypeFlagsEXT,
                                          const VkDebugUtilsMessengerCallbackDataEXT* data, void*) {
    // The message's id may be null by the Vulkan specification, and a null C string must not reach
    // the formatter, so both texts fall back to an empty one.
    const char* id = data != nullptr && data->pMessageIdName != nullptr ? data->pMessageIdName : "";
    const char* text = data != nullptr && data->pMessage != nullptr ? data->pMessage : "";
    if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0) {
        spdlog::error("graphics: vulkan validation message id={} text={}", id, text);
    } else {
        spdlog::warn("graphics: vulkan validation message id={} text={}", id, text);
    }
    // VK_FALSE lets the Vulkan call that raised the message go on; VK_TRUE would ask the layer to
    // abort it.
    return VK_FALSE;
}

// Presentation waits at most this long for an image before the frame reports a time-out.
constexpr std::uint64_t acquire_timeout_ns = 2000000000ULL;

// An adapter that passed qualify, with the queue family to make its one queue from. The properties
// are kept for ranking by type and for opening the pipeline cache.
struct Candidate {
    VkPhysicalDevice device;
    VkPhysicalDeviceProperties properties;
    std::uint32_t family;
};

// The adapter can draw the way the back end draws: Vulkan 1.3 (dynamic rendering and synchronization2 are part
// of it), a swapchain, push descriptors, and a graphics queue that presents to the surface (with no surface
// yet, the first graphics queue; whether it presents is asked once the surface is made).
std::optional<Candidate> qualify(VkPhysicalDevice device, VkSurfaceKHR surface) {
    Candidate c{device, {}, 0};
    vkGetPhysicalDeviceProperties(device, &c.properties);
    // Versions are packed with the major number in the higher bits, then the minor, then the
    // patch, so a plain comparison orders them: 1.3.0 and 1.3.250 pass, 1.2.300 does not.
    if (c.properties.apiVersion < VK_API_VERSION_1_3) return std::nullopt;
    std::uint32_t count = 0;
    // Asked twice, as Vulkan's lists are: first with no array for the count, then with an array of
    // that size. The same `count` serves the queue families below, where the first call overwrites
    // it.
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data());
    if (!has_extension(extensions, VK_KHR_SWAPCHAIN_EXTENSION_NAME) ||
        !has_extension(extensions, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME)) {
        return std::nullopt;
    }
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        // Starts as true so that without a surface the graphics bit alone decides. With one, the
        // query overwrites it for each family. A single family must do both jobs, since the
        // context has one queue; an adapter that draws and presents only from separate families is
        // turned down.
        VkBool32 presents = VK_TRUE;
        if (surface != VK_NULL_HANDLE) vkGetPhysicalDeviceSurfaceSupportKHR(device, i, surface, &presents);
        if ((families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0 && presents == VK_TRUE) {
            c.family = i;
            return c;
        }
    }
    return std::nullopt;
}

// Whether the window is on Wayland (else on X11); fails for a window on neither.
std::expected<bool, OpenError> on_wayland(SDL_Window* window) {
    if (window == nullptr) return std::unexpected(OpenError{OpenFailure::Surface, "no window"});
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return std::unexpected(OpenError{OpenFailure::Surface, SDL_GetError()});
    }
    // The answer later picks the surface extension the instance is made with, so it has to be
    // known before make_instance runs.
    const bool wayland = info.subsystem == SDL_SYSWM_WAYLAND;
    if (!wayland && info.subsystem != SDL_SYSWM_X11) {
        return std::unexpected(OpenError{OpenFailure::Surface, "the window is neither on X11 nor on Wayland"});
    }
    return wayland;
}

// The instance, with the surface extension of the context's window system and, where the loader has it, the
// messenger through which validation layers (enabled from the environment) report.
std::expected<void, OpenError> make_instance(Context& context) {
    std::uint32_t count = 0;
    if (vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr) != VK_SUCCESS) {
        return std::unexpected(OpenError{OpenFailure::NoAdapter, "no Vulkan loader answers"});
    }
    std::vector<VkExtensionProperties> available(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
    // The function is named with its namespace because the local variable of the same name hides
    // it from its own declaration on.
    const char* surface_extension = vulkan::surface_extension(context.wayland);
    if (!has_extension(available, VK_KHR_SURFACE_EXTENSION_NAME) || !has_extension(available, surface_extension)) {
        return std::unexpected(
            OpenError{OpenFailure::Surface, std::string("the Vulkan loader lacks ") + surface_extension});
    }
    std::vector<const char*> extensions{VK_KHR_SURFACE_EXTENSION_NAME, surface_extension};
    // Optional, unlike the two surface extensions: without it the instance is made all the same
    // and the context's messenger stays null.
    const bool debug = has_extension(available, VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    if (debug) extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    const VkApplicationInfo app{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
                                .pApplicationName = "Vandel",
                                .applicationVersion = VK_MAKE_VERSION(0, 12, 5),
                                .pEngineName = "Vandel",
                                .engineVersion = VK_MAKE_VERSION(0, 12, 5),
                                .apiVersion = VK_API_VERSION_1_3};
    const VkInstanceCreateInfo instance_info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                             .pApplicationInfo = &app,
                                             .enabledExtensionCount = static_cast<std::uint32_t>(extensions.size()),
                                             .ppEnabledExtensionNames = extensions.data()};
    // On failure the handle is set back to null, so that null keeps meaning "no instance" whatever
    // the call left there.
    if (VkResult r = vkCreateInstance(&instance_info, nullptr, &context.instance); r != VK_SUCCESS) {
        context.instance = VK_NULL_HANDLE;
        return std::unexpected(OpenError{OpenFailure::NoAdapter, result_text("vkCreateInstance", r)});
    }
    if (debug) {
        // An extension's function is looked up through the instance rather than linked, so this
        // can only come after vkCreateInstance. A null result just leaves the messages off.
        auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(context.instance, "vkCreateDebugUtilsMessengerEXT"));
        const VkDebugUtilsMessengerCreateInfoEXT messenger{
            .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
            .messageSeverity =
                VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
            .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                           VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                           VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT,
            .pfnUserCallback = &on_message};
        if (create != nullptr) create(context.instance, &messenger, nullptr, &context.messenger);
    }
    return {};
}

// The adapter: the most capable kind that qualifies for the surface (or, with none yet, without one).
std::optional<Candidate> choose_adapter(VkInstance instance, VkSurfaceKHR surface) {
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    std::vector<VkPhysicalDevice> physical(count);
    vkEnumeratePhysicalDevices(instance, &count, physical.data());
    std::optional<Candidate> best;
    // Only a strictly lower rank replaces the best so far, so among equals the one enumerated
    // first stays. For example, integrated (1), discrete (0), discrete (0) ends with the second:
    // it beats the first, and the third merely ties with it.
    for (VkPhysicalDevice d : physical) {
        auto c = qualify(d, surface);
        if (c && (!best || type_rank(c->properties.deviceType) < type_rank(best->properties.deviceType))) best = c;
    }
    return best;
}

// The adapter's device and queue, its command pool and the two samplers.
std::expected<void, OpenError> make_device(Context& context, const Candidate& best) {
    // Fills the context step by step, so a failure at vkCreateDevice leaves the adapter and family
    // set but the device null. Failures of the pool or a sampler are logged and do not stop the
    // opening.
    context.physical = best.device;
    context.queue_family = best.family;
    vkGetPhysicalDeviceMemoryProperties(context.physical, &context.memory_properties);
    const float priority = 1.0f;
    const VkDeviceQueueCreateInfo queue{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                        .queueFamilyIndex = best.family,
                                        .queueCount = 1,
                                        .pQueuePriorities = &priority};
    // Vulkan 1.3 obliges an adapter to support both features, which is why qualify checks the
    // version alone, but a device still has them only when they are enabled here.
    VkPhysicalDeviceVulkan13Features features13{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES,
                                                .synchronization2 = VK_TRUE,
                                                .dynamicRendering = VK_TRUE};
    const char* device_extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME};
    const VkDeviceCreateInfo device_info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                         .pNext = &features13,
                                         .queueCreateInfoCount = 1,
                                         .pQueueCreateInfos = &queue,
                                         .enabledExtensionCount = 2,
                                         .ppEnabledExtensionNames = device_extensions};
    if (VkResult r = vkCreateDevice(context.physical, &device_info, nullptr, &context.device); r != VK_SUCCESS) {
        context.device = VK_NULL_HANDLE;
        return std::unexpected(OpenError{OpenFailure::Device, result_text("vkCreateDevice", r)});
    }
    vkGetDeviceQueue(context.device, best.family, 0, &context.queue);
    // Push descriptors are used as an extension, whose command must be fetched from the device.
    // qualify has already required the extension, and the device was made with it enabled.
    context.push_descriptor = reinterpret_cast<PFN_vkCmdPushDescriptorSetKHR>(
        vkGetDeviceProcAddr(context.device, "vkCmdPushDescriptorSetKHR"));
    // The reset flag lets one command buffer be recorded again by itself. Without it only the
    // whole pool could be reset, which is not allowed while other batches from it are still in
    // flight.
    const VkCommandPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                       .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
                                       .queueFamilyIndex = best.family};
    check(vkCreateCommandPool(context.device, &pool, nullptr, &context.command_pool), "vkCreateCommandPool");
    // The order is fixed by the context's array: index 0 is nearest, 1 is linear. Clamping to the
    // edge keeps linear filtering at a border from mixing in texels of the opposite side.
    for (int i = 0; i < 2; ++i) {
        const VkFilter filter = i == 0 ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
        const VkSamplerCreateInfo sampler{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                          .magFilter = filter,
                                          .minFilter = filter,
                                          .mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST,
                                          .addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .maxLod = 0.0f};
        check(vkCreateSampler(context.device, &sampler, nullptr, &context.samplers[i]), "vkCreateSampler");
    }
    open_pipeline_cache(context, best.properties);
    return {};
}

// The device as the rest of the layer sees it.
std::unique_ptr<Device> finish_opening(std::shared_ptr<Context> context) {
    // The properties are asked for again because a context from prepare_device arrives without its
    // Candidate; only the physical device is stored in it.
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(context->physical, &properties);
    AdapterInfo adapter;
    adapter.backend = "Vulkan";
    adapter.name = properties.deviceName;
    // Only the CPU type counts as software; a virtual GPU does not.
    adapter.software = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    adapter.view_formats = true;
    Limits limits;
    limits.max_texture_dimension_2d = properties.limits.maxImageDimension2D;
    return std::make_unique<VulkanDevice>(std::move(context), std::move(adapter), limits);
}

}  // namespace

// Makes everything in one go, with the window at hand. The surface comes before the adapter
// because qualify asks each queue family whether it presents to it. An early return drops the
// context held here, and its destructor then deals with whatever had been made by that point.
std::expected<std::unique_ptr<Device>, OpenError> open_device(SDL_Window* window) {
    const auto wayland = on_wayland(window);
    if (!wayland) return std::unexpected(wayland.error());
    auto context = std::make_shared<Context>();
    context->window = window;
    context->wayland = *wayland;

    // 1. The instance.
    if (auto made = make_instance(*context); !made) return std::unexpected(made.error());

    // 2. The surface from the window's native display and window.
    if (VkResult r = context->make_surface(); r != VK_SUCCESS) {
        context->surface = VK_NULL_HANDLE;
        return std::unexpected(OpenError{OpenFailure::Surface, result_text("creating the window surface", r)});
    }

    // 3. The adapter that presents to it.
    const auto best = choose_adapter(context->instance, context->surface);
    if (!best) return std::unexpected(OpenError{OpenFailure::NoAdapter, "no Vulkan adapter presents to the window"});

    // 4. The device and its queue.
    if (auto made = make_device(*context, *best); !made) return std::unexpected(made.error());
    return finish_opening(std::move(context));
}

// The part of opening that needs no window, so the caller must say which window system to expect.
// The surface stays null and the adapter's queue family is picked without knowing whether it
// presents; open_prepared_device settles that. A failure gives null, without the reason.
std::shared_ptr<Context> prepare_device(bool wayland) {
    auto context = std::make_shared<Context>();
    context->wayland = wayland;
    if (!make_instance(*context)) return nullptr;
    const auto best = choose_adapter(context->instance, VK_NULL_HANDLE);
    if (!best || !make_device(*context, *best)) return nullptr;
    return context;
}

// Completes a prepared context with the window's surface. Null means that the preparation cannot
// serve this window: there was none, the window system differs, the surface could not be made, or
// the chosen queue family does not present to it.
std::unique_ptr<Device> open_prepared_device(std::shared_ptr<Context> prepared, SDL_Window* window) {
    const auto wayland = on_wayland(window);
    // The window system must match because the instance was made with only that system's surface
    // extension and cannot make surfaces for the other.
    if (prepared == nullptr || !wayland || *wayland != prepared->wayland) return nullptr;
    prepared->window = window;
    if (prepared->make_surface() != VK_SUCCESS) {
        prepared->surface = VK_NULL_HANDLE;
        return nullptr;
    }
    // Starts as false, so a query that fails without writing an answer counts as "does not
    // present".
    VkBool32 presents = VK_FALSE;
    vkGetPhysicalDeviceSurfaceSupportKHR(prepared->physical, prepared->queue_family, prepared->surface, &presents);
    if (presents != VK_TRUE) return nullptr;
    return finish_opening(std::move(prepared));
}

VulkanDevice::VulkanDevice(std::shared_ptr<Context> context, AdapterInfo adapter, Limits limits)
    : m_context(std::move(context)) {
    m_adapter = std::move(adapter);
    m_limits = limits;
}

// Takes the surface away from an open device; a device of another back end is left alone.
// Afterwards acquire answers Lost until configure_surface has made a new surface from the window.
void lose_surface(Device& device) {
    auto* vulkan = dynamic_cast<VulkanDevice*>(&device);
    if (vulkan == nullptr) return;
    Context& c = vulkan->context();
    // The submitting thread may still hold a presentation to this swapchain, so its jobs are run
    // out first. Then the swapchain goes before the surface, the order Vulkan demands.
    c.drain();
    c.destroy_swapchain();
    if (c.surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(c.instance, c.surface, nullptr);
    c.surface = VK_NULL_HANDLE;
    c.lost = true;
}

// The order matters: finish waits for the GPU, then the deferred work that no further acquire will
// run gets its turn, and the pipeline cache is saved while the device still exists.
VulkanDevice::~VulkanDevice() {
    Context& c = *m_context;
    finish();
    for (auto& work : c.deferred) work();
    c.deferred.clear();
    save_pipeline_cache(c);
    // The swapchain and the surface go with the window they were made on; objects still held elsewhere keep
    // the rest of the context until they are dropped.
    c.destroy_swapchain();
    if (c.surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(c.instance, c.surface, nullptr);
    c.surface = VK_NULL_HANDLE;
}

// Runs the work on the calling thread, after everything recorded so far has been submitted and has
// finished on the GPU.
void VulkanDevice::call(const std::function<void()>& work) {
    finish();
    work();
}

void VulkanDevice::finish() {
    Context& c = *m_context;
    Batch& b = c.batch();
    // Read before submitting, since submit ends this batch and starts the next: afterwards the
    // batch being recorded has another serial, and waiting for that one would mean waiting for
    // work not yet submitted.
    const std::uint64_t serial = b.serial;
    c.submit(VK_NULL_HANDLE);
    c.retire(serial);
}

// Does not touch the GPU queue: the work is kept in order until the next acquire, or the device's
// destructor, runs it on that caller's thread. finish does not run it.
void VulkanDevice::submit(std::function<void()> work) { m_context->deferred.push_back(std::move(work)); }

std::uint64_t VulkanDevice::frames_in_flight() const {
    // Without a serial this does not wait; it only notes the batches that have finished meanwhile,
    // so that the count below is not out of date.
    m_context->retire();
    return m_context->presented_in_flight();
}

SurfaceCapabilities VulkanDevice::surface_capabilities() const {
    const Context& c = *m_context;
    SurfaceCapabilities caps;
    caps.copy_source = false;
    // With no surface, before one is made or after lose_surface, the lists come back empty and
    // copying is reported as unsupported.
    if (c.surface == VK_NULL_HANDLE) return caps;
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(c.physical, c.surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(c.physical, c.surface, &count, formats.data());
    bool srgb = false;
    bool unorm = false;
    // Both channel orders count as the same format of ours, so each is listed at most once, sRGB
    // first. A surface offering BGRA sRGB, BGRA UNORM and RGBA UNORM gives two entries.
    for (const VkSurfaceFormatKHR& f : formats) {
        srgb = srgb || f.format == VK_FORMAT_B8G8R8A8_SRGB || f.format == VK_FORMAT_R8G8B8A8_SRGB;
        unorm = unorm || f.format == VK_FORMAT_B8G8R8A8_UNORM || f.format == VK_FORMAT_R8G8B8A8_UNORM;
    }
    if (srgb) caps.formats.push_back(TextureFormat::Rgba8UnormSrgb);
    if (unorm) caps.formats.push_back(TextureFormat::Rgba8Unorm);
    vkGetPhysicalDeviceSurfacePresentModesKHR(c.physical, c.surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(c.physical, c.surface, &count, modes.data());
    // The driver's order is kept. Modes without a counterpart of ours, such as relaxed FIFO, are
    // passed over.
    for (VkPresentModeKHR m : modes) {
        if (m == VK_PRESENT_MODE_FIFO_KHR) caps.present_modes.push_back(PresentMode::Fifo);
        if (m == VK_PRESENT_MODE_MAILBOX_KHR) caps.present_modes.push_back(PresentMode::Mailbox);
        if (m == VK_PRESENT_MODE_IMMEDIATE_KHR) caps.present_modes.push_back(PresentMode::Immediate);
    }
    VkSurfaceCapabilitiesKHR surface{};
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(c.physical, c.surface, &surface) == VK_SUCCESS) {
        caps.copy_source = (surface.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;
    }
    return caps;
}

void VulkanDevice::configure_surface(const SurfaceConfig& config) {
    Context& c = *m_context;
    SurfaceConfig wanted = config;
    // Vulkan does not allow images of zero size, while a window may report 0 by 0. The clamped
    // size is also the one compared below, so 0 by 0 and 1 by 1 ask for the same swapchain.
    wanted.width = std::max<std::uint32_t>(config.width, 1);
    wanted.height = std::max<std::uint32_t>(config.height, 1);
    // A working swapchain made for this very configuration stays: the window's first size arrives as a resize
    // to the size it was made with, and making the swapchain again would wait for the driver's first code.
    if (c.swapchain != VK_NULL_HANDLE && !c.lost && !c.outdated && c.config == wanted) return;
    // A lost surface is made anew from the window before the swapchain.
    if (c.lost || c.surface == VK_NULL_HANDLE) {
        // The swapchain has to go before the surface it was made on. One that is merely outdated
        // skips this block and is remade on the surface it has.
        c.destroy_swapchain();
        if (c.surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(c.instance, c.surface, nullptr);
        c.surface = VK_NULL_HANDLE;
        // On failure the surface stays null, so the next configuration comes back into this block
        // and tries again.
        if (!check(c.make_surface(), "creating the window surface")) {
            c.surface = VK_NULL_HANDLE;
            c.config = wanted;
            return;
        }
        VkBool32 presents = VK_FALSE;
        vkGetPhysicalDeviceSurfaceSupportKHR(c.physical, c.queue_family, c.surface, &presents);
        // Cleared only once a new surface exists; until then acquire keeps answering Lost if the
        // surface had been lost.
        c.lost = false;
    }
    c.make_swapchain(wanted);
}

// Carries the configured size, not the image's own, so callers draw for the size they asked for
// even where the swapchain image is larger.
std::shared_ptr<TextureObject> swapchain_texture(std::unique_ptr<TextureState> state, const SurfaceConfig& config) {
    return std::make_shared<TextureObject>(TextureInfo{.label = "surface-texture",
                                                       .width = config.width,
                                                       .height = config.height,
                                                       .format = config.format,
                                                       .filter = Filter::Nearest,
                                                       .render_target = true,
                                                       .in_window = true},
                                           std::move(state));
}

// Starts a frame: runs deferred work, takes in what earlier presentations reported, paces against
// the GPU, then acquires an image and ties its semaphore to the batch being recorded. The texture
// returned belongs to the context's list of swapchain images, so it must not be kept past a
// reconfiguration.
std::expected<TextureObject*, AcquireStatus> VulkanDevice::acquire() {
    Context& c = *m_context;
    for (auto& work : c.deferred) work();
    c.deferred.clear();
    // The last presentation may still be on its way, behind its frame's rendering, while this frame is recorded:
    // the one before it must have been handed over, so that its image can be had again and what it reported
    // counts. Acquiring takes turns with presenting (swapchain_mutex).
    c.submitter->wait_for(c.previous_present);
    // Exchanging takes each report exactly once while moving it from the submitting thread's
    // atomics to the plain flags used here. Lost is tested before outdated because it needs a new
    // surface, not just a new swapchain.
    if (c.present_lost.exchange(false)) c.lost = true;
    if (c.present_outdated.exchange(false)) c.outdated = true;
    if (c.lost) return std::unexpected(AcquireStatus::Lost);
    if ((SDL_GetWindowFlags(c.window) & SDL_WINDOW_MINIMIZED) != 0) return std::unexpected(AcquireStatus::Occluded);
    if (c.swapchain == VK_NULL_HANDLE || c.outdated) return std::unexpected(AcquireStatus::Outdated);
    // Acquiring again before presenting returns the same image; no second image or semaphore is
    // taken.
    if (c.acquired) return c.images[*c.acquired].texture.get();

    // Frame pacing: never further ahead of the GPU than the surface allows.
    const std::uint64_t latency = std::max<std::uint32_t>(c.config.desired_maximum_frame_latency, 1);
    c.retire();
    // Waits for one frame at a time, oldest first, and goes on as soon as the count is within the
    // limit. With a latency of 2 and 3 frames in flight, one wait is enough. Batches that present
    // nothing are skipped as they do not count as frames.
    while (c.presented_in_flight() > latency) {
        std::uint64_t oldest = 0;
        for (const auto& b : c.batches) {
            if (b->submitted && b->presents) {
                oldest = b->serial;
                break;
            }
        }
        c.retire(oldest);
    }

    VkSemaphore available = VK_NULL_HANDLE;
    // Semaphores are reused: each travels with the batch that waits for it and comes back once
    // that batch has run. A new one is made only when none is free.
    if (!c.free_semaphores.empty()) {
        available = c.free_semaphores.back();
        c.free_semaphores.pop_back();
    } else {
        const VkSemaphoreCreateInfo info{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
        check(vkCreateSemaphore(c.device, &info, nullptr, &available), "vkCreateSemaphore");
    }
    std::uint32_t index = 0;
    VkResult r = VK_SUCCESS;
    {
        std::lock_guard lock(c.swapchain_mutex);
        r = vkAcquireNextImageKHR(c.device, c.swapchain, acquire_timeout_ns, available, VK_NULL_HANDLE, &index);
    }
    // A suboptimal swapchain still hands out an image and will signal the semaphore, so it has to
    // be treated as a success. On a real failure nothing will signal the semaphore, and it can go
    // straight back to the free ones.
    if (r != VK_SUCCESS && r != VK_SUBOPTIMAL_KHR) {
        c.free_semaphores.push_back(available);
        // Out of date and lost are remembered, so later calls give the same answer until the
        // surface is configured again. A time-out leaves no mark, and the next call simply tries
        // once more.
        switch (r) {
            case VK_ERROR_OUT_OF_DATE_KHR: c.outdated = true; return std::unexpected(AcquireStatus::Outdated);
            case VK_ERROR_SURFACE_LOST_KHR: c.lost = true; return std::unexpected(AcquireStatus::Lost);
            case VK_TIMEOUT:
            case VK_NOT_READY: return std::unexpected(AcquireStatus::Timeout);
            default: check(r, "vkAcquireNextImageKHR"); return std::unexpected(AcquireStatus::Validation);
        }
    }
    Batch& b = c.batch();
    if (b.waits != VK_NULL_HANDLE) c.free_semaphores.push_back(b.waits);
    // The batch's submission waits for this semaphore, so the GPU does not draw into the image
    // before the window system has let go of it.
    b.waits = available;
    c.acquired = index;
    TextureObject& frame = *c.images[index].texture;
    // Whatever the image held is gone: the frame pass clears it.
    vk_side(frame).layout = VK_IMAGE_LAYOUT_UNDEFINED;
    return &frame;
}

void VulkanDevice::present() {
    Context& c = *m_context;
    // Without an acquired image, as after an acquire that failed, there is nothing to show, and
    // what has been recorded stays in the current batch.
    if (!c.acquired) return;
    const std::uint32_t index = *c.acquired;
    c.acquired.reset();
    SwapImage& image = c.images[index];
    // The layout change needs a barrier, which cannot be recorded while a render pass is open. It
    // must also be the image's last command in this batch, since presentation requires this
    // layout.
    c.suspend_rendering();
    c.transition(vk_side(*image.texture), VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    // Set before submitting, because afterwards batch() is the next one. This mark is what the
    // pacing in acquire looks for.
    c.batch().presents = true;
    // The submission signals the semaphore and the presentation waits for it. It belongs to the
    // image rather than the frame: no fence tells when a presentation is done with its semaphore,
    // but getting the same image back from acquire does.
    c.submit(image.rendered);
    c.present(index, image.rendered);
    // After the frame is handed over, and off the UI thread: the first frames make the pipelines the file lacked.
    if (c.pipelines_unsaved) c.submitter->post([&c] { save_pipeline_cache(c); });
}

}  // namespace kemu::graphics::gpu::vulkan
