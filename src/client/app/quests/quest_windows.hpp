#pragma once
// The quest log and quest line windows' state: the server's last answers, which window is shown, the
// selections and the quest line request still waiting for its answer. UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/game_state.hpp"

namespace vandel::app::quests {

struct QuestRow {
    std::uint16_t id = 0;
    std::string name;
    bool completed = false;
    bool operator==(const QuestRow&) const = default;
};

// The quest line root is rebuilt when the mission names change.
using QuestLineKey = std::vector<std::string>;

struct QuestWindows {
    std::vector<QuestRow> quests;
    // At most one of the two is shown; they are always written together.
    bool log_open = false;
    bool line_open = false;
    std::optional<std::uint16_t> selected_quest;
    std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>> last_click;
    std::optional<kemu::game::QuestLine> line;
    std::optional<std::size_t> selected_mission;
    std::optional<std::pair<std::uint16_t, kemu::base::SteadyTime>> line_request;
    std::vector<std::string> mission_lines;  // the selected mission's description, wrapped, at most 9 lines
    std::optional<std::vector<QuestRow>> log_key;
    std::optional<QuestLineKey> line_key;

    void show_log() { log_open = true, line_open = false; }
    void show_line() { log_open = false, line_open = true; }
    void close_both() { log_open = false, line_open = false; }
};

// Two clicks on one quest row closer than this open its quest line.
inline constexpr auto quest_double_click = std::chrono::milliseconds(400);
// A quest line request stops waiting after this long (while missions are tracked).
inline constexpr auto quest_line_wait = std::chrono::seconds(5);

}  // namespace vandel::app::quests
