#pragma once
// A bare Vulkan 1.3 device on an SDL2 window, drawing the frame-rate benchmark's quads (frame_work.hpp) the
// way the client on Vulkan draws and presents: the surface from the window's native handles (Xlib or
// Wayland), the first adapter with a graphics queue that presents to it, a swapchain of the first sRGB format
// with at least two images, dynamic rendering, one frame recorded while the one before is in flight. The
// vertices of a frame are written straight into a host-visible buffer of that frame's. vulkan_baseline's two
// modes use it; it links nothing of ours.

#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame_work.hpp"

struct SDL_Window;

namespace vandel::bench {

// Frames recorded while the one before is still in flight, as the client's frame latency of one allows.
constexpr int bare_frame_slots = 2;

class BareVulkan {
public:
    BareVulkan() = default;
    BareVulkan(const BareVulkan&) = delete;
    BareVulkan& operator=(const BareVulkan&) = delete;
    ~BareVulkan() { destroy(); }

    // The device on the window, with its swapchain: vertical sync on (first in, first out) or off (mailbox,
    // else immediate); `copy_source` lets frames be copied out of the swapchain's images. Each step is false
    // (after saying why on standard error) when it failed.
    bool open(SDL_Window* window, bool vsync, bool copy_source);
    // The quads' pipelines, one for the off-screen target's format and one for the window's.
    bool make_pipelines();
    bool upload_sprites();
    bool make_map_target(int width, int height);
    // One frame: the map pass when there is a map target, then the frame pass into the window, presented.
    // With `capture` the frame is also copied out before it is presented (read_capture).
    bool frame(const PassWork& map, const PassWork& frame_work, bool capture);
    // The captured frame as RGBA rows, top first; false when the swapchain could not be copied from.
    bool read_capture(std::vector<unsigned char>& rows);
    void wait_idle() { vkDeviceWaitIdle(m_device); }
    std::string adapter_name() const { return m_adapter_name; }
    VkExtent2D extent() const { return m_swapchain.extent; }

private:
    bool make_swapchain();

    struct Image {
        VkImage image = VK_NULL_HANDLE;
        VkImageView view = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
    };

    // Host-visible bytes, mapped for as long as they live.
    struct HostBuffer {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        void* mapped = nullptr;
        VkDeviceSize size = 0;
    };

    // One frame's recording: its commands, the fence of their submission, the image acquisition it waits for
    // and the vertices it draws.
    struct Slot {
        VkCommandBuffer cmd = VK_NULL_HANDLE;
        VkFence fence = VK_NULL_HANDLE;
        VkSemaphore acquired = VK_NULL_HANDLE;
        HostBuffer vertices;
    };

    struct Swapchain {
        VkSwapchainKHR handle = VK_NULL_HANDLE;
        VkFormat format = VK_FORMAT_UNDEFINED;
        VkExtent2D extent{};
        std::vector<VkImage> images;
        std::vector<VkImageView> views;
        // Signalled when the frame drawn into the image has been rendered; presentation waits for it.
        std::vector<VkSemaphore> rendered;
        bool copy_source = false;
    };

    bool make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, HostBuffer& out);
    void free_buffer(HostBuffer& b);
    bool make_image(int width, int height, VkImageUsageFlags usage, Image& out);
    // The descriptor set samples the image through the sampler.
    void bind_image(VkDescriptorSet set, VkSampler sampler, VkImageView view);
    void barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to);
    std::optional<std::uint32_t> memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted) const;
    VkPipeline make_pipeline(VkFormat format);
    void destroy_swapchain();
    void destroy();

    SDL_Window* m_window = nullptr;
    bool m_vsync = true;
    bool m_copy_source = false;
    VkInstance m_instance = VK_NULL_HANDLE;
    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    VkPhysicalDevice m_physical = VK_NULL_HANDLE;
    VkPhysicalDeviceMemoryProperties m_memory{};
    std::string m_adapter_name;
    std::uint32_t m_family = 0;
    VkDevice m_device = VK_NULL_HANDLE;
    VkQueue m_queue = VK_NULL_HANDLE;
    VkCommandPool m_pool = VK_NULL_HANDLE;
    Swapchain m_swapchain;
    std::array<Slot, bare_frame_slots> m_slots{};
    std::uint64_t m_frame = 0;
    VkSampler m_nearest = VK_NULL_HANDLE, m_linear = VK_NULL_HANDLE;
    VkDescriptorSetLayout m_set_layout = VK_NULL_HANDLE;
    VkDescriptorPool m_descriptors = VK_NULL_HANDLE;
    VkDescriptorSet m_sprite_set = VK_NULL_HANDLE, m_map_set = VK_NULL_HANDLE;
    VkPipelineLayout m_layout = VK_NULL_HANDLE;
    VkShaderModule m_vertex = VK_NULL_HANDLE, m_fragment = VK_NULL_HANDLE;
    VkPipeline m_target_pipeline = VK_NULL_HANDLE, m_window_pipeline = VK_NULL_HANDLE;
    Image m_sprites, m_map;
    int m_map_width = 0, m_map_height = 0;
    HostBuffer m_capture;
    std::vector<Vertex> m_map_vertices, m_frame_vertices;
};

}  // namespace vandel::bench
