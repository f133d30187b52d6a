#pragma once
// The bestiary's rules that need no application: which creatures a view lists, the class cards, paging, the
// scrolling of the creature page's lists, the tab's memo key, the tracker's rows and the tracked list's toggle.
// Each is a function of the state and the cached list it is given. UI thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/bestiary/bestiary.hpp"
#include "client/app/cyclopedia/page_keys.hpp"
#include "client/app/hud_frame/tracker_keys.hpp"
#include "game/cyclopedia/cache.hpp"

namespace vandel::app::cyclopedia::bestiary {

using Kills = std::map<std::uint16_t, std::uint32_t>;
using Rows = std::vector<kemu::game::cyclopedia::BestiaryRow>;

// Cards a page of the grid holds (5 columns of 3 rows).
inline constexpr std::size_t cards_per_page = 15;
// The creature page's lists: view heights and wheel steps, in pixels.
inline constexpr float loot_view_height = 170, locations_view_height = 50;
inline constexpr float loot_step = 45, locations_step = 14;

// One class with creatures: its index in the class table, how many rows it has and how many were killed.
struct ClassCard {
    std::size_t index = 0;
    std::size_t total = 0;
    std::size_t known = 0;
    bool operator==(const ClassCard&) const = default;
};

// The class cards, in class-table order; a class without rows has none.
std::vector<ClassCard> bestiary_classes(const Rows& rows, const Kills& kills);

// The rows a view lists, in list order: the rows of a class, or the killed creatures whose lower-cased name
// holds the lower-cased search text. The classes and creature views list none.
std::vector<const kemu::game::cyclopedia::BestiaryRow*> bestiary_creatures(const BestiaryView& view, const Rows& rows,
                                                                           const Kills& kills, std::string_view search);

// How many cards the view's grid holds: the class cards in the classes view, else the rows it lists.
std::size_t card_count(const BestiaryView& view, const Rows& rows, const Kills& kills, std::string_view search);

// The page after one step forward or back, never past the last page nor below the first.
std::size_t step_page(std::size_t page, std::size_t count, bool forward);

// A list's offset after `delta` wheel notches (upward positive) of `step` pixels, within 0 .. limit.
float scroll_by(float offset, float limit, float delta, float step);

// The kills of a creature; 0 when none are known.
std::uint32_t kills_of(const Kills& kills, std::uint16_t id);

// The whole memo key of the tab from the state, the cached rows and thresholds, and the charm buttons' state.
cyclopedia::BestiaryKey bestiary_key(const BestiaryUi& ui, const Rows& rows,
                                              const kemu::game::cyclopedia::Thresholds& thresholds,
                                              const cyclopedia::CharmButtons& charms);

// The tracker's rows, in the order tracked: each name's first row whose name is that tracked name once folded
// the same way (settings::bestiary_tracked_name) and that has thresholds, with its kills, the next threshold
// and the progress towards it.
std::vector<hud_frame::TrackerRow> tracker_rows(const std::vector<std::string>& tracked,
                                                                const Rows& rows, const Kills& kills,
                                                                const kemu::game::cyclopedia::Thresholds& thresholds);

// Tracking a name: removed when tracked, else added unless the list is full.
enum class TrackChange : std::uint8_t { Added, Removed, Full };
TrackChange toggle_tracked(std::vector<std::string>& tracked, const std::string& name);

}  // namespace vandel::app::cyclopedia::bestiary
