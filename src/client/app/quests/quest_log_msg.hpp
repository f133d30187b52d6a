#pragma once
// What the quest log and its quest line window send: a kind, a quest and a mission. The windows build these
// (quest_app.cpp); the quests feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::quests {

struct QuestLogMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "quest_log"};

    enum class Kind : std::uint8_t { ClickQuest, OpenQuest, ToggleTracker, CloseLog, SelectMission, ToggleTrack, BackToLog };
    Kind kind = Kind::CloseLog;
    std::uint16_t quest = 0;
    std::uint64_t mission = 0;
};

}  // namespace vandel::app::quests
