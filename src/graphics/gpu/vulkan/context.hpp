#pragma once
// The Vulkan back end's own state (see vulkan_backend.hpp): the instance, surface, adapter, device and queue, the
// swapchain, the command buffer being recorded and the submissions in flight, each GPU object's Vulkan side, and
// the device as the rest of the layer sees it. Included only by the back end's sources.

#include <vulkan/vulkan.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/gpu/backend_objects.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/spirv.hpp"
#include "graphics/gpu/vulkan/vulkan_backend.hpp"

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
    // The submitting thread's job that hands it to the queue (see Submitter::post).
    std::uint64_t ticket = 0;
    bool submitted = false;
    bool presents = false;
    std::vector<StagingBlock> staging;
    std::vector<Garbage> garbage;
    // The image-available semaphore this batch waits for (the frame's acquisition), returned once it ran.
    VkSemaphore waits = VK_NULL_HANDLE;
};

struct TextureState final : TextureBackend {
    // Frees the image once no submission uses it; a swapchain image is the swapchain's to free.
    ~TextureState() override;
    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels) override;
    void clear() override;
    // Nothing to do: each draw takes the sampler its texture's filter names.
    void set_filter(Filter) override {}
    void copy_to(TextureBackend& target, std::uint32_t w, std::uint32_t h) override;
    std::unique_ptr<PassBackend> begin_pass(TextureObject& target, std::optional<ClearColor> clear) override;
    std::unique_ptr<ReadbackBackend> read_back(const TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                               std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes) override;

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

struct BufferState final : BufferBackend {
    ~BufferState() override;
    std::span<std::uint8_t> write_in_place(std::uint64_t offset, std::uint64_t size) override;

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

struct ProgramState final : PipelineBackend {
    ~ProgramState() override;
    std::unique_ptr<PipelineBackend> with_blend(const PipelineDesc& desc) const override;

    std::shared_ptr<Program> program;
    Blend blend = Blend::Alpha;
    std::uint32_t stride = 0;
    std::vector<VertexAttribute> attributes;
    // The uniform blocks' bindings by name (as the pipeline's description gives them).
    std::vector<UniformBlock> uniform_blocks;
    std::map<VkFormat, VkPipeline> pipelines;
};

struct PassState final : PassBackend {
    void end() override;
    void set_pipeline(const Pipeline& pipeline) override;
    void set_scissor(std::optional<ScissorRect> scissor) override;
    void set_texture(const TextureObject& texture) override;
    void set_vertex_buffer(const Buffer& buffer) override;
    void set_uniform(const char* name, std::int32_t value) override;
    void set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) override;
    void draw(std::uint32_t first_vertex, std::uint32_t vertex_count) override;

    TextureState* target = nullptr;
    // The size the caller draws for (the target texture's; a swapchain image may be larger).
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::optional<ClearColor> clear;
    bool rendering = false;
    ProgramState* pipeline = nullptr;
    const TextureObject* texture = nullptr;
    const Buffer* vertex_buffer = nullptr;
    std::map<std::uint32_t, const Buffer*> uniform_buffers;  // by GL binding
    std::optional<ScissorRect> scissor;
    std::array<std::uint8_t, 128> push{};
    // What the next draw records again. A software driver pays for every command recorded, and a pipeline bound
    // again most of all: it sets up all of its state anew for the draw after it. So only what changed since the
    // last draw is recorded, and everything after the rendering (re)begins, since a new command buffer starts
    // with nothing bound.
    enum Dirty : std::uint8_t {
        DirtyPipeline = 1,
        DirtyResources = 2,
        DirtyPush = 4,
        DirtyVertices = 8,
        DirtyScissor = 16,
        DirtyAll = 31,
    };
    std::uint8_t dirty = DirtyAll;
    // The pipeline the draws were last recorded with (its handle lives as long as the recording).
    VkPipeline bound_pipeline = VK_NULL_HANDLE;
    // The descriptor writes of a draw, kept for the next so that a draw allocates nothing.
    std::vector<VkWriteDescriptorSet> writes;
    std::vector<VkDescriptorImageInfo> image_infos;
    std::vector<VkDescriptorBufferInfo> buffer_infos;
};

struct ReadbackState final : ReadbackBackend {
    ~ReadbackState() override;
    std::optional<std::vector<std::uint8_t>> try_map(bool wait) override;
    bool failed() const override { return failure; }

    std::shared_ptr<Context> context;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint64_t serial = 0;
    std::uint32_t height = 0;
    std::uint32_t row_bytes = 0;
    bool bgra = false;
    // Making the buffer or mapping it failed: it will never be mapped.
    bool failure = false;
};

// The Vulkan side of objects made by a Vulkan device.
inline TextureState& vk_side(const TextureObject& texture) { return static_cast<TextureState&>(texture.backend()); }
inline BufferState& vk_side(const Buffer& buffer) { return static_cast<BufferState&>(buffer.backend()); }
inline ProgramState& vk_side(const Pipeline& pipeline) { return static_cast<ProgramState&>(pipeline.backend()); }

struct SwapImage {
    std::shared_ptr<TextureObject> texture;
    // Signalled when the frame drawn into this image has been rendered; presentation waits for it.
    VkSemaphore rendered = VK_NULL_HANDLE;
};

// The thread that hands recorded work to the queue and presents it. A driver may run a submitted command buffer's
// work on the thread that submits it, and a software driver's presentation waits for the frame's rendering and
// then copies it out to the window system: done here, that work leaves the UI thread, which records the next
// frame meanwhile (as GL's device thread lets it). Only this thread touches the queue; the UI thread waits for
// the jobs it needs (wait_for), and drains it before anything else that needs the queue or remakes the swapchain.
class Submitter {
public:
    Submitter();
    ~Submitter();
    Submitter(const Submitter&) = delete;
    Submitter& operator=(const Submitter&) = delete;
    // Queues `job`; the ticket it returns names it to wait_for. Jobs run in the order posted.
    std::uint64_t post(std::function<void()> job);
    // Waits until the job of `ticket` (and so every job posted before it) has run.
    void wait_for(std::uint64_t ticket);
    // Waits until every job posted so far has run.
    void drain();

private:
    void loop();
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_ran;
    std::deque<std::function<void()>> m_jobs;
    // Tickets given out, and jobs run to their end.
    std::uint64_t m_posted = 0;
    std::uint64_t m_finished = 0;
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
    // Every pipeline is made through it (see pipeline_cache.hpp); null when the driver refused one.
    VkPipelineCache pipeline_cache = VK_NULL_HANDLE;
    std::optional<std::filesystem::path> pipeline_cache_file;
    // A pipeline was made that the cache did not already hold: the file is behind. Set on the UI thread, taken
    // by whichever thread saves.
    std::atomic<bool> pipelines_unsaved = false;

    // The swapchain and the surface configuration it was made for.
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    SurfaceConfig config;
    std::vector<SwapImage> images;
    std::optional<std::uint32_t> acquired;
    // The swapchain is acquired from on the UI thread while the submitting thread may be presenting to it: the
    // two calls take turns.
    std::mutex swapchain_mutex;
    // The submitting thread's jobs of the last presentation and of the one before it.
    std::uint64_t last_present = 0;
    std::uint64_t previous_present = 0;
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

// The device on the window as the rest of the layer sees it. Its context lives on while objects made on it do.
class VulkanDevice final : public Device {
public:
    VulkanDevice(std::shared_ptr<Context> context, AdapterInfo adapter, Limits limits);
    ~VulkanDevice() override;
    Context& context() { return *m_context; }

    void call(const std::function<void()>& work) override;
    void finish() override;
    void submit(std::function<void()> work) override;
    std::uint64_t frames_in_flight() const override;
    bool draws_into_window() const override { return false; }
    SurfaceCapabilities surface_capabilities() const override;
    void configure_surface(const SurfaceConfig& config) override;
    std::expected<TextureObject*, AcquireStatus> acquire() override;
    void present() override;

private:
    std::unique_ptr<TextureBackend> make_texture(const TextureInfo& info) override;
    std::unique_ptr<BufferBackend> make_buffer(std::uint64_t size) override;
    std::expected<std::unique_ptr<PipelineBackend>, std::string> make_pipeline(const PipelineDesc& desc) override;
    // A small off-screen target in the swapchain images' own format (null before the surface is configured): a
    // driver makes its code for the frame's format at the first draw into it, and no image need be acquired.
    std::shared_ptr<TextureObject> preparation_target() override;
    void flush() override;

    std::shared_ptr<Context> m_context;
};

// The frame target for one swapchain image (the image itself is the swapchain's), sized as configured.
std::shared_ptr<TextureObject> swapchain_texture(std::unique_ptr<TextureState> state, const SurfaceConfig& config);

// The instance extension that makes surfaces on the window system's windows.
const char* surface_extension(bool wayland);

// The Vulkan format that stores a texture of ours.
VkFormat vk_format(TextureFormat format);

// Logs a failed call once per call site and code; true when it succeeded.
bool check(VkResult result, const char* what);

}  // namespace kemu::graphics::gpu::vulkan
