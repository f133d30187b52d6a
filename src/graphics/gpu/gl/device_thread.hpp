#pragma once
// The thread that owns the GL context and makes every GL call, the way a WebGPU queue runs submitted work
// away from its caller. The UI thread records commands into a list only it touches (no lock per call) and
// hands the list over in batches; the device thread runs the batches in order. Calls that need an answer
// wait for the thread after everything queued before them.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

namespace kemu::graphics::gpu::gl {

// Bytes that grow without being zeroed first (a frame's uploads are copied in at once) and keep their
// capacity when emptied. The pages of a fresh block are mapped in one request as the arena first reaches
// them, instead of one page fault per page while a frame's vertices are written: page faults cost the UI
// thread far more than the one request, and a new list's arena takes a frame's uploads (over a megabyte) at
// once.
class ByteArena {
public:
    // Room for `n` more bytes at the end; the caller fills them.
    std::byte* extend(std::size_t n);
    std::byte* data() { return m_bytes.get(); }
    const std::byte* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    void clear() { m_size = 0; }

private:
    // Maps the block's pages up to `end` bytes that are not mapped yet.
    void map_pages_up_to(std::size_t end);

    std::unique_ptr<std::byte[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    // Bytes from the block's start whose pages have been mapped.
    std::size_t m_mapped = 0;
};

// A batch of commands. Each command is a small closure stored inline in a byte arena; the bytes a command
// uploads are copied into the list's staging arena. Both keep their capacity from batch to batch, so a
// steady frame records without allocating.
class CommandList {
public:
    // `command(const CommandList&)` runs on the device thread; it must capture only plain values (names,
    // pointers to device-side state, offsets into the staging arena).
    template <class F>
    void record(const F& command) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a recorded command captures plain values only");
        static_assert(alignof(F) <= kAlign);
        const std::size_t size = (kHeader + sizeof(F) + kAlign - 1) / kAlign * kAlign;
        std::byte* at = m_commands.extend(size);
        const Header header{&invoke<F>, size};
        std::memcpy(at, &header, sizeof header);
        ::new (static_cast<void*>(at + kHeader)) F(command);
    }
    // Copies `bytes` into the staging arena; the command reads them back through `staged`. An upload of
    // `own_block_bytes` or more (a large picture, once) gets a block of its own, freed once the list has run,
    // so the arena does not keep its size for the rest of the session.
    std::size_t stage(std::span<const std::uint8_t> bytes);
    static constexpr std::size_t own_block_bytes = std::size_t{256} * 1024;
    // Room for `n` bytes at the end of the staging arena, 16-byte aligned, for the caller to fill in place (see
    // stage); the pointer holds until the arena grows again.
    std::size_t stage_room(std::size_t n, std::uint8_t*& room);
    const std::uint8_t* staged(std::size_t offset) const {
        if ((offset & own_block_mark) != 0) return m_own_blocks[offset & ~own_block_mark].get();
        return reinterpret_cast<const std::uint8_t*>(m_staging.data()) + offset;
    }
    // Bytes the list holds for its next batch (its arenas' blocks and any uploads' own blocks).
    std::size_t held_bytes() const;

    bool empty() const { return m_commands.size() == 0; }
    std::size_t staging_capacity() const { return m_staging.capacity(); }
    // Whether `n` more bytes can be staged without the staging arena growing.
    bool can_stage(std::size_t n) const {
        const std::size_t pad = staging_pad();
        return pad <= m_staging.capacity() - m_staging.size() && n <= m_staging.capacity() - m_staging.size() - pad;
    }
    // Runs every command in the order recorded, then empties the list (keeping its capacity).
    void run_and_clear();

private:
    struct Header {
        void (*invoke)(const std::byte*, const CommandList&);
        std::size_t size;
    };
    static constexpr std::size_t kAlign = 16;
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the arena's block is aligned for every entry");
    static constexpr std::size_t kHeader = (sizeof(Header) + kAlign - 1) / kAlign * kAlign;
    template <class F>
    static void invoke(const std::byte* at, const CommandList& list) {
        (*std::launder(reinterpret_cast<const F*>(at)))(list);
    }
    std::size_t stage_in_own_block(std::span<const std::uint8_t> bytes);
    // Bytes that bring the staging arena's end to the next entry's 16-byte boundary.
    std::size_t staging_pad() const { return (kAlign - m_staging.size() % kAlign) % kAlign; }
    // An offset into m_own_blocks rather than the arena; no arena grows that far.
    static constexpr std::size_t own_block_mark = ~(~std::size_t{0} >> 1);
    ByteArena m_commands;
    ByteArena m_staging;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_own_blocks;
    std::size_t m_own_block_bytes = 0;
};

class DeviceThread {
public:
    DeviceThread();
    // Runs what is still queued, then ends the thread.
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // UI thread: the list being recorded; false once the thread has been stopped (nothing runs any more).
    bool open() const { return m_open; }
    template <class F>
    void record(const F& command) {
        m_recording->record(command);
    }
    std::size_t stage(std::span<const std::uint8_t> bytes) {
        // An upload that gets a block of its own needs no room in any list's arena.
        if (bytes.size() < CommandList::own_block_bytes) make_room(bytes.size());
        return m_recording->stage(bytes);
    }
    std::size_t stage_room(std::size_t n, std::uint8_t*& room) {
        make_room(n);
        return m_recording->stage_room(n, room);
    }
    // Hands the recorded commands to the device thread; nothing to do when none were recorded.
    void flush();
    // Runs `work` on the device thread after everything recorded before it, and waits for it.
    void call(const std::function<void()>& work);
    // Runs what is queued and ends the thread; later records are dropped (see open()).
    void stop();

    // Frame pacing, UI thread: a presented frame's commands call frame_presenting() as its presentation
    // begins (or leave it to frame_done()) and end with frame_done(); wait_for_frames blocks while more than
    // `in_flight` presented frames have not begun their presentation, frames_in_flight counts those not done.
    void frame_presented() { ++m_frames_presented; }
    void wait_for_frames(std::uint64_t in_flight);
    std::uint64_t frames_in_flight();
    // Device thread.
    void frame_presenting();
    void frame_done();

private:
    // Uploads at least this large look for a list that already has their room.
    static constexpr std::size_t large_stage = std::size_t{64} << 10;
    // Lists given a large block before a large upload waits for one of them instead: the frame being
    // recorded, the frame the thread runs, and one on its way back.
    static constexpr std::size_t kept_large_lists = 3;
    // Before a large upload that the list being recorded has no room for: when a spare list has it, the
    // recorded commands are handed over and that list records on. A frame's large uploads (the vertices)
    // then keep landing in the few lists that already hold their pages, instead of every list in the pool
    // taking fresh pages for them in turn (a fresh page costs the UI thread a fault or a mapping request).
    // Once kept_large_lists lists hold large blocks and one of them is still queued or running, the upload
    // waits for it to come back rather than give yet another list fresh pages; when none is out, the list
    // being recorded grows as before (so the wait never depends on this thread).
    void make_room(std::size_t n);
    // With the mutex held: lists holding a large block that are queued or running (at least).
    std::size_t large_lists_out() const;
    void loop();
    std::unique_ptr<CommandList> m_recording;
    bool m_open = true;
    std::uint64_t m_frames_presented = 0;

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    // A list came back to the spares.
    std::condition_variable m_returned;
    // Lists that were given a large block for a large upload; blocks never shrink, so the count only grows.
    std::size_t m_large_lists = 0;
    std::deque<std::unique_ptr<CommandList>> m_pending;
    std::vector<std::unique_ptr<CommandList>> m_spare;
    std::uint64_t m_frames_presenting = 0;
    std::uint64_t m_frames_done = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace kemu::graphics::gpu::gl
