#include "platform/event_stamps.hpp"

#include <algorithm>

namespace kemu::platform {

SteadyTime EventStamps::at(std::uint32_t stamp_ms, SteadyTime read) {
    // The step from the last stamp, taken modulo 2^32: the server's clock wraps after 49 days.
    const std::uint32_t last = m_stamped ? m_last_stamp : stamp_ms;
    const auto step = std::chrono::milliseconds{static_cast<std::int32_t>(stamp_ms - last)};
    const SteadyTime stamped = m_last + step;
    if (!m_stamped || step.count() < 0 || stamped < read - kStale) {
        m_last = read;
    } else {
        m_last = std::min(stamped, read);
    }
    m_stamped = true;
    m_last_stamp = stamp_ms;
    return m_last;
}

}  // namespace kemu::platform
