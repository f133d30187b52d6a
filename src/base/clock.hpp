#pragma once
// An injectable clock: production code asks a Clock, tests hand in a ManualClock.

#include <atomic>
#include <chrono>

namespace kemu::base {

using SteadyTime = std::chrono::steady_clock::time_point;
using SystemTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual SteadyTime now() const = 0;
    virtual SystemTime wall_now() const = 0;
};

class SystemClock final : public Clock {
public:
    SteadyTime now() const override { return std::chrono::steady_clock::now(); }
    SystemTime wall_now() const override { return std::chrono::system_clock::now(); }
    // The process-wide instance, for callers that were handed no clock.
    static const SystemClock& instance() {
        static const SystemClock clock;
        return clock;
    }
};

// A clock that moves only when told to; safe to advance from another thread.
class ManualClock final : public Clock {
public:
    SteadyTime now() const override { return SteadyTime{std::chrono::nanoseconds{m_steady.load()}}; }
    SystemTime wall_now() const override {
        return SystemTime{std::chrono::duration_cast<SystemTime::duration>(std::chrono::nanoseconds{m_wall.load()})};
    }
    void advance(std::chrono::nanoseconds d) {
        m_steady += d.count();
        m_wall += d.count();
    }

private:
    std::atomic<long long> m_steady{1'000'000'000};
    std::atomic<long long> m_wall{1'700'000'000'000'000'000};
};

}  // namespace kemu::base
