/*
 * Holds at most one timed message per screen zone and works out how long each stays. show replaces
 * the zone's slot, showing tells whether a message is still due, and expire_screen_messages
 * empties the slots whose time is up.
 */
#include "client/chat_model/screen_messages.hpp"
#include "client/chat_model/screen_expiry.hpp"

#include <algorithm>
#include <chrono>

#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat_model {

bool ScreenMessage::showing(kemu::base::SteadyTime now) const {
    return now >= shown && now - shown < std::chrono::milliseconds(duration_ms);
}

void ScreenMessages::show(ScreenZone zone, ScreenMessage message) {
    // Slot 4 therefore stays empty; it exists so that the zone number can serve directly as the
    // array index.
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

void expire_screen_messages(ScreenMessages& messages, kemu::base::SteadyTime now) {
    for (std::uint8_t zone = 0; zone <= static_cast<std::uint8_t>(ScreenZone::Zone6); ++zone) {
        const auto& slot = messages.at(static_cast<ScreenZone>(zone));
        // A message stamped later than now is kept. With a duration of 3000 ms it is still kept at
        // 2999 ms and cleared at 3000.
        if (slot && now >= slot->shown && now - slot->shown >= std::chrono::milliseconds(slot->duration_ms)) {
            messages.clear(static_cast<ScreenZone>(zone));
        }
    }
}

kemu::graphics::Color status_colour(StatusTone tone) {
    return tone == StatusTone::Refusal ? kemu::graphics::Color::from_srgb8(255, 96, 96, 1.0f)
                                       : kemu::graphics::Color::from_srgb8(255, 255, 255, 1.0f);
}

std::uint32_t status_line_duration_ms(std::size_t characters) {
    const std::size_t ms = std::min<std::size_t>(characters, 100'000'000) * 50;
    // 60 characters give exactly the 3000 ms minimum, 61 give 3050.
    return static_cast<std::uint32_t>(std::max<std::size_t>(ms, 3000));
}

std::uint32_t message_duration_ms(std::string_view text) {
    return status_line_duration_ms(kemu::ui::widgets::field::cursor::char_count(text));
}

}  // namespace vandel::chat_model
