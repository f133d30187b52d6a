#pragma once
// The two trackers of the dock, the quest tracker and the bestiary tracker: their roots, each a frame in the
// tracker style around its rows. Their rows come from the quest log and the cyclopedia; until those exist
// the trackers show their frame and an empty body. UI thread only.

#include "client/app/hud_frame/tracker_keys.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {
// The frame titled "Quest Tracker", with the missions' rows as its body.
kemu::ui::tree::Element quest_tracker_root(const QuestTrackerKey& key);
// The frame titled "Bestiary Tracker", with one 36 px row per creature keyed "rows/{i}" inside "rows".
kemu::ui::tree::Element bestiary_tracker_root(const BestiaryTrackerKey& key);
}  // namespace vandel::app::hud_frame
