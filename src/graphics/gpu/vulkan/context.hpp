#pragma once
// The Vulkan back end's own state (see access.hpp): the instance, surface, adapter, device and queue, the
// swapchain, the command buffer being recorded and the submissions in flight, and what each GPU object holds.
// Included only by the back end's sources.

#include <vulkan/vulkan.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/spirv.hpp"

struct SDL_Window;

namespace kemu::graphics::gpu::vulkan {

// A Vulkan handle and the memory bound to it, destroyed together once no submission uses them.
struct Garbage {
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
    VkShaderModule module = VK_NULL_HANDLE;
};

// Host-visible bytes that uploads are copied from.
struct StagingBlock {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint8_t* mapped = nullptr;
    VkDeviceSize size = 0;
    VkDeviceSize used = 0;
};

// One command buffer's life: recorded, submitted with its fence, finished; then its staging and what was
// dropped meanwhile are released, and it is recorded again.
struct Batch {
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
    std::uint64_t serial = 0;
    bool submitted = false;
    bool presents = false;
    std::vector<StagingBlock> staging;
    std::vector<Garbage> garbage;
    // The image-available semaphore this batch waits for (the frame's acquisition), returned once it ran.
    VkSemaphore waits = VK_NULL_HANDLE;
};

struct TextureState {
    // The context the image belongs to; a swapchain image's is its swapchain's, held by nothing else.
    Context* owner = nullptr;
    std::shared_ptr<Context> context;
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkFormat format = VK_FORMAT_UNDEFINED;
    VkExtent2D extent{1, 1};
    VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
    // A swapchain image: owned by the swapchain, stored blue first when its format says so.
    bool swapchain = false;
    bool bgra = false;
    // Waiting in the context's list of images to be made readable by shaders before the next pass.
    bool pending = false;
};

struct BufferState {
    std::shared_ptr<Context> context;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
};

// Shader modules, layouts and the pipelines made so far by target format; shared by the pipelines made
// with_blend from one another (each keeps its own blend and so its own pipelines).
struct Program {
    std::shared_ptr<Context> context;
    VkShaderModule vertex = VK_NULL_HANDLE;
    VkShaderModule fragment = VK_NULL_HANDLE;
    VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    std::vector<PushMember> push;
    std::uint32_t push_size = 0;
    std::vector<Resource> resources;
    ~Program();
};

struct ProgramState {
    std::shared_ptr<Program> program;
    Blend blend = Blend::Alpha;
    std::uint32_t stride = 0;
    std::vector<VertexAttribute> attributes;
    std::map<VkFormat, VkPipeline> pipelines;
};

struct PassState {
    TextureObject* target = nullptr;
    std::optional<ClearColor> clear;
    bool rendering = false;
    const Pipeline* pipeline = nullptr;
    const TextureObject* texture = nullptr;
    const Buffer* vertex_buffer = nullptr;
    std::map<std::uint32_t, const Buffer*> uniform_buffers;  // by GL binding
    std::optional<ScissorRect> scissor;
    std::array<std::uint8_t, 128> push{};
    bool dirty = true;
};

struct ReadbackState {
    std::shared_ptr<Context> context;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint64_t serial = 0;
    std::uint32_t row_bytes = 0;
    bool bgra = false;
};

struct SwapImage {
    std::shared_ptr<TextureObject> texture;
    // Signalled when the frame drawn into this image has been rendered; presentation waits for it.
    VkSemaphore rendered = VK_NULL_HANDLE;
};

// The thread that hands recorded work to the queue and presents it. A software driver runs a submitted command
// buffer's vertex work on the thread that submits it: done here, that work leaves the UI thread, which goes on
// building the next frame meanwhile (as GL's device thread lets it). Only this thread touches the queue; the UI
// thread drains it before anything else that needs the queue or the swapchain.
class Submitter {
public:
    Submitter();
    ~Submitter();
    Submitter(const Submitter&) = delete;
    Submitter& operator=(const Submitter&) = delete;
    void post(std::function<void()> job);
    // Waits until every job posted so far has run.
    void drain();

private:
    void loop();
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

struct Context : std::enable_shared_from_this<Context> {
    ~Context();

    SDL_Window* window = nullptr;
    VkInstance instance = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    bool wayland = false;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkPhysicalDeviceMemoryProperties memory_properties{};
    VkDevice device = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
    VkQueue queue = VK_NULL_HANDLE;
    PFN_vkCmdPushDescriptorSetKHR push_descriptor = nullptr;
    VkSampler samplers[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};  // nearest, linear
    VkCommandPool command_pool = VK_NULL_HANDLE;

    // The swapchain and the surface configuration it was made for.
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    SurfaceConfig config;
    std::vector<SwapImage> images;
    std::optional<std::uint32_t> acquired;
    bool outdated = false;
    bool lost = false;
    std::vector<VkSemaphore> free_semaphores;

    // Recording and submissions, oldest first; the last is the one being recorded.
    std::deque<std::unique_ptr<Batch>> batches;
    std::vector<std::unique_ptr<Batch>> spare;
    // The batch finished last needed more staging than the standard block (see keep_staging).
    bool staging_needed_more = false;
    std::uint64_t next_serial = 1;
    std::uint64_t finished_serial = 0;
    // The newest batch the submitting thread has handed to the queue. Until then the batch's fence is that
    // thread's (a submission holds it): its status is not asked before.
    std::atomic<std::uint64_t> queued_serial = 0;
    PassState* rendering = nullptr;
    std::vector<TextureState*> pending_reads;
    std::vector<std::function<void()>> deferred;
    // What the last presentation reported, written on the submitting thread.
    std::atomic<bool> present_outdated = false;
    std::atomic<bool> present_lost = false;
    // Declared last: it is stopped (after running what it holds) before anything above goes.
    std::unique_ptr<Submitter> submitter = std::make_unique<Submitter>();

    // ---- Recording ----
    Batch& batch();
    VkCommandBuffer cmd() { return batch().cmd; }
    // Ends the render pass being recorded, if any, so that a transfer or barrier can be recorded.
    void suspend_rendering();
    // Room for `size` bytes of upload in the batch being recorded.
    std::pair<VkBuffer, VkDeviceSize> stage(VkDeviceSize size, std::uint8_t*& room);
    void transition(TextureState& texture, VkImageLayout layout);
    // Makes every image written since the last pass readable by shaders (before a pass begins).
    void settle_pending_reads(const TextureState* except);
    void drop(const Garbage& garbage);

    // ---- Submissions ----
    // Ends and submits the batch being recorded (with the frame's acquisition and presentation semaphores
    // when given) and starts the next.
    void submit(VkSemaphore signal);
    // Presents the image on the submitting thread, after the work submitted before.
    void present(std::uint32_t index, VkSemaphore wait);
    // Waits until the submitting thread has handed everything over (before the queue or the swapchain is used).
    void drain() { submitter->drain(); }
    // Notes which submissions have finished and releases what they held; waits for `serial` first when given.
    void retire(std::optional<std::uint64_t> wait_for = std::nullopt);
    // Of a finished batch's staging blocks, keeps what its next frame will want and frees the rest.
    void keep_staging(Batch& batch);
    void free_staging(StagingBlock& block);
    std::uint64_t presented_in_flight() const;

    // ---- Memory ----
    std::optional<std::uint32_t> memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted) const;
    VkResult make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags wanted, VkBuffer& buffer,
                         VkDeviceMemory& memory);

    // ---- Surface ----
    VkResult make_surface();
    void destroy_swapchain();
    void make_swapchain(const SurfaceConfig& config);
};

// The instance extension that makes surfaces on the window system's windows.
const char* surface_extension(bool wayland);

// The Vulkan format that stores a texture of ours.
VkFormat vk_format(TextureFormat format);

// Logs a failed call once per call site and code; true when it succeeded.
bool check(VkResult result, const char* what);

}  // namespace kemu::graphics::gpu::vulkan
