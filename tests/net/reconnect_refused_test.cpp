// A server that goes away for good: every reconnect meets a refused connection, and the network thread
// keeps trying at its fixed delay, announcing each attempt.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "live_client.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
using Clock = std::chrono::steady_clock;

TEST(ReconnectRefused, EachRefusedAttemptIsAnnouncedAndTriedAgainAfterTheDelay) {
    auto server = std::make_unique<TestServer>(one_account());
    NetConfig config = fast_config();
    config.reconnect_delay = 400ms;
    config.login_timeout = 30s;  // as the client has it: a refusal must not wait for it
    Ui ui(config);
    ui.play(*server);

    server.reset();  // its port now refuses; what the world sent before it went may still be on its way
    std::vector<std::uint32_t> numbers;
    std::vector<Clock::time_point> at;
    while (numbers.size() < 4) {
        auto event = ui.next(3s);
        ASSERT_TRUE(event) << "no attempt after " << numbers.size();
        if (const auto* r = std::get_if<ev::Reconnecting>(&*event)) {
            numbers.push_back(r->attempt);
            at.push_back(Clock::now());
        } else {
            ASSERT_TRUE(std::holds_alternative<ev::Error>(*event) || std::holds_alternative<ev::World>(*event))
                << "event kind " << event->index();
        }
    }
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // The test reads each announcement when it gets to run: on a busy machine one read late shortens the gap to
    // the next by as much, so each gap is held only to half the delay, and the three together, which only the
    // first read's lateness shortens, to the whole delay each.
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d); };
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(ms(at[i] - at[i - 1]), 200ms) << "attempt " << numbers[i];
        EXPECT_LT(ms(at[i] - at[i - 1]), 1500ms) << "attempt " << numbers[i];
    }
    EXPECT_GE(ms(at.back() - at.front()), 3 * 400ms - 100ms);
}

}  // namespace
}  // namespace vandel::net
