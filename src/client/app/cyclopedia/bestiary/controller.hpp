#pragma once
// The bestiary tab's controller: paging and scrolling, the tab's key with the creature page's charm buttons,
// the tracked creatures (record "bestiary_tracked", per character) and the tracker panel's rows, and the tab's
// own messages. The creature page's requests, the charm press and the tracker panel's toggle reach beyond the
// tab: the cyclopedia feature keeps them. The feature's bestiary steps call these in a line each. UI thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/bestiary/bestiary.hpp"
#include "client/app/cyclopedia/page_env.hpp"
#include "client/app/cyclopedia/page_keys.hpp"
#include "client/app/hud_frame/tracker_keys.hpp"

namespace vandel::app::cyclopedia {
struct CyclopediaMsg;
}

namespace vandel::app::cyclopedia::bestiary {

// One page on (or back) among the cards shown; the page now shown.
std::size_t turn_page(BestiaryUi& b, const kemu::game::cyclopedia::CyclopediaCache& cache, bool forward);
// Scrolls the shown creature page's loot or locations list; the offset now.
float scroll_list(BestiaryUi& b, bool loot, float delta);
// The content heights of the shown creature page's loot and locations lists.
float loot_content_h(const BestiaryUi& b);
float locations_content_h(const BestiaryUi& b);
// The tab's key, with the creature page's charm buttons.
cyclopedia::BestiaryKey bestiary_key(const BestiaryUi& b, const kemu::game::cyclopedia::CyclopediaCache& cache);
// The creature page's charm buttons for the creature of that lower-case name: the charm controller says what each
// category holds on the creature, the stage what may be assigned.
cyclopedia::CharmButtons charm_buttons(const kemu::game::cyclopedia::CyclopediaCache& cache, std::string_view name,
                                                bool minor_open, bool major_open);
// The lower-cased name of the creature whose page is shown; none when its row is not in the list.
std::optional<std::string> shown_creature_name(const BestiaryUi& b, const kemu::game::cyclopedia::CyclopediaCache& cache);
// Reads the tracked creatures of the character in play, once per character.
void ensure_tracked(BestiaryUi& b, const PageEnv& env);
// Tracks the shown creature, or stops tracking it; only a creature with kills, at most the record's limit.
void toggle_track(BestiaryUi& b, const PageEnv& env);
// The tracker panel's rows; empty until the list is there.
std::vector<hud_frame::TrackerRow> tracker_rows(const BestiaryUi& b,
                                                                const kemu::game::cyclopedia::CyclopediaCache& cache);
// The tab's own messages among OpenClass to BestiaryLocationsScrollTo; false for the others.
bool apply_bestiary_msg(BestiaryUi& b, const PageEnv& env, const cyclopedia::CyclopediaMsg& msg);

}  // namespace vandel::app::cyclopedia::bestiary
