#pragma once
// The UI side of the network thread for tests: spawn_net against the scripted server on loopback,
// with the loop's durations shortened through its configuration, and its events drained as the UI
// thread drains them.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <deque>
#include <mutex>
#include <thread>

#include "client/net/net.hpp"
#include "testserver/test_server.hpp"

namespace vandel::net::test_support {

using namespace std::chrono_literals;
using kemu::protocol::Bytes;
using kemu::testserver::TestServer;

class CountingWaker final : public kemu::platform::Waker {
public:
    void wake() override {
        std::lock_guard lock(m_mutex);
        ++m_wakes;
        m_cv.notify_all();
    }
    // Waits until the wake count passes `seen`; false on time-out.
    bool wait_past(int seen, std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_wakes > seen; });
    }
    int wakes() {
        std::lock_guard lock(m_mutex);
        return m_wakes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_wakes = 0;
};

inline kemu::testserver::Script one_account() {
    kemu::testserver::Script script;
    kemu::testserver::Account account;
    account.number = 4711;
    kemu::testserver::CharacterEntry aldric;
    aldric.name = "Aldric";
    account.characters = {aldric};
    script.accounts.push_back(account);
    return script;
}

inline NetConfig fast_config() {
    NetConfig config = default_config();
    config.login_timeout = 5s;
    config.burst_frame_wait = 20ms;
    config.ping_interval = 1h;  // ping traffic is not what these tests look at
    config.housekeeping = 1h;
    return config;
}

// The UI side: a Net handle and the events it has drained so far.
class Ui {
public:
    explicit Ui(NetConfig config = fast_config(),
                std::shared_ptr<const kemu::dat::Things> things = std::make_shared<kemu::dat::Things>())
        : m_waker(std::make_shared<CountingWaker>()), net(spawn_net(m_waker, std::move(things), std::move(config))) {}
    // The last sender going ends the loop; the thread must be gone before the process exits.
    ~Ui() {
        net.commands = Sender<NetCommand>{};
        EXPECT_TRUE(net.stopped->wait_for(10s));
    }

    // The next event, draining on wakes as the UI thread does; nothing after the time-out.
    std::optional<NetEvent> next(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (!m_pending.empty()) {
                NetEvent e = std::move(m_pending.front());
                m_pending.pop_front();
                return e;
            }
            const int seen = m_waker->wakes();
            for (auto& e : net.drain()) m_pending.push_back(std::move(e));
            if (!m_pending.empty()) continue;
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= 0ms || !m_waker->wait_past(seen, std::chrono::duration_cast<std::chrono::milliseconds>(left)))
                return std::nullopt;
        }
    }

    template <typename T>
    T expect() {
        auto e = next();
        if (!e) {
            ADD_FAILURE() << "no event";
            return T{};
        }
        if (!std::holds_alternative<T>(*e)) {
            ADD_FAILURE() << "event kind " << e->index();
            return T{};
        }
        return std::move(std::get<T>(*e));
    }

    void login(const TestServer& server, std::string password = "qorv") {
        net.send(cmd::Login{4711, {"127.0.0.1", server.port()}, kemu::base::Secret(std::move(password))});
    }
    void enter(const TestServer& server, std::string character = "Aldric") {
        net.send(cmd::EnterWorld{4711, {"127.0.0.1", server.port()}, std::nullopt, std::move(character), kemu::base::Secret("qorv")});
    }
    // Logs in and enters the world, up to the first world update.
    void play(const TestServer& server) {
        login(server);
        expect<ev::CharacterList>();
        enter(server);
        expect<ev::EnteredWorld>();
        expect<ev::World>();
    }

    std::shared_ptr<CountingWaker> m_waker;
    Net net;

private:
    std::deque<NetEvent> m_pending;
};

// Polls `done` until it holds or 10 s (generous on a loaded machine) have passed.
inline bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// What the client sent on its live session, leaving out pings (the first goes as the session starts), once
// `count` messages are there (or what there is after 10 s).
inline std::vector<Bytes> wait_for_live(const TestServer& server, std::size_t count) {
    std::vector<Bytes> sent;
    eventually([&] {
        sent = server.live_messages();
        std::erase_if(sent, [](const Bytes& m) { return !m.empty() && m[0] == 0x40; });
        return sent.size() >= count;
    });
    return sent;
}

}  // namespace vandel::net::test_support
