#pragma once
// Where server texts and talk show on the game view: the screen place and colour of a text-message class,
// and the on-screen form of a talk line.

#include <cstdint>
#include <optional>
#include <string>

#include "client/chat/screen_messages.hpp"
#include "game/chat_records.hpp"
#include "graphics/color.hpp"

namespace vandel::chat::routing {

struct Placement {
    chat::ScreenZone zone = chat::ScreenZone::ConsoleOnly;
    kemu::graphics::Color colour;
};

// Classes without a screen place get the console-only zone.
Placement classify_message(std::uint8_t message_class);

struct OnScreen {
    chat::ScreenZone zone = chat::ScreenZone::ConsoleOnly;
    kemu::graphics::Color colour;
    std::string text;
};

// Private talk (modes 4 and 11) while `private_on_screen`, and mode 9; nothing for the rest.
std::optional<OnScreen> talk_screen_message(const kemu::game::TalkLine& line, bool private_on_screen);

}  // namespace vandel::chat::routing
