#pragma once
// When input really happened. A window system stamps each event with its own millisecond clock as the device
// reports it; the loop reads events only between frames, so a click read after a slow frame would otherwise
// count as made when it was read, and two clicks 150 ms apart across a 400 ms frame would be no double click.
// Interface thread.

#include <chrono>
#include <cstdint>

#include "base/clock.hpp"

namespace kemu::platform {

using base::SteadyTime;

// Turns the window system's 32-bit millisecond stamps into steady time. An event is read no sooner than it
// happened, so each event lies as far after the one before as their stamps say, but never after it was read:
// the offset between the two clocks is the smallest "read minus stamp" seen so far. The first stamp, one older
// than the last (another server) or one that would lie more than `kStale` before it was read (the clocks
// drifted apart) starts again from the time it was read.
class EventStamps {
public:
    static constexpr std::chrono::seconds kStale{10};

    // The steady time of an event stamped `stamp_ms` and read at `read` (reads in order): never after `read`,
    // never before the event read before it.
    SteadyTime at(std::uint32_t stamp_ms, SteadyTime read);

private:
    // Two plain fields rather than an optional: g++ 12 at -O3 takes the optional's value as maybe uninitialized.
    bool m_stamped = false;
    std::uint32_t m_last_stamp = 0;
    SteadyTime m_last{};
};

}  // namespace kemu::platform
