/*
 * Holds at most one timed message per screen zone, a new one replacing the old at once. Nothing is
 * removed when its time runs out, so readers must check `showing` as well as whether the slot is
 * filled.
 */
#include "client/app/screen_messages.hpp"

#include <algorithm>
#include <chrono>

#include "client/app/client_app.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app {

bool ScreenMessage::showing(kemu::base::SteadyTime now) const {
    // The end is exclusive: a message lasting 3000 ms no longer shows at exactly 3000 ms.
    return now >= shown && now - shown < std::chrono::milliseconds(duration_ms);
}

void ScreenMessages::show(ScreenZone zone, ScreenMessage message) {
    // ConsoleOnly takes no slot, so such a message is dropped here.
    if (zone == ScreenZone::ConsoleOnly) return;
    slots_.at(static_cast<std::size_t>(zone)) = std::move(message);
}

const std::optional<ScreenMessage>& ScreenMessages::at(ScreenZone zone) const {
    return slots_.at(static_cast<std::size_t>(zone));
}

void ScreenMessages::clear(ScreenZone zone) { slots_.at(static_cast<std::size_t>(zone)).reset(); }

void ScreenMessages::clear_all() {
    for (auto& slot : slots_) slot.reset();
}

std::uint32_t status_line_duration_ms(std::size_t characters) {
    const std::size_t ms = std::min<std::size_t>(characters, 100'000'000) * 50;
    // Each character adds 50 ms above a floor of 3000: 20 characters give 3000 ms, 100 give 5000.
    return static_cast<std::uint32_t>(std::max<std::size_t>(ms, 3000));
}

}  // namespace vandel::app

namespace vandel {

void ClientApp::show_walk_failure(std::string_view text) {
    screen_messages.show(app::ScreenZone::StatusLine,
                         {.text = std::string(text),
                          .colour = kemu::graphics::Color::from_srgb8(255, 255, 255, 1.0f),
                          .shown = clock.now(),
                          .duration_ms = app::status_line_duration_ms(kemu::ui::widgets::field::cursor::char_count(text))});
}

}  // namespace vandel
