// The Vulkan back end's device: instance, surface, adapter, device and queue, swapchain, and the recording and
// submission of command buffers.

#include "graphics/gpu/vulkan/context.hpp"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace kemu::graphics::gpu::vulkan {

namespace {

// Staging blocks are at least this large, so that a frame's small uploads share one.
constexpr VkDeviceSize staging_block = VkDeviceSize{1} << 20;
// A finished batch keeps the staging blocks its uploads used, up to this many bytes, for its next frame.
constexpr VkDeviceSize kept_staging = VkDeviceSize{4} << 20;

// Either channel order counts, since make_swapchain asks only whether the surface's format encodes
// sRGB. The order it ends up with is recorded in the image's bgra flag.
bool is_srgb_format(VkFormat f) { return f == VK_FORMAT_B8G8R8A8_SRGB || f == VK_FORMAT_R8G8B8A8_SRGB; }
bool is_unorm_format(VkFormat f) { return f == VK_FORMAT_B8G8R8A8_UNORM || f == VK_FORMAT_R8G8B8A8_UNORM; }

VkPresentModeKHR vk_present_mode(PresentMode mode) {
    switch (mode) {
        case PresentMode::Fifo: return VK_PRESENT_MODE_FIFO_KHR;
        case PresentMode::Mailbox: return VK_PRESENT_MODE_MAILBOX_KHR;
        case PresentMode::Immediate: return VK_PRESENT_MODE_IMMEDIATE_KHR;
    }
    // Reached only by a value outside the enumeration. FIFO is the one mode Vulkan requires of a
    // surface that can be presented to.
    return VK_PRESENT_MODE_FIFO_KHR;
}

}  // namespace

// Textures made here are in RGBA order. Swapchain images take their format from the surface
// instead and may be BGRA, so the two need not match.
VkFormat vk_format(TextureFormat format) {
    return is_srgb(format) ? VK_FORMAT_R8G8B8A8_SRGB : VK_FORMAT_R8G8B8A8_UNORM;
}

// True only for VK_SUCCESS: positive codes such as VK_SUBOPTIMAL_KHR count as failures too, so a
// caller that accepts them has to sort them out first, as present does. Each pair of call and
// result is logged once, which keeps a failure repeated every frame from flooding the log. The
// mutex is needed because both the UI thread and the submitting thread come through here.
bool check(VkResult result, const char* what) {
    if (result == VK_SUCCESS) return true;
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> logged;
    std::lock_guard lock(mutex);
    if (logged.insert({what, static_cast<int>(result)}).second) {
        spdlog::warn("graphics: vulkan call failed call={} result={}", what, static_cast<int>(result));
    }
    return false;
}

// ---- Memory ----

std::optional<std::uint32_t> Context::memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted) const {
    // Bit i of bits says whether the resource may live in memory type i. With bits 0b0110, type 0
    // is passed over even if it has all the wanted properties, and the first of types 1 and 2 that
    // has them is returned.
    for (std::uint32_t i = 0; i < memory_properties.memoryTypeCount; ++i) {
        if ((bits & (1u << i)) != 0 && (memory_properties.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
    }
    return std::nullopt;
}

// On success the caller owns both handles; on failure both are null and nothing is left allocated.
// The memory handle must come in null, because the clean-up frees whatever it holds even when the
// allocation itself failed.
VkResult Context::make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags wanted,
                              VkBuffer& buffer, VkDeviceMemory& memory) {
    // Vulkan forbids a buffer of size zero, so an empty request still gets 4 bytes.
    const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                  .size = std::max<VkDeviceSize>(size, 4),
                                  .usage = usage,
                                  .sharingMode = VK_SHARING_MODE_EXCLUSIVE};
    if (VkResult r = vkCreateBuffer(device, &info, nullptr, &buffer); r != VK_SUCCESS) return r;
    VkMemoryRequirements needs{};
    vkGetBufferMemoryRequirements(device, buffer, &needs);
    // Cached host memory is a wish; host-visible memory is a need; device-local memory is only preferred.
    auto type = memory_type(needs.memoryTypeBits, wanted);
    // A request for visible, coherent and cached memory is retried here as visible and coherent.
    // The next line drops the remaining wishes, but only when the caller does not need to map the
    // memory.
    if (!type) type = memory_type(needs.memoryTypeBits, wanted & ~VK_MEMORY_PROPERTY_HOST_CACHED_BIT);
    if (!type && (wanted & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) == 0) type = memory_type(needs.memoryTypeBits, 0);
    if (!type) {
        vkDestroyBuffer(device, buffer, nullptr);
        buffer = VK_NULL_HANDLE;
        return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    }
    const VkMemoryAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                     .allocationSize = needs.size,
                                     .memoryTypeIndex = *type};
    VkResult r = vkAllocateMemory(device, &alloc, nullptr, &memory);
    if (r == VK_SUCCESS) r = vkBindBufferMemory(device, buffer, memory, 0);
    if (r != VK_SUCCESS) {
        vkDestroyBuffer(device, buffer, nullptr);
        if (memory != VK_NULL_HANDLE) vkFreeMemory(device, memory, nullptr);
        buffer = VK_NULL_HANDLE;
        memory = VK_NULL_HANDLE;
    }
    return r;
}

// ---- Recording ----

Batch& Context::batch() {
    // At most one batch is open, and it is the last in the queue. Whatever is recorded between two
    // submissions therefore lands in the same command buffer, in order.
    if (!batches.empty() && !batches.back()->submitted) return *batches.back();
    std::unique_ptr<Batch> b;
    if (!spare.empty()) {
        // A spare batch comes from retire with its fence and command buffer reset, and with any
        // staging blocks that keep_staging left it, so only the serial and flags need setting
        // anew.
        b = std::move(spare.back());
        spare.pop_back();
    } else {
        b = std::make_unique<Batch>();
        const VkCommandBufferAllocateInfo alloc{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                               .commandPool = command_pool,
                                               .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                               .commandBufferCount = 1};
        check(vkAllocateCommandBuffers(device, &alloc, &b->cmd), "vkAllocateCommandBuffers");
        const VkFenceCreateInfo fence{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
        check(vkCreateFence(device, &fence, nullptr, &b->fence), "vkCreateFence");
    }
    // Serials rise in the order batches are opened, so the queue is sorted by them. retire and its
    // wait_for argument depend on that.
    b->serial = next_serial++;
    b->submitted = false;
    b->presents = false;
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                         .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    check(vkBeginCommandBuffer(b->cmd, &begin), "vkBeginCommandBuffer");
    batches.push_back(std::move(b));
    return *batches.back();
}

void Context::suspend_rendering() {
    if (rendering == nullptr) return;
    vkCmdEndRendering(cmd());
    rendering->rendering = false;
    // The next draw must set everything again: the pass may resume in another command buffer, and
    // a fresh one starts with nothing bound.
    rendering->dirty = PassState::DirtyAll;
    // The target is read by later passes or copies: it joins the images to be made readable.
    if (TextureState* t = rendering->target; !t->swapchain && !t->pending) {
        // The flag mirrors membership of pending_reads, so a target drawn to in several passes is
        // listed once. The list holds plain pointers: a texture must leave it before its state is
        // freed.
        t->pending = true;
        pending_reads.push_back(t);
    }
    rendering = nullptr;
}

// Finds room for an upload in the open batch's staging memory: first fit among its blocks, else a
// new block. The copy that reads it must be recorded before that batch is submitted, since the
// room is reused once the batch retires. On failure room is null and so is the buffer, and the
// caller has to check.
std::pair<VkBuffer, VkDeviceSize> Context::stage(VkDeviceSize size, std::uint8_t*& room) {
    Batch& b = batch();
    // Rounds up to a multiple of 16, so that every offset handed out is one as well: 20 bytes take
    // 32, and the next upload starts at 32.
    const VkDeviceSize aligned = (size + 15) & ~VkDeviceSize{15};
    for (StagingBlock& block : b.staging) {
        if (block.size - block.used >= aligned) {
            room = block.mapped + block.used;
            const VkDeviceSize at = block.used;
            block.used += aligned;
            return {block.buffer, at};
        }
    }
    StagingBlock block;
    // An upload larger than the standard block gets a block of its own rounded size, which it
    // fills completely.
    block.size = std::max(staging_block, aligned);
    if (!check(make_buffer(block.size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                           VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, block.buffer,
                           block.memory),
               "staging buffer")) {
        room = nullptr;
        return {VK_NULL_HANDLE, 0};
    }
    void* mapped = nullptr;
    check(vkMapMemory(device, block.memory, 0, VK_WHOLE_SIZE, 0, &mapped), "vkMapMemory");
    block.mapped = static_cast<std::uint8_t*>(mapped);
    block.used = aligned;
    room = block.mapped;
    b.staging.push_back(block);
    return {block.buffer, 0};
}

// Records the barrier that takes a colour image to a new layout; if it is already there, nothing
// is recorded. The stage masks cover all commands, so callers need not say what used the image
// before. No rendering may be open, as Vulkan does not allow such a layout change inside one.
void Context::transition(TextureState& texture, VkImageLayout layout) {
    if (texture.layout == layout) return;
    const VkImageMemoryBarrier2 barrier{
        .sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2,
        .srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
        .srcAccessMask = VK_ACCESS_2_MEMORY_WRITE_BIT,
        .dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
        .dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT,
        .oldLayout = texture.layout,
        .newLayout = layout,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .image = texture.image,
        .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    const VkDependencyInfo dependency{.sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO,
                                      .imageMemoryBarrierCount = 1,
                                      .pImageMemoryBarriers = &barrier};
    vkCmdPipelineBarrier2(cmd(), &dependency);
    // The layout is tracked as of recording, not execution. That holds because command buffers
    // reach the one queue in the order they were recorded.
    texture.layout = layout;
}

// Makes finished render targets readable by shaders. The excepted texture stays listed with its
// flag set, for a later call to settle; null settles them all.
void Context::settle_pending_reads(const TextureState* except) {
    std::vector<TextureState*> keep;
    for (TextureState* t : pending_reads) {
        if (t == except) {
            keep.push_back(t);
            continue;
        }
        transition(*t, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
        t->pending = false;
    }
    pending_reads = std::move(keep);
}

// Hands objects over for destruction once the GPU is done with them. The newest batch takes them
// even if it is already submitted: any use was recorded in it or in an earlier one, and batches
// retire oldest first. With no batch in the queue, one is opened to carry them.
void Context::drop(const Garbage& garbage) {
    if (batches.empty()) {
        batch();
    }
    batches.back()->garbage.push_back(garbage);
}

// ---- Submissions ----

Submitter::Submitter() : m_thread([this] { loop(); }) {}

Submitter::~Submitter() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock: otherwise the change could fall between the thread's check of its
        // condition and its going to sleep, and the wake-up would be lost.
        m_stopping = true;
    }
    m_work.notify_one();
    // Jobs still queued are run first, since loop() leaves only when it is stopping and the queue
    // is empty.
    m_thread.join();
}

std::uint64_t Submitter::post(std::function<void()> job) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // The ticket is the job's place in the count of all jobs posted. One thread runs them in
        // order, so m_finished reaching the ticket means this job and all before it have run.
        ticket = ++m_posted;
    }
    m_work.notify_one();
    return ticket;
}

// Waits until the job has run, which for a submission means it was handed to the queue, not that
// the GPU has finished it. If m_finished is 1, a wait for ticket 2 sleeps until the second job
// returns. Never call this or drain from within a job: it would wait for itself.
void Submitter::wait_for(std::uint64_t ticket) {
    std::unique_lock lock(m_mutex);
    m_ran.wait(lock, [&] { return m_finished >= ticket; });
}

void Submitter::drain() {
    std::unique_lock lock(m_mutex);
    m_ran.wait(lock, [&] { return m_finished == m_posted; });
}

void Submitter::loop() {
    // Named as GL's device thread is: profiles and the frame-rate benchmark tell its time from the UI thread's.
    pthread_setname_np(pthread_self(), "kemu-gpu");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, with nothing left to run
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The job runs without the lock, so that the UI thread can go on posting while the driver
        // blocks in a submission or a present.
        lock.unlock();
        job();
        lock.lock();
        // Counted only after the job has returned, so a waiter that sees the count also sees what
        // the job wrote. All waiters are woken, as each may be waiting for a different ticket.
        ++m_finished;
        m_ran.notify_all();
    }
}

// Closes the open batch and queues it for the submitting thread; signal, if not null, is signalled
// when its commands finish. With nothing recorded, an empty batch is opened and submitted all the
// same, so the semaphore and fence still fire. Rendering is suspended first because a command
// buffer cannot end inside it.
void Context::submit(VkSemaphore signal) {
    suspend_rendering();
    Batch& b = batch();
    check(vkEndCommandBuffer(b.cmd), "vkEndCommandBuffer");
    b.submitted = true;
    // The job gets copies of the batch's handles rather than a reference to the batch, which stays
    // the UI thread's to change.
    b.ticket = submitter->post([this, queue = queue, cmd = b.cmd, fence = b.fence, waits = b.waits, signal, serial = b.serial] {
        // When there is a semaphore to wait on, it holds back every command in the buffer, not
        // just the drawing.
        const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
        const VkSubmitInfo info{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
                                .waitSemaphoreCount = waits != VK_NULL_HANDLE ? 1u : 0u,
                                .pWaitSemaphores = &waits,
                                .pWaitDstStageMask = &wait_stage,
                                .commandBufferCount = 1,
                                .pCommandBuffers = &cmd,
                                .signalSemaphoreCount = signal != VK_NULL_HANDLE ? 1u : 0u,
                                .pSignalSemaphores = &signal};
        check(vkQueueSubmit(queue, 1, &info, fence), "vkQueueSubmit");
        // Tells retire that the fence has been through vkQueueSubmit. The release here pairs with
        // the acquire there.
        queued_serial.store(serial, std::memory_order_release);
    });
}

// Queues the presentation of one image. The submission that signals the wait semaphore must be
// posted before this: jobs run in order, and Vulkan requires the signal to be on its way to the
// queue before a present waits on it.
void Context::present(std::uint32_t index, VkSemaphore wait) {
    previous_present = last_present;
    last_present = submitter->post([this, queue = queue, swapchain = swapchain, index, wait] {
        const VkPresentInfoKHR info{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                    .waitSemaphoreCount = 1,
                                    .pWaitSemaphores = &wait,
                                    .swapchainCount = 1,
                                    .pSwapchains = &swapchain,
                                    .pImageIndices = &index};
        VkResult r = VK_SUCCESS;
        {
            // Vulkan wants a swapchain used by one thread at a time, and acquiring an image from
            // it counts as use just as presenting does.
            std::lock_guard lock(swapchain_mutex);
            r = vkQueuePresentKHR(queue, &info);
        }
        if (r == VK_ERROR_OUT_OF_DATE_KHR) {
            // Only noted here, for the UI thread to act on. Rebuilding the swapchain from this job
            // would wait in drain() for the job itself.
            present_outdated = true;
        } else if (r == VK_ERROR_SURFACE_LOST_KHR) {
            present_lost = true;
        } else if (r != VK_SUBOPTIMAL_KHR) {
            check(r, "vkQueuePresentKHR");
        }
    });
}

void Context::free_staging(StagingBlock& block) {
    // The block is still mapped; freeing its memory unmaps it.
    vkDestroyBuffer(device, block.buffer, nullptr);
    vkFreeMemory(device, block.memory, nullptr);
}

void Context::keep_staging(Batch& b) {
    // A first block of the standard size always stays. Past it, the blocks a finished batch's uploads used are
    // kept for its next frame only while frames keep needing them (this batch and the one before it both
    // did: a busy frame's vertices alone take over a megabyte), up to kept_staging bytes: a block made and
    // freed every frame costs the UI thread fresh pages to fault in and a mapping to tear down each time. A
    // start-up's or a one-off upload's blocks go at once; a block the batch did not use goes; and a batch that
    // needed no more than the standard block lets the spare batches' extra blocks go too.
    const bool needed_more = b.staging.size() > 1 || (!b.staging.empty() && b.staging[0].size != staging_block);
    // The flag still holds the answer of the batch retired before this one. If three batches in a
    // row need extra blocks, the first gives its extras up, and the second and third keep theirs.
    const bool keep_more = needed_more && staging_needed_more;
    staging_needed_more = needed_more;
    const auto keep = [&](Batch& batch, bool more) {
        std::vector<StagingBlock> kept;
        VkDeviceSize kept_bytes = 0;
        for (std::size_t i = 0; i < batch.staging.size(); ++i) {
            StagingBlock& s = batch.staging[i];
            const bool standard_first = i == 0 && s.size == staging_block;
            // kept_bytes never passes kept_staging, so the subtraction cannot wrap round. With
            // standard blocks of 1 MiB, four used ones are kept and a fifth is freed.
            if (standard_first || (more && s.used != 0 && s.size <= kept_staging - kept_bytes)) {
                kept_bytes += s.size;
                s.used = 0;
                kept.push_back(s);
            } else {
                free_staging(s);
            }
        }
        batch.staging = std::move(kept);
    };
    keep(b, keep_more);
    if (!needed_more) {
        // The batch being retired is not among the spares yet; retire moves it there afterwards.
        for (auto& other : spare) keep(*other, false);
    }
}

// Recycles finished batches from the oldest on, stopping at the first that is still running or not
// yet submitted. With wait_for set, it blocks for each submitted batch up to that serial: with 5,
// 6 and 7 submitted and wait_for 6, it waits for 5 and 6, and takes 7 only if that has finished
// already.
void Context::retire(std::optional<std::uint64_t> wait_for) {
    while (!batches.empty() && batches.front()->submitted) {
        Batch& b = *batches.front();
        if (wait_for && b.serial <= *wait_for) {
            // Its fence is the queue's once the submitting thread has handed it over; later jobs need not run.
            submitter->wait_for(b.ticket);
            check(vkWaitForFences(device, 1, &b.fence, VK_TRUE, UINT64_MAX), "vkWaitForFences");
        } else if (b.serial > queued_serial.load(std::memory_order_acquire) ||
                   vkGetFenceStatus(device, b.fence) != VK_SUCCESS) {
            break;
        }
        vkResetFences(device, 1, &b.fence);
        // The reset comes before the garbage is destroyed, so the command buffer no longer refers
        // to any of those objects when they go.
        check(vkResetCommandBuffer(b.cmd, 0), "vkResetCommandBuffer");
        keep_staging(b);
        for (const Garbage& g : b.garbage) {
            if (g.pipeline != VK_NULL_HANDLE) vkDestroyPipeline(device, g.pipeline, nullptr);
            if (g.layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(device, g.layout, nullptr);
            if (g.set_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(device, g.set_layout, nullptr);
            if (g.module != VK_NULL_HANDLE) vkDestroyShaderModule(device, g.module, nullptr);
            // Users go before what they use: the view before its image, and the image or buffer
            // before the memory it is bound to.
            if (g.view != VK_NULL_HANDLE) vkDestroyImageView(device, g.view, nullptr);
            if (g.image != VK_NULL_HANDLE) vkDestroyImage(device, g.image, nullptr);
            if (g.buffer != VK_NULL_HANDLE) vkDestroyBuffer(device, g.buffer, nullptr);
            if (g.memory != VK_NULL_HANDLE) vkFreeMemory(device, g.memory, nullptr);
        }
        b.garbage.clear();
        // The submission has waited on this semaphore, which leaves it unsignalled and ready for
        // another use.
        if (b.waits != VK_NULL_HANDLE) free_semaphores.push_back(b.waits);
        b.waits = VK_NULL_HANDLE;
        finished_serial = b.serial;
        spare.push_back(std::move(batches.front()));
        batches.pop_front();
    }
}

// Counts batches that retire has not yet collected, so a frame that finished since the last retire
// still counts.
std::uint64_t Context::presented_in_flight() const {
    std::uint64_t n = 0;
    for (const auto& b : batches) n += b->submitted && b->presents ? 1 : 0;
    return n;
}

// ---- Surface ----

void Context::destroy_swapchain() {
    // The order matters: queued jobs carry the swapchain and semaphore handles, and
    // vkDeviceWaitIdle knows only of work that has reached the queue. So the submitting thread is
    // emptied first, and then the GPU is waited for.
    drain();
    if (device != VK_NULL_HANDLE) vkDeviceWaitIdle(device);
    retire();
    for (SwapImage& image : images) {
        if (image.texture) {
            TextureState& t = vk_side(*image.texture);
            // Only the view is destroyed here, as the images themselves belong to the swapchain
            // and go with it.
            if (t.view != VK_NULL_HANDLE) vkDestroyImageView(device, t.view, nullptr);
            t.view = VK_NULL_HANDLE;
        }
        if (image.rendered != VK_NULL_HANDLE) vkDestroySemaphore(device, image.rendered, nullptr);
    }
    images.clear();
    acquired.reset();
    if (swapchain != VK_NULL_HANDLE) vkDestroySwapchainKHR(device, swapchain, nullptr);
    swapchain = VK_NULL_HANDLE;
}

Context::~Context() {
    drain();
    if (device != VK_NULL_HANDLE) {
        vkDeviceWaitIdle(device);
        destroy_swapchain();
        // Marks the batch still open, if there is one, as submitted, since retire would otherwise
        // stop at it and leave its garbage behind.
        for (auto& b : batches) b->submitted = true;
        // Unsubmitted work is dropped; everything submitted has finished.
        for (auto& b : batches) {
            // A fence that was never submitted would keep retire waiting for ever, so an empty
            // submission signals it. Using the queue from this thread is allowed because drain()
            // left the submitting thread idle.
            if (vkGetFenceStatus(device, b->fence) != VK_SUCCESS) {
                const VkSubmitInfo empty{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO};
                vkQueueSubmit(queue, 1, &empty, b->fence);
            }
        }
        vkQueueWaitIdle(queue);
        // next_serial is above every serial given out, so this waits for all batches and moves
        // them to spare, where the loop below finds their fences and staging blocks. Their command
        // buffers go with the pool.
        retire(next_serial);
        for (auto& b : spare) {
            for (StagingBlock& s : b->staging) {
                free_staging(s);
            }
            vkDestroyFence(device, b->fence, nullptr);
        }
        for (VkSemaphore s : free_semaphores) vkDestroySemaphore(device, s, nullptr);
        for (VkSampler s : samplers) {
            if (s != VK_NULL_HANDLE) vkDestroySampler(device, s, nullptr);
        }
        if (pipeline_cache != VK_NULL_HANDLE) vkDestroyPipelineCache(device, pipeline_cache, nullptr);
        if (command_pool != VK_NULL_HANDLE) vkDestroyCommandPool(device, command_pool, nullptr);
        vkDestroyDevice(device, nullptr);
    }
    if (surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(instance, surface, nullptr);
    if (messenger != VK_NULL_HANDLE) {
        // The loader need not export extension functions, so this one is looked up, and it must be
        // called while the instance still exists.
        auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroy != nullptr) destroy(instance, messenger, nullptr);
    }
    if (instance != VK_NULL_HANDLE) vkDestroyInstance(instance, nullptr);
}

// Builds the swapchain for the wanted configuration, replacing any existing one. Each early return
// sets outdated again, which records that there is still no swapchain matching the configuration.
void Context::make_swapchain(const SurfaceConfig& wanted) {
    config = wanted;
    outdated = false;
    VkSwapchainKHR old = swapchain;
    drain();
    if (old != VK_NULL_HANDLE) {
        vkDeviceWaitIdle(device);
        retire();
    }
    VkSurfaceCapabilitiesKHR caps{};
    if (!check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physical, surface, &caps), "surface capabilities")) {
        outdated = true;
        return;
    }
    VkExtent2D extent{std::max<std::uint32_t>(config.width, 1), std::max<std::uint32_t>(config.height, 1)};
    // UINT32_MAX means that the window system leaves the size to the swapchain, as Wayland does.
    // Then the configured size is used, raised to at least 1 and clamped to the surface's limits;
    // otherwise the surface's own size overrides it.
    if (caps.currentExtent.width != UINT32_MAX) {
        extent = caps.currentExtent;
    } else {
        extent.width = std::clamp(extent.width, caps.minImageExtent.width, caps.maxImageExtent.width);
        extent.height = std::clamp(extent.height, caps.minImageExtent.height, caps.maxImageExtent.height);
    }
    if (extent.width == 0 || extent.height == 0) {
        // A minimised window: nothing to present into until it comes back.
        outdated = true;
        return;
    }
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &count, formats.data());
    const bool srgb = is_srgb(config.format);
    // The surface's first format is the fallback. If it offers BGRA UNORM and then BGRA sRGB, an
    // sRGB configuration skips the first and takes the second.
    VkSurfaceFormatKHR chosen = formats.empty() ? VkSurfaceFormatKHR{} : formats.front();
    for (const VkSurfaceFormatKHR& f : formats) {
        if (srgb ? is_srgb_format(f.format) : is_unorm_format(f.format)) {
            chosen = f;
            break;
        }
    }
    std::uint32_t images_wanted = std::max<std::uint32_t>(caps.minImageCount, 2);
    // A maxImageCount of 0 means no limit. With a minimum of 1 and a maximum of 3, two images are
    // asked for; with a maximum of 1, one.
    if (caps.maxImageCount != 0) images_wanted = std::min(images_wanted, caps.maxImageCount);
    std::uint32_t mode_count = 0;
    vkGetPhysicalDeviceSurfacePresentModesKHR(physical, surface, &mode_count, nullptr);
    std::vector<VkPresentModeKHR> modes(mode_count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(physical, surface, &mode_count, modes.data());
    VkPresentModeKHR mode = vk_present_mode(config.present_mode);
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) mode = VK_PRESENT_MODE_FIFO_KHR;
    VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    // Takes the lowest supported bit, which is opaque wherever that is offered. The test for zero
    // ends the loop should the shift push the bit out of the top.
    for (std::uint32_t bit = 1; bit != 0 && bit <= caps.supportedCompositeAlpha; bit <<= 1) {
        if ((caps.supportedCompositeAlpha & bit) != 0) {
            alpha = static_cast<VkCompositeAlphaFlagBitsKHR>(bit);
            break;
        }
    }
    VkImageUsageFlags usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    // If the surface does not allow copying from its images, the wish is dropped and the swapchain
    // is made without it.
    if (config.copy_source && (caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0) {
        usage |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    }
    const VkSwapchainCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
                                        .surface = surface,
                                        .minImageCount = images_wanted,
                                        .imageFormat = chosen.format,
                                        .imageColorSpace = chosen.colorSpace,
                                        .imageExtent = extent,
                                        .imageArrayLayers = 1,
                                        .imageUsage = usage,
                                        .imageSharingMode = VK_SHARING_MODE_EXCLUSIVE,
                                        .preTransform = caps.currentTransform,
                                        .compositeAlpha = alpha,
                                        .presentMode = mode,
                                        .clipped = VK_TRUE,
                                        .oldSwapchain = old};
    VkSwapchainKHR made = VK_NULL_HANDLE;
    const VkResult r = vkCreateSwapchainKHR(device, &info, nullptr, &made);
    // The old swapchain had to live until now, as it was passed in as oldSwapchain. The member
    // still names it, so this call destroys the old one and its images, not the new one held in
    // made. It goes even when creation failed, since being passed in has already retired it.
    destroy_swapchain();
    if (r != VK_SUCCESS) {
        check(r, "vkCreateSwapchainKHR");
        if (r == VK_ERROR_SURFACE_LOST_KHR) lost = true;
        outdated = true;
        return;
    }
    swapchain = made;
    std::uint32_t image_count = 0;
    // Asked again because the driver may make more images than the minimum requested.
    vkGetSwapchainImagesKHR(device, swapchain, &image_count, nullptr);
    std::vector<VkImage> raw(image_count);
    vkGetSwapchainImagesKHR(device, swapchain, &image_count, raw.data());
    for (VkImage image : raw) {
        SwapImage swap;
        auto state = std::make_unique<TextureState>();
        state->owner = this;
        state->image = image;
        state->format = chosen.format;
        state->extent = extent;
        state->swapchain = true;
        state->bgra = chosen.format == VK_FORMAT_B8G8R8A8_SRGB || chosen.format == VK_FORMAT_B8G8R8A8_UNORM;
        const VkImageViewCreateInfo view{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                         .image = image,
                                         .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                         .format = chosen.format,
                                         .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
        check(vkCreateImageView(device, &view, nullptr, &state->view), "vkCreateImageView");
        swap.texture = swapchain_texture(std::move(state), config);
        const VkSemaphoreCreateInfo semaphore{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
        // There is one semaphore per image rather than per frame: when an image is acquired again,
        // its earlier present has finished with the semaphore, so it can be signalled anew.
        check(vkCreateSemaphore(device, &semaphore, nullptr, &swap.rendered), "vkCreateSemaphore");
        images.push_back(std::move(swap));
    }
}

}  // namespace kemu::graphics::gpu::vulkan
