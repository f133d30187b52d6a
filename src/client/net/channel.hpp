#pragma once
// An unbounded channel between the two threads: sending never blocks. The receiver may register a
// notify hook, called (under the channel's lock) whenever an item arrives or the last sender goes,
// which is how the network thread's loop is woken without the channel knowing about Asio.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vandel::net {

template <typename T>
class ChannelState {
public:
    std::mutex mutex;
    std::deque<T> items;
    std::size_t senders = 0;
    bool receiver_gone = false;
    std::function<void()> notify;
};

template <typename T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<ChannelState<T>> state) : m_state(std::move(state)) { attach(); }
    Sender(const Sender& other) : m_state(other.m_state) { attach(); }
    Sender(Sender&& other) noexcept : m_state(std::move(other.m_state)) {}
    Sender& operator=(Sender other) {
        std::swap(m_state, other.m_state);
        return *this;
    }
    ~Sender() { detach(); }

    // False when the receiver has gone (the item is dropped) or this sender is empty.
    bool send(T item) const {
        if (!m_state) return false;
        std::lock_guard lock(m_state->mutex);
        if (m_state->receiver_gone) return false;
        m_state->items.push_back(std::move(item));
        if (m_state->notify) m_state->notify();
        return true;
    }

private:
    void attach() {
        if (!m_state) return;
        std::lock_guard lock(m_state->mutex);
        ++m_state->senders;
    }
    void detach() {
        if (!m_state) return;
        {
            std::lock_guard lock(m_state->mutex);
            if (--m_state->senders == 0 && m_state->notify) m_state->notify();
        }
        m_state.reset();  // only after the lock is released: this may free the state and its mutex
    }
    std::shared_ptr<ChannelState<T>> m_state;
};

template <typename T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<ChannelState<T>> state) : m_state(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
        if (!m_state) return;
        std::lock_guard lock(m_state->mutex);
        m_state->receiver_gone = true;
        m_state->notify = nullptr;
        m_state->items.clear();
    }

    std::optional<T> try_recv() {
        std::lock_guard lock(m_state->mutex);
        if (m_state->items.empty()) return std::nullopt;
        T item = std::move(m_state->items.front());
        m_state->items.pop_front();
        return item;
    }
    // An item is waiting, or no item can ever come again.
    bool ready() const {
        std::lock_guard lock(m_state->mutex);
        return !m_state->items.empty() || m_state->senders == 0;
    }
    // Every sender has gone and nothing is left to take.
    bool closed() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->items.empty() && m_state->senders == 0;
    }
    // Installs (or, with an empty function, removes) the hook; returns ready() as of the same moment,
    // so that an item sent just before the hook was installed is not waited for in vain.
    bool set_notify(std::function<void()> notify) {
        std::lock_guard lock(m_state->mutex);
        m_state->notify = std::move(notify);
        return !m_state->items.empty() || m_state->senders == 0;
    }

private:
    std::shared_ptr<ChannelState<T>> m_state;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace vandel::net
