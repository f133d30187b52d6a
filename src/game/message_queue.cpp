/*
 * Keeps pending frames back to back in one byte vector, with an end offset for each. Reading moves
 * a cursor through the front frame; finished frames are dropped by stepping an index, and their
 * bytes stay until the whole queue runs empty. A span from current() points into that vector, so a
 * later push may invalidate it.
 */
#include "game/message_queue.hpp"

#include <algorithm>
#include <cassert>

namespace kemu::game {

MessageQueue MessageQueue::with_leftover(std::span<const std::uint8_t> leftover) {
    MessageQueue queue;
    queue.push(leftover);
    return queue;
}

void MessageQueue::push(std::span<const std::uint8_t> payload) {
    if (payload.empty()) return;
    if (!pending()) clear_keeping_storage();
    m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    m_ends.push_back(m_bytes.size());
}

std::span<const std::uint8_t> MessageQueue::current() const {
    if (!pending()) return {};
    assert(m_base <= m_cursor && m_cursor <= front_end() && front_end() <= m_bytes.size());
    return std::span<const std::uint8_t>(m_bytes).subspan(m_cursor, front_end() - m_cursor);
}

void MessageQueue::advance(std::uint64_t n) {
    if (!pending()) return;
    // Compared as a remainder so that a huge n cannot wrap.
    m_cursor = n >= front_end() - m_cursor ? front_end() : m_cursor + n;
    drop_finished_frames();
}

std::uint64_t MessageQueue::skip_message() {
    if (!pending()) return 0;
    const std::uint64_t skipped = front_end() - m_cursor;
    m_cursor = front_end();
    drop_finished_frames();
    return skipped;
}

void MessageQueue::drop_finished_frames() {
    // With ends 5 and 9, advancing 5 from the start sets the base to 5 and leaves the cursor
    // there, on the second frame's first byte.
    while (pending() && front_end() <= m_cursor) {
        m_base = front_end();
        ++m_first_end;
    }
    if (!pending()) clear_keeping_storage();
}

void MessageQueue::clear_keeping_storage() {
    m_bytes.clear();
    m_ends.clear();
    m_first_end = 0;
    m_base = 0;
    m_cursor = 0;
}

}  // namespace kemu::game
