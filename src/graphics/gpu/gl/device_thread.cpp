#include "graphics/gpu/gl/device_thread.hpp"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kemu::graphics::gpu::gl {

std::byte* ByteArena::extend(std::size_t n) {
    std::unique_ptr<std::byte[]> kept;
    if (n > m_capacity - m_size) {
        // Entries are 16-byte aligned from the start of the block, which new[] aligns at least that much.
        const std::size_t capacity = std::max({m_capacity * 2, m_size + n, std::size_t{4096}});
        kept = std::exchange(m_bytes, std::unique_ptr<std::byte[]>(new std::byte[capacity]));
        m_capacity = capacity;
        m_mapped = 0;
    }
    // Mapped before a grown block takes the kept bytes, which are written together with the new room.
    map_pages_up_to(m_size + n);
    if (kept && m_size != 0) std::memcpy(m_bytes.get(), kept.get(), m_size);
    std::byte* at = m_bytes.get() + m_size;
    m_size += n;
    return at;
}

void ByteArena::map_pages_up_to(std::size_t end) {
    if (end <= m_mapped) return;
    // Only whole pages inside the block; the partial ones at its ends fault as usual. A kernel without the
    // request leaves every page to fault as before.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(m_bytes.get());
    const std::uintptr_t from = (base + m_mapped + page - 1) / page * page;
    const std::uintptr_t to = (base + end) / page * page;
    // Small growths are left to fault: the request costs more than a page or two.
    if (to >= from + 4 * page) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    m_mapped = end;
}

std::size_t CommandList::stage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= own_block_bytes) return stage_in_own_block(bytes);
    std::uint8_t* into = nullptr;
    const std::size_t at = stage_room(bytes.size(), into);
    if (!bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
    return at;
}

std::size_t CommandList::stage_room(std::size_t n, std::uint8_t*& room) {
    // Each entry starts on a 16-byte boundary, so a caller may fill its room with vertices or any other plain
    // values in place, whatever odd-sized uploads were staged before it.
    const std::size_t pad = staging_pad();
    room = reinterpret_cast<std::uint8_t*>(m_staging.extend(pad + n) + pad);
    return m_staging.size() - n;
}

std::size_t CommandList::stage_in_own_block(std::span<const std::uint8_t> bytes) {
    auto& block = m_own_blocks.emplace_back(std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size()));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    m_own_block_bytes += bytes.size();
    return own_block_mark | (m_own_blocks.size() - 1);
}

std::size_t CommandList::held_bytes() const {
    return m_commands.capacity() + m_staging.capacity() + m_own_block_bytes;
}

void CommandList::run_and_clear() {
    for (std::size_t at = 0; at < m_commands.size();) {
        Header header;
        std::memcpy(&header, m_commands.data() + at, sizeof header);
        header.invoke(m_commands.data() + at + kHeader, *this);
        at += header.size;
    }
    m_commands.clear();
    m_staging.clear();
    m_own_blocks.clear();
    m_own_block_bytes = 0;
}

DeviceThread::DeviceThread() : m_recording(std::make_unique<CommandList>()), m_thread([this] { loop(); }) {}

DeviceThread::~DeviceThread() { stop(); }

void DeviceThread::flush() {
    if (m_recording->empty()) return;
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(m_recording));
    if (m_spare.empty()) {
        m_recording = std::make_unique<CommandList>();
    } else {
        m_recording = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_work.notify_one();
}

void DeviceThread::make_room(std::size_t n) {
    if (n < large_stage || m_recording->can_stage(n)) return;
    std::unique_lock lock(m_mutex);
    const auto roomy_spare = [&] {
        return std::find_if(m_spare.begin(), m_spare.end(), [&](const auto& list) { return list->can_stage(n); });
    };
    auto roomy = roomy_spare();
    if (roomy == m_spare.end() && m_large_lists >= kept_large_lists) {
        m_returned.wait(lock, [&] {
            roomy = roomy_spare();
            return roomy != m_spare.end() || large_lists_out() == 0;
        });
    }
    if (roomy == m_spare.end()) {
        // The list being recorded grows for it.
        if (m_recording->staging_capacity() < large_stage) ++m_large_lists;
        return;
    }
    std::unique_ptr<CommandList> next = std::move(*roomy);
    m_spare.erase(roomy);
    if (m_recording->empty()) {
        m_spare.push_back(std::move(m_recording));
    } else {
        m_pending.push_back(std::move(m_recording));
        m_work.notify_one();
    }
    m_recording = std::move(next);
}

std::size_t DeviceThread::large_lists_out() const {
    // Lists that ever took a large upload (counted) less those here; uncounted large lists in the spares
    // make this an underestimate, never an overestimate.
    std::size_t here = m_recording->staging_capacity() >= large_stage ? 1 : 0;
    for (const auto& list : m_spare) here += list->staging_capacity() >= large_stage ? 1 : 0;
    return m_large_lists > here ? m_large_lists - here : 0;
}

void DeviceThread::call(const std::function<void()>& work) {
    if (!m_open) return;
    struct Waiter {
        DeviceThread* thread;
        const std::function<void()>* work;
        bool done = false;
    } waiter{this, &work};
    Waiter* at = &waiter;
    record([at](const CommandList&) {
        (*at->work)();
        std::lock_guard lock(at->thread->m_mutex);
        at->done = true;
        at->thread->m_done.notify_all();
    });
    flush();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return waiter.done; });
}

void DeviceThread::stop() {
    if (!m_open) return;
    flush();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_work.notify_one();
    }
    m_thread.join();
    m_open = false;
}

void DeviceThread::wait_for_frames(std::uint64_t in_flight) {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_frames_presented - m_frames_presenting <= in_flight; });
}

std::uint64_t DeviceThread::frames_in_flight() {
    std::lock_guard lock(m_mutex);
    return m_frames_presented - m_frames_done;
}

void DeviceThread::frame_presenting() {
    std::lock_guard lock(m_mutex);
    ++m_frames_presenting;
    m_done.notify_all();
}

void DeviceThread::frame_done() {
    std::lock_guard lock(m_mutex);
    ++m_frames_done;
    // Only the frame pacing waits for these counts, and a frame whose presentation was announced has
    // released it already: waking the UI thread again for nothing, as the device thread starts the next
    // frame's draw calls, costs them about as much as the early release gains.
    if (m_frames_presenting >= m_frames_done) return;
    m_frames_presenting = m_frames_done;
    m_done.notify_all();
}

void DeviceThread::loop() {
    // Named so that profiles and the frame-rate benchmark can tell its CPU time from the UI thread's.
    pthread_setname_np(pthread_self(), "kemu-gpu");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return !m_pending.empty() || m_stopping; });
        if (m_pending.empty()) return;
        std::unique_ptr<CommandList> list = std::move(m_pending.front());
        m_pending.pop_front();
        lock.unlock();
        list->run_and_clear();
        lock.lock();
        m_spare.push_back(std::move(list));
        m_returned.notify_all();
    }
}

}  // namespace kemu::graphics::gpu::gl
