#pragma once
// ClientApp's names for the entries of the quest log, the quest line and the quest tracker. The record inherits them;
// each forwards to the feature (quests_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <vector>

#include "base/clock.hpp"

namespace kemu::game {
struct QuestEntry;
struct QuestLine;
}

namespace vandel::app::quests {

class QuestsFeature;

class QuestsEntries {
public:
    void apply_quest_log(const std::vector<kemu::game::QuestEntry>& entries);
    void apply_quest_line(const kemu::game::QuestLine& line);
    void toggle_quest_log();
    void request_quest_line(std::uint16_t quest);
    void sync_quest_roots(bool inert);
    void ensure_quest_tracker();
    void sync_quest_tracker_dock();
    void toggle_quest_tracker_shown();
    // The tracker's own quest line requests, paced per quest; run by the frame driver.
    void pace_quest_tracker(kemu::base::SteadyTime now);

    // Set once when the features are declared.
    QuestsFeature* quests = nullptr;
};

}  // namespace vandel::app::quests
