// Window-system stamps turned into steady time: gaps kept, never after the read, order kept.

#include <gtest/gtest.h>

#include "platform/event_stamps.hpp"

namespace kemu::platform {
namespace {

using std::chrono::milliseconds;

struct Read {
    std::uint32_t stamp;
    milliseconds read;  // since the first read
    milliseconds expected;
};

struct StampCase {
    const char* name;
    std::vector<Read> reads;
};

TEST(EventStamps, EachEventLiesAsFarAfterTheLastAsItsStampSaysButNeverAfterItsRead) {
    const std::vector<StampCase> cases = {
        // Two clicks 150 ms apart, the second read after a 600 ms frame.
        {"late read", {{1000, milliseconds(0), milliseconds(0)}, {1150, milliseconds(600), milliseconds(150)}}},
        // The first input after a long while has only its read to go by; the next cannot lie after its own read.
        {"read together", {{5000, milliseconds(700), milliseconds(700)}, {5700, milliseconds(700), milliseconds(700)}}},
        // The first read came late; a later event read sooner tightens the guess, and order holds.
        {"tightens",
         {{1000, milliseconds(300), milliseconds(300)},
          {1100, milliseconds(310), milliseconds(310)},
          {1120, milliseconds(320), milliseconds(320)}}},
        // The server's clock wraps after 2^32 ms: a step like any other.
        {"wraps", {{0xFFFFFF00u, milliseconds(0), milliseconds(0)}, {0x00000064u, milliseconds(400), milliseconds(356)}}},
        // A stamp from before the last (another server): from its read again.
        {"backwards", {{9000, milliseconds(0), milliseconds(0)}, {100, milliseconds(50), milliseconds(50)}}},
        // Clocks that drifted more than ten seconds apart: from the read again.
        {"stale", {{1000, milliseconds(0), milliseconds(0)}, {1001, milliseconds(20'000), milliseconds(20'000)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventStamps stamps;
        const SteadyTime origin{std::chrono::hours(1)};
        for (const auto& r : c.reads) {
            EXPECT_EQ(stamps.at(r.stamp, origin + r.read) - origin, r.expected);
        }
    }
}

}  // namespace
}  // namespace kemu::platform
