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
    if (m_ends.empty()) clear_keeping_storage();
    m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    m_ends.push_back(m_bytes.size());
}

std::span<const std::uint8_t> MessageQueue::current() const {
    if (m_ends.empty()) return {};
    assert(m_base <= m_cursor && m_cursor <= m_ends.front() && m_ends.front() <= m_bytes.size());
    return std::span<const std::uint8_t>(m_bytes).subspan(m_cursor, m_ends.front() - m_cursor);
}

void MessageQueue::advance(std::uint64_t n) {
    if (m_ends.empty()) return;
    // Compared as a remainder so that a huge n cannot wrap.
    m_cursor = n >= m_ends.front() - m_cursor ? m_ends.front() : m_cursor + n;
    drop_finished_frames();
}

std::uint64_t MessageQueue::skip_message() {
    if (m_ends.empty()) return 0;
    const std::uint64_t skipped = m_ends.front() - m_cursor;
    m_cursor = m_ends.front();
    drop_finished_frames();
    return skipped;
}

void MessageQueue::drop_finished_frames() {
    while (!m_ends.empty() && m_ends.front() <= m_cursor) {
        m_base = m_ends.front();
        m_ends.pop_front();
    }
    if (m_ends.empty()) clear_keeping_storage();
}

void MessageQueue::clear_keeping_storage() {
    m_bytes.clear();
    m_base = 0;
    m_cursor = 0;
}

}  // namespace kemu::game
