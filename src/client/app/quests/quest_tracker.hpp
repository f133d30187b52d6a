#pragma once
// The quest tracker's state: the missions the character tracks (saved as one "quest.mission" line each),
// their texts as the last quest line answers gave them, and the pacing of the tracker's own quest line
// requests. UI thread.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::quests {

// (quest id, 1-based mission position)
using MissionId = std::pair<std::uint16_t, std::uint16_t>;

struct MissionText {
    std::string title;
    std::string description;
    bool operator==(const MissionText&) const = default;
};

struct QuestTrackerState {
    std::optional<persist::CharacterKey> identity;
    std::set<MissionId> tracked;
    std::map<MissionId, MissionText> details;
    std::unordered_map<std::uint16_t, kemu::base::SteadyTime> in_flight;
    std::unordered_map<std::uint16_t, kemu::base::SteadyTime> next_allowed;
    std::uint32_t jitter_seed = 0;
    bool hidden = false;

    // Tracks the mission with its texts, or untracks it when tracked; true when it is tracked now.
    bool toggle(MissionId mission, MissionText texts);
    // The quests to ask for now, ascending, each then marked in flight and held back 1.0 to 1.5 s.
    std::vector<std::uint16_t> due_requests(kemu::base::SteadyTime now);
    // A quest line answer: the texts of its tracked missions; the quest leaves the in-flight set unless
    // the quest windows' own request names it.
    void absorb(std::uint16_t quest, const std::vector<std::pair<std::string, std::string>>& missions,
                bool windows_asked);
    bool tracks_quest(std::uint16_t quest) const;
    // The tracked missions whose names have come, ascending; a mission without a description is shown by its name.
    std::vector<MissionText> rows() const;
};

std::string encode_tracked_quests(const std::set<MissionId>& tracked);
// One "quest.mission" pair a line; a line that is not one is skipped, and counted in `lines` when given.
std::set<MissionId> decode_tracked_quests(std::string_view text, kemu::base::Decoded* lines = nullptr);

// Row tops and the content height of wrapped missions (line counts given).
// The pitch of a mission's title and of its description's lines: 13 and 11 px at 100 %, growing with the text.
struct TrackerPitch {
    float title = 13, line = 11;
};
TrackerPitch tracker_pitch();
std::pair<std::vector<float>, float> quest_tracker_layout(const std::vector<std::size_t>& line_counts);

// An unanswered tracker request stops counting after this long.
inline constexpr auto request_wait = std::chrono::seconds(5);

}  // namespace vandel::app::quests
