/*
 * Starts the detached network thread and carries data between it and the UI thread. spawn_net
 * joins the two by a command channel, an event channel, a shared wake flag and an end signal. The
 * thread builds its io_context, runs net_loop on it until no work is left, then signals its end;
 * when the build fails it reports one error instead. The sink sets the wake flag after queuing an
 * event and drain clears it before reading, and both orders matter.
 */
#include "client/net/net.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <mutex>
#include <string>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <spdlog/spdlog.h>

#include "client/net/loop.hpp"
#include "client/net/runtime.hpp"

namespace vandel::net {

std::vector<NetEvent> Net::drain() {
    // Cleared after the loop instead, the flag could still be true for an event queued just after
    // the last try_recv: its sender would skip the wake and the event would sit until another one
    // came.
    wake_pending->exchange(false, std::memory_order_seq_cst);
    std::vector<NetEvent> out;
    while (auto event = events.try_recv()) {
        // Cancelled itself is still handed to the UI. With stale, Cancelled, stale queued, the
        // first is dropped and the third is kept, since the flag is down by then.
        if (std::holds_alternative<ev::Cancelled>(*event)) stale_results = false;
        else if (stale_results && is_stale_after_cancel(*event)) continue;
        out.push_back(std::move(*event));
    }
    return out;
}

std::function<void(NetEvent)> make_event_sink(Sender<NetEvent> events, std::shared_ptr<std::atomic<bool>> wake_pending,
                                              std::shared_ptr<kemu::platform::Waker> waker) {
    return [events = std::move(events), wake_pending = std::move(wake_pending),
            waker = std::move(waker)](NetEvent event) {
        // A UI that has dropped its receiver loses the event; the loop carries on.
        events.send(std::move(event));
        if (!wake_pending->exchange(true, std::memory_order_seq_cst) && waker) waker->wake();
    };
}

bool Net::send(NetCommand command) const { return commands.send(std::move(command)); }

namespace {

std::mutex g_builder_mutex;
// Guarded by g_builder_mutex. While empty, build_runtime makes a plain io_context.
RuntimeBuilder g_builder;

// The thread's single-threaded runtime, or why the operating system refused it (its descriptors).
std::expected<std::unique_ptr<asio::io_context>, std::string> build_runtime(const RuntimeBuilder& builder) {
    try {
        if (builder) return builder();
        return std::make_unique<asio::io_context>(1);
    } catch (const std::exception& e) {
        spdlog::error("build net runtime e={}", e.what());
        return std::unexpected(std::string(e.what()));
    }
}

}  // namespace

void set_runtime_builder(RuntimeBuilder builder) {
    std::lock_guard lock(g_builder_mutex);
    g_builder = std::move(builder);
}

Net spawn_net(std::shared_ptr<kemu::platform::Waker> waker, std::shared_ptr<const kemu::dat::Things> things,
              NetConfig config) {
    auto [command_tx, command_rx] = make_channel<NetCommand>();
    auto [event_tx, event_rx] = make_channel<NetEvent>();
    auto wake_pending = std::make_shared<std::atomic<bool>>(false);
    auto sink = make_event_sink(std::move(event_tx), wake_pending, std::move(waker));
    auto stopped = std::make_shared<ThreadEnd>();
    RuntimeBuilder builder;
    {
        std::lock_guard lock(g_builder_mutex);
        // Copied under the lock, so the new thread calls its own copy without locking and a later
        // set_runtime_builder affects only later spawns.
        builder = g_builder;
    }
    try {
        std::thread thread([sink = std::move(sink), commands = std::move(command_rx), things = std::move(things),
                            config = std::move(config), stopped, builder = std::move(builder)]() mutable {
            pthread_setname_np(pthread_self(), "kemu-net");
            if (auto io = build_runtime(builder)) {
                // co_spawn only queues the coroutine; run() below executes it on this thread.
                asio::co_spawn(**io,
                               net_loop(std::move(sink), std::move(commands), std::move(things), std::move(config)),
                               asio::detached);
                (*io)->run();
            } else {
                // The UI runs on without a network: the failure is its last event, and commands find the
                // channel closed.
                { const auto closed = std::move(commands); }
                // Sent after the command receiver is destroyed, so a UI reading this error already
                // finds the channel closed.
                sink(ev::Error{kemu::protocol::ProtocolError::io("build net runtime: " + io.error())});
            }
            stopped->signal();
        });
        thread.detach();
    } catch (const std::system_error&) {
        std::fputs("spawn net thread\n", stderr);
        std::abort();
    }
    return Net{std::move(command_tx), std::move(event_rx), std::move(wake_pending), false, std::move(stopped)};
}

}  // namespace vandel::net
