/*
 * Drives both ends of the UI's network handle on one thread, with no server and no network loop.
 * Events go in through the sink, which queues them and wakes the UI, and come out through drain,
 * which also filters out what a cancelled login left behind. The sink and the handle share one
 * flag that limits a burst to a single wake, so they must be built around the same one.
 */
#include "client/net/net.hpp"

#include <gtest/gtest.h>

namespace vandel::net {
namespace {

class CountingWaker final : public kemu::platform::Waker {
public:
    void wake() override { ++wakes; }
    std::atomic<int> wakes{0};
};

struct Handle {
    std::shared_ptr<CountingWaker> waker = std::make_shared<CountingWaker>();
    Net net;
    std::function<void(NetEvent)> sink;

    // The command receiver dies with this constructor, so the fixture serves only the event
    // direction.
    Handle() {
        auto [command_tx, command_rx] = make_channel<NetCommand>();
        auto [event_tx, event_rx] = make_channel<NetEvent>();
        auto flag = std::make_shared<std::atomic<bool>>(false);
        sink = make_event_sink(std::move(event_tx), flag, waker);
        net = Net{std::move(command_tx), std::move(event_rx), flag, false, {}};
    }
};

TEST(NetHandle, ABurstOfEventsCostsOneWakeUntilTheUiDrains) {
    Handle h;
    h.sink(ev::Connected{});
    h.sink(ev::Ping{5});
    h.sink(ev::Disconnected{});
    EXPECT_EQ(h.waker->wakes, 1);
    EXPECT_EQ(h.net.drain().size(), 3u);
    h.sink(ev::Ping{6});
    // Draining re-armed the wake, so the next event costs a second one.
    EXPECT_EQ(h.waker->wakes, 2);
    EXPECT_EQ(h.net.drain().size(), 1u);
    EXPECT_TRUE(h.net.drain().empty());
}

TEST(NetHandle, EventsOfACancelledLoginAreDroppedUntilCancelledArrives) {
    Handle h;
    h.net.stale_results = true;
    h.sink(ev::CharacterList{});
    h.sink(ev::LoginFailed{"late"});
    h.sink(ev::EnteredWorld{1, false, false});
    h.sink(ev::World{std::make_unique<kemu::game::GameState>()});
    h.sink(ev::ParseError{"x"});
    h.sink(ev::WaitingList{"wait", 3});
    // Not results of a login: kept.
    h.sink(ev::Ping{7});
    h.sink(ev::Error{kemu::protocol::ProtocolError::connection_closed()});
    h.sink(ev::SessionEnded{"bye"});
    h.sink(ev::Cancelled{});
    h.sink(ev::CharacterList{});  // after Cancelled: a new login's answer
    const auto events = h.net.drain();
    std::vector<std::size_t> kinds;
    for (const auto& e : events) kinds.push_back(e.index());
    // These are positions in the event variant: Ping, Error, SessionEnded, Cancelled,
    // CharacterList. Reordering its alternatives changes them.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{9, 3, 12, 15, 4}));
    EXPECT_FALSE(h.net.stale_results);
}

TEST(NetHandle, EventsToAGoneUiAreDroppedAndCommandsToAGoneThreadFail) {
    auto [command_tx, command_rx] = make_channel<NetCommand>();
    auto [event_tx, event_rx] = make_channel<NetEvent>();
    { auto gone = std::move(event_rx); }
    auto sink = make_event_sink(std::move(event_tx), std::make_shared<std::atomic<bool>>(false), nullptr);
    sink(ev::Connected{});  // no crash, no receiver
    { auto gone = std::move(command_rx); }
    // A send reports the missing receiver through its result.
    EXPECT_FALSE(command_tx.send(cmd::Stop{}));
}

}  // namespace
}  // namespace vandel::net
