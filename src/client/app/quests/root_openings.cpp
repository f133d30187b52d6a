// How the quest windows open: the top menu's quest log with the server's list, and a quest's line asked from
// it. UI thread only.

#include "client/app/quests/quests_feature.hpp"
#include "game/chat_records.hpp"

namespace vandel::app::quests {

void QuestsFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto log = [this] {
        if (!open()) toggle_log();
        apply_log({{1, "The Stone House", false}, {2, "Into the Cave", true}});
    };
    roots.push_back({"quest_log", "", false, log});
    roots.push_back({"quest_line", "", false, [this, log] {
                         log();
                         request_quest_line(1);
                         apply_line({1,
                                     {{"The Chest", "Find the chest in the stone house and look inside."},
                                      {"The Ladder", "Climb down the stairs into the cave and find the ladder back up."}}});
                     }});
}

}  // namespace vandel::app::quests
