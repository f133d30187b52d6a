#pragma once
// What the two dock trackers are built from: the quest tracker's laid-out missions and the bestiary tracker's
// creature rows, each with the memo key its root is rebuilt from.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::app::hud_frame {

// One tracked mission laid out for the tracker's width: its name and its wrapped description lines.
struct TrackedMission {
    std::string name;
    std::vector<std::string> lines;
    bool operator==(const TrackedMission&) const = default;
};

struct QuestTrackerKey {
    std::vector<TrackedMission> missions;
    kemu::graphics::Rect frame;
    bool collapsed = false;
    float scroll = 0;
    bool operator==(const QuestTrackerKey&) const = default;
};


// One tracked creature: its name as the list writes it, its outfit, and how far its kills have come.
struct TrackerRow {
    std::string name;
    std::array<std::uint8_t, 4> colours{};  // head, body, legs, feet
    std::uint32_t kills = 0;
    std::uint32_t next = 0;  // the next threshold above the kills, or the third when all are reached
    float progress = 0;      // towards `next`, 0 to 1
    std::uint16_t id = 0;
    std::uint16_t look = 0;
    bool done = false;       // the third threshold is reached
    bool operator==(const TrackerRow&) const = default;
};

struct BestiaryTrackerKey {
    std::vector<TrackerRow> rows;
    kemu::graphics::Rect frame;
    bool collapsed = false;
    float scroll = 0;
    bool operator==(const BestiaryTrackerKey&) const = default;
};

// Row height of the bestiary tracker.
inline constexpr float row_height = 36.0f;

}  // namespace vandel::app::hud_frame
