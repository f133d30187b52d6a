#pragma once
// The UI thread's handle of the network thread, and the start of that thread.

#include <atomic>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <vector>

#include "client/net/channel.hpp"
#include "client/net/command.hpp"
#include "client/net/config.hpp"
#include "client/net/event.hpp"
#include "dat/things.hpp"
#include "platform/waker.hpp"

namespace vandel::net {

// Signalled as the network thread's last act.
class ThreadEnd {
public:
    void signal() {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_cv.notify_all();
    }
    bool wait_for(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_ended; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_ended = false;
};

struct Net {
    Sender<NetCommand> commands;
    Receiver<NetEvent> events;
    std::shared_ptr<std::atomic<bool>> wake_pending;
    // Set when the player cancels a login still in progress; the Cancelled event clears it.
    bool stale_results = false;
    // Ready once the network thread has ended (after every command sender went). The client never
    // waits for it; a test does before its process exits.
    std::shared_ptr<ThreadEnd> stopped;

    // False when the network thread has gone (the command is dropped). Out of line, so that the command
    // queue's code is compiled once rather than in every file that sends.
    bool send(NetCommand command) const;
    // UI thread, on each wake: clears the wake flag first, then takes every queued event, leaving out
    // the results a cancelled login may still deliver (is_stale_after_cancel) until Cancelled arrives.
    std::vector<NetEvent> drain();
};

// Sends the event, then wakes the UI only on the flag's false-to-true change, so a burst of events
// costs one wake-up.
std::function<void(NetEvent)> make_event_sink(Sender<NetEvent> events, std::shared_ptr<std::atomic<bool>> wake_pending,
                            std::shared_ptr<kemu::platform::Waker> waker);

// Starts the detached thread "kemu-net" running the network loop; stops the program with
// "spawn net thread" when the thread cannot start.
Net spawn_net(std::shared_ptr<kemu::platform::Waker> waker, std::shared_ptr<const kemu::dat::Things> things,
              NetConfig config = default_config());

}  // namespace vandel::net
