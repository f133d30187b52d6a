/*
 * Decides where a server text or a talk line appears on the game view and in which colour. Both
 * functions depend on their arguments alone and store nothing: a message class always gets a
 * placement, while a talk line gets one only for the few modes shown on screen.
 */
#include "client/chat/routing.hpp"

#include <fmt/format.h>

namespace vandel::chat::routing {

using chat::ScreenZone;
using kemu::graphics::Color;

namespace {

Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::from_srgb8(r, g, b, 1.0f); }

}  // namespace

Placement classify_message(std::uint8_t message_class) {
    switch (message_class) {
        case 1: return {ScreenZone::ConsoleOnly, srgb(255, 255, 0)};
        case 4:
        case 24: return {ScreenZone::ConsoleOnly, srgb(95, 180, 255)};
        case 17: return {ScreenZone::ConsoleOnly, srgb(254, 101, 0)};
        case 18: return {ScreenZone::Zone2, srgb(208, 48, 48)};
        case 19: return {ScreenZone::Zone1, srgb(255, 255, 255)};
        case 20:
        case 21:
        case 23: return {ScreenZone::StatusLine, srgb(255, 255, 255)};
        case 22:
        case 26: return {ScreenZone::Zone0, srgb(0, 235, 0)};
        case 25: return {ScreenZone::ConsoleOnly, srgb(208, 48, 48)};
        // Unlisted classes stay in the console in light grey.
        default: return {ScreenZone::ConsoleOnly, srgb(240, 240, 240)};
    }
}

std::optional<OnScreen> talk_screen_message(const kemu::game::TalkLine& line, bool private_on_screen) {
    // With `private_on_screen` off, modes 4 and 11 fall through to the final nullopt.
    if ((line.speak_type == 4 || line.speak_type == 11) && private_on_screen) {
        return OnScreen{ScreenZone::Zone6, srgb(95, 247, 247), fmt::format("{}:\n{}", line.speaker, line.text)};
    }
    if (line.speak_type == 9) {
        return OnScreen{ScreenZone::Zone5, srgb(245, 94, 94),
                        line.speaker.empty() ? line.text : fmt::format("{}: {}", line.speaker, line.text)};
    }
    return std::nullopt;
}

}  // namespace vandel::chat::routing
