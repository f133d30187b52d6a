#pragma once
// The say lines that a hotkey sends after the player's delay. They wait here, in the order they are due,
// and the frame loop takes those whose time has come: no thread per key press, and a bounded number
// waiting so a held key can never pile up work.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "base/clock.hpp"

namespace vandel::hotkey_model {

class DelayedSays {
public:
    // Held keys repeat no faster than every 100 ms and delays are at most 65.5 s, so this many waiting
    // lines are reached only by a flood; past it a new line is refused.
    static constexpr std::size_t kCapacity = 32;

    // False when the queue is full and the line was dropped.
    bool push(kemu::base::SteadyTime due, std::string text);
    // Moves the lines due at `now` into `out`, oldest first; returns how many.
    std::size_t take_due(kemu::base::SteadyTime now, std::vector<std::string>& out);
    std::size_t waiting() const { return m_lines.size(); }
    void clear() { m_lines.clear(); }

private:
    struct Line {
        kemu::base::SteadyTime due;
        std::string text;
    };
    std::deque<Line> m_lines;  // sorted by `due`; equal times keep their order
};

}  // namespace vandel::hotkey_model
