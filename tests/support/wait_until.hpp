#pragma once
// Waiting in tests for what they check: `done` is looked at again every `pause` until it holds or `limit` of
// real time has passed. The limit is time, never a count of turns: on a loaded machine each turn takes longer.

#include <chrono>
#include <thread>

namespace vandel::testing {

// True as soon as `done()` holds; false when it still does not after `limit`. `done` may do a step of work
// first (a frame, a poll), as the loop it stands in for would.
template <class Done>
bool wait_until(Done&& done, std::chrono::milliseconds limit,
                std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace vandel::testing
