#pragma once
// The top menu: the bar across the top of the game screen with one toggle button per panel or window, the
// overflow menu of the entries that do not fit, and the FPS and ping labels (drawn on the map view instead
// while the bar is hidden). This header holds what needs no UI tree: the entry table, how many entries fit
// and the label texts; the icon pictures are chrome's (chrome/topmenu_icons). UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/hud_frame/topmenu_key.hpp"
#include "client/app/toggle_id.hpp"
#include "graphics/color.hpp"
#include "ui/strings.hpp"

namespace vandel::app::hud_frame {

struct Entry {
    std::string_view id;
    kemu::ui::strings::Str label;
    std::optional<std::string_view> hint;
    ToggleId toggle;
    std::uint8_t icon;
};

// The entries in bar order; the full map's toggle has only its key shortcut. A hint names the key of the
// shortcut that works the same toggle; the quest log has none (Ctrl+Q logs out).
inline constexpr std::array<Entry, 15> entries{{
    {"skills", 131, std::nullopt, ToggleId::Skills, 0},
    {"battle", 132, "Ctrl+B", ToggleId::Battle, 1},
    {"party", 133, std::nullopt, ToggleId::Party, 2},
    {"vip", 134, "Ctrl+P", ToggleId::Vip, 3},
    {"equipment", 136, std::nullopt, ToggleId::Equipment, 8},
    {"loot", 135, std::nullopt, ToggleId::Loot, 9},
    {"vitals", 137, std::nullopt, ToggleId::Vitals, 10},
    {"map_view", 138, "Ctrl+M", ToggleId::MapView, 11},
    {"bestiary_tracker", 139, std::nullopt, ToggleId::BestiaryTracker, 12},
    {"action_bars", 140, std::nullopt, ToggleId::ActionBars, 13},
    {"chat", 141, std::nullopt, ToggleId::Chat, 14},
    {"magical_archive", 142, std::nullopt, ToggleId::MagicalArchive, 4},
    {"quest_log", 143, std::nullopt, ToggleId::QuestLog, 5},
    {"market", 144, std::nullopt, ToggleId::Market, 6},
    {"cyclopedia", 145, std::nullopt, ToggleId::Cyclopedia, 7},
}};

// How many entries the bar shows in a window `window_width` wide (none yet: 1280), keeping room for the labels
// whose widths are given (measured at size 10; none without a UI tree). All 15 need 412 px, the more button
// included for fewer: 14 from 388 px, one fewer per 24 px less, none below 76 px.
std::uint8_t entry_count(std::optional<float> window_width, bool show_fps, bool show_ping,
                         std::optional<std::pair<float, float>> label_widths);

kemu::ui::strings::Text fps_text(std::uint32_t fps);
// The round-trip time when known, "Ping ??" otherwise.
kemu::ui::strings::Text ping_text(std::optional<std::uint16_t> ms);
// Red from 500 ms on, the dim label tone otherwise (and while unknown).
kemu::graphics::Color ping_colour(std::optional<std::uint16_t> ms);
kemu::graphics::Color label_colour();

// A label the HUD pass draws on the map view while the bar is hidden.
struct StatLabel {
    std::string text;
    float x = 0, y = 0;
    kemu::graphics::Color colour;
    float size = 9;
    bool operator==(const StatLabel&) const = default;
};
// The FPS label, then the ping label when a ping is given (its known value, if any), 50 px apart from x.
std::vector<StatLabel> stat_labels(bool show_fps, std::uint32_t fps,
                                   std::optional<std::optional<std::uint16_t>> ping, float x, float y);

}  // namespace vandel::app::hud_frame
