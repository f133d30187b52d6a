#pragma once
// Where server texts and talk go: the screen place and colour of a text-message class, the on-screen form
// of a talk line, the console colours and texts of talk, how long an overlay text stays, and the reading
// of loot lines for tracked drops. ChatPanel::absorb (absorb.cpp) sorts one world update with them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "client/chat_model/screen_messages.hpp"
#include "game/chat_records.hpp"
#include "graphics/color.hpp"

namespace vandel::chat_model::routing {

// An 8-bit sRGB colour, opaque.
kemu::graphics::Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// What the settings and the cyclopedia tell the console before each world update.
struct ConsoleOptions {
    std::vector<std::string> tracked_drops;  // the items tracked in the cyclopedia
    bool info_messages = true;
    bool event_messages = true;
    bool status_messages = true;
    bool show_levels = true;
};

struct Placement {
    chat_model::ScreenZone zone = chat_model::ScreenZone::ConsoleOnly;
    kemu::graphics::Color colour;
};

// Classes without a screen place get the console-only zone.
Placement classify_message(std::uint8_t message_class);

struct OnScreen {
    chat_model::ScreenZone zone = chat_model::ScreenZone::ConsoleOnly;
    kemu::graphics::Color colour;
    std::string text;
};

// Private talk (modes 4 and 11) while `private_on_screen`, and mode 9; nothing for the rest.
std::optional<OnScreen> talk_screen_message(const kemu::game::TalkLine& line, bool private_on_screen);

kemu::graphics::Color talk_color(std::uint8_t mode);
// "speaker [level]: text", "speaker: text", or the text alone without a speaker.
std::string format_talk_with_level(std::string_view speaker, std::uint16_t level, std::string_view text,
                                   bool show_levels);

// Line breaks ("\r\n", lone '\r' or '\n') each become one space.
std::string one_line(std::string_view text);

// An item name without its count or leading article ("3 paws" -> "paws", "a paw" -> "paw").
std::string_view bare_item_name(std::string_view s);
// The tracked names (as spelled there) that a "Loot of ...: ..." text lists, singular or plural.
std::vector<std::string> tracked_drops_in(std::string_view text, const std::vector<std::string>& tracked);

// How long an overlay text stays: 50 ms a character, at least 3 s.
std::uint64_t overlay_duration_ms(std::string_view text);

struct OverlayMessage {
    std::string text;
    kemu::base::SteadyTime start{};
    kemu::graphics::Color color;
    std::uint64_t duration_ms = 0;
};

}  // namespace vandel::chat_model::routing
