// How the HUD frame's roots open: the HUD's area and the top menu with the character in the world, the quest
// tracker once a mission is tracked from its quest line, and the bestiary tracker from the top menu. UI thread
// only.

#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/app/quests/quest_log_msg.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "game/chat_records.hpp"

namespace vandel::app::hud_frame {

void HudFrameFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"hud", "", false, [] {}});
    roots.push_back({"hud/topmenu", "", false, [] {}});
    roots.push_back({"hud/quest_tracker", "", false, [this] {
                         auto& quests = core.feature<quests::QuestsFeature>();
                         quests.request_quest_line(1);
                         quests.apply_line({1,
                                            {{"The Chest", "Find the chest in the stone house and look inside."},
                                             {"The Ladder", "Climb down the stairs into the cave and find the ladder back up."}}});
                         const auto send = [this](quests::QuestLogMsg::Kind kind, std::uint64_t mission) {
                             quests::QuestLogMsg msg;
                             msg.kind = kind;
                             msg.quest = 1;
                             msg.mission = mission;
                             core.features.apply(ui_bridge::UiMsg{msg});
                         };
                         send(quests::QuestLogMsg::Kind::SelectMission, 0);
                         send(quests::QuestLogMsg::Kind::ToggleTrack, 0);
                         send(quests::QuestLogMsg::Kind::SelectMission, 1);
                         send(quests::QuestLogMsg::Kind::ToggleTrack, 1);
                     }});
    roots.push_back({"hud/bestiary_tracker", "", false,
                     [this] {
                         if (!core.live_panels.bestiary_tracker) core.features.apply(ui_bridge::UiMsg{TopMenuToggle{ToggleId::BestiaryTracker}});
                     }});
}

}  // namespace vandel::app::hud_frame
