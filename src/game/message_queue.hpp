#pragma once
// The received frame payloads of a live session that are not yet applied, and the read position in the
// current one. A server message carries no length of its own: only its decoder knows where it ends, so
// the queue is advanced by what the decoder consumed. Network thread only.

#include <cstdint>
#include <span>
#include <vector>

namespace kemu::game {

class MessageQueue {
public:
    MessageQueue() = default;
    // A queue whose first pending frame is the leftover (the bytes that followed the login answer in
    // its frame); an empty leftover gives an empty queue.
    static MessageQueue with_leftover(std::span<const std::uint8_t> leftover);

    // Appends a frame; an empty payload changes nothing.
    void push(std::span<const std::uint8_t> payload);
    // The unread bytes of the current frame; empty when no frame is pending.
    std::span<const std::uint8_t> current() const;
    // Moves past n bytes, never beyond the end of the current frame.
    void advance(std::uint64_t n);
    // Drops the rest of the current frame (not just one message) and returns how many bytes that was.
    std::uint64_t skip_message();

    // Where the current frame begins and the first unread byte, as offsets into the pending bytes.
    std::uint64_t base() const { return m_base; }
    std::uint64_t cursor() const { return m_cursor; }

private:
    void drop_finished_frames();
    void clear_keeping_storage();

    // The pending frames back to back; the storage is kept when the last frame is consumed, so a
    // steady stream of frames reuses it.
    std::vector<std::uint8_t> m_bytes;
    bool pending() const { return m_first_end < m_ends.size(); }
    std::uint64_t front_end() const { return m_ends[m_first_end]; }

    // The offset just past each frame since the queue last ran empty, rising from front to back; those
    // before `m_first_end` are finished. Like the bytes, the storage is kept when the queue runs empty, so
    // a steady stream of frames allocates nothing.
    std::vector<std::uint64_t> m_ends;
    std::size_t m_first_end = 0;
    std::uint64_t m_base = 0;
    std::uint64_t m_cursor = 0;
};

}  // namespace kemu::game
