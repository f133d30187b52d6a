#pragma once
// The on-screen layout that follows the character: which HUD panels are shown, where the movable windows
// stand, the chat console's height, the action-bar rows, the container panel count, the top bar and the
// health and mana circles. Each character keeps it in its record `interface`; settings.cfg keeps the
// client-wide copy used outside the game world and by characters without a record.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/settings/settings.hpp"

namespace vandel::settings {

struct Interface {
    std::map<std::string, WindowPosition> window_positions;
    // The chat console's height in pixels; exists only in the record.
    float chat_h = 140.0f;
    std::uint8_t container_panel = 8;
    std::uint8_t action_bars_bottom = 1;
    std::uint8_t action_bars_left = 0;
    std::uint8_t action_bars_right = 0;
    std::uint8_t health_mana_circle_opacity = 100;
    std::uint8_t health_mana_circle_reach = 60;
    std::uint8_t health_mana_circle_size = 10;
    std::uint8_t health_circle_color = 0;
    std::uint8_t mana_circle_color = 7;
    PanelVisibility panels;
    bool topbar = false;
    bool action_bars_locked = false;
    bool health_mana_circles = false;

    // The interface fields of `settings`, with the given chat height.
    static Interface from_settings(const Settings& settings, float chat_h);

    // Puts the layout into `settings`; the window positions are replaced, `chat_h` has no place there.
    void apply_to(Settings& settings) const;

    bool operator==(const Interface&) const = default;
};

// The twelve scalar interface keys, every key beginning with "window." and the twelve panel keys.
bool is_interface_key(std::string_view key);

// The interface lines of encode_settings, in its order, then "chat_h=...".
std::string encode_interface(const Interface& interface);

// The record read over `base`: what the text does not mention keeps its base value. Never fails; a
// chat height is taken only when finite, and limited to 90..4096. `lines`, when given, counts the lines
// taken and those skipped: a key outside the record (chat_h and is_interface_key), a value that does not
// read, a panel flag other than "0" or "1"; and as missing every scalar key, panel flag and the chat height
// the text lacks.
Interface decode_interface(std::string_view text, const Interface& base, kemu::base::Decoded* lines = nullptr);

}  // namespace vandel::settings
