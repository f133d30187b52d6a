#pragma once
// The quest log, quest line and quest tracker as a feature of the application: the two windows' state
// (`QuestWindows`) fed by the server's answers, their roots kept in step, their messages and keys, and the
// tracker (`QuestTrackerState`): the tracked missions saved per character, its dock panel, and its texts kept
// fresh with paced quest line requests of its own. The core reaches it through the feature host; ClientApp's
// quest entries forward here; the HUD pass's tracker drawing and the dock use this interface. UI thread only.

#include <cstdint>
#include <vector>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/quests/quest_log_msg.hpp"
#include "client/app/quests/quest_tracker.hpp"
#include "client/app/quests/quest_windows.hpp"

namespace vandel::app::quests {

class QuestsFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The quest windows's messages (quest_log_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The log and a quest line that the world update brings, once its messages stand on screen.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // The tracker's own quest line requests, paced each frame.
    void upkeep(kemu::base::SteadyTime now) override;
    void sync_roots(const SyncPass& pass) override;
    // An open log or line stands over the whole map.
    bool covers_world(float x, float y) override;
    // The log and the line are modal, except to the quest log's own shortcut.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // Leaving the game closes both windows, forgets the request still waiting and shows a tracker the player
    // closed again at the next entry.
    void leave_game() override;
    // The quest log and a quest's line (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // The log or a quest line is open.
    bool open() const { return windows.log_open || windows.line_open; }
    void apply_log(const std::vector<kemu::game::QuestEntry>& entries);
    // The tracker takes the line's texts; an answer the windows did not ask for, for a tracked quest, changes
    // only the tracker.
    void apply_line(const kemu::game::QuestLine& line);
    // Closes an open window, or asks the server for the log.
    void toggle_log();
    void request_quest_line(std::uint16_t quest);
    void apply(const QuestLogMsg& msg);
    // While a window is open it takes every key and the wheel; Escape goes back from the line to the log.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // Each frame, and before every input event (`inert`: the windows let keys pass).
    void sync_quest_roots(bool inert);
    // The tracked missions of the character in play, read once per character.
    void ensure_quest_tracker();
    // The tracker's dock panel is there exactly while missions are tracked; a new one goes to the bottom of the
    // first right column.
    void sync_quest_tracker_dock();
    void toggle_tracker_shown();
    // Each frame in the game world: the tracked quests' lines asked for again at the tracker's pace, never
    // while the quest windows wait for an answer of their own.
    void tick_quest_tracker(kemu::base::SteadyTime now);

    QuestWindows windows;
    QuestTrackerState tracker;
};

}  // namespace vandel::app::quests
