/*
 * Every push runs expire first, so waiting texts take the freed places before the new one is
 * considered and arrival order holds.
 */
#include "client/app/emerging/emerging.hpp"

#include <chrono>

namespace vandel::app::emerging {

using chat_model::routing::overlay_duration_ms;
using chat_model::routing::OverlayMessage;

void EmergingCascade::push(std::string text, chat_model::routing::Placement placement, kemu::base::SteadyTime now) {
    expire(now);
    if (visible.size() >= kVisibleLimit) {
        if (queue.size() >= kQueueLimit) queue.pop_front();
        queue.emplace_back(std::move(text), placement.colour);
        return;
    }
    // Worked out before the text is moved away on the next line.
    const auto duration = overlay_duration_ms(text);
    visible.push_back({std::move(text), now, placement.colour, duration});
}

void EmergingCascade::expire(kemu::base::SteadyTime now) {
    std::erase_if(visible, [&](const OverlayMessage& m) {
        // A start later than now counts as 0 ms; a negative difference would turn huge in the
        // unsigned cast and drop the text at once.
        const auto elapsed = now > m.start ? std::chrono::duration_cast<std::chrono::milliseconds>(now - m.start).count() : 0;
        return static_cast<std::uint64_t>(elapsed) >= m.duration_ms;
    });
    while (visible.size() < kVisibleLimit && !queue.empty()) {
        // Moved into a local pair first, because pop_front destroys the queued one.
        auto [text, color] = std::move(queue.front());
        queue.pop_front();
        const auto duration = overlay_duration_ms(text);
        visible.push_back({std::move(text), now, color, duration});
    }
}

void EmergingCascade::clear() {
    visible.clear();
    queue.clear();
}

}  // namespace vandel::app::emerging
