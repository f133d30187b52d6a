#pragma once
// A group of fields that copies share until one of them writes it: copying costs one pointer, and the
// first write after a copy clones the group. Reading goes through `->` or `*` (always const); writing
// goes through `edit()`, which makes the group this copy's own first. A group never written is empty
// and allocates nothing.

#include <atomic>
#include <memory>

namespace kemu::game {

template <typename T>
class SharedGroup {
public:
    const T& operator*() const { return m_group ? *m_group : empty(); }
    const T* operator->() const { return &**this; }

    // The group, this copy's own: cloned first while another copy holds it.
    T& edit() {
        if (!m_group) {
            m_group = std::make_shared<T>();
        } else if (m_group.use_count() != 1) {
            m_group = std::make_shared<T>(*m_group);
        } else {
            // The other holders may have been on other threads: what they did before letting go
            // (their reads) happens before this write.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *m_group;
    }

    // Two copies that share compare equal without looking inside.
    bool operator==(const SharedGroup& other) const { return m_group == other.m_group || **this == *other; }

private:
    static const T& empty() {
        static const T group{};
        return group;
    }

    std::shared_ptr<T> m_group;
};

}  // namespace kemu::game
