#pragma once
// The side-panel dock as the frame build sees it: the panels (dock items) placed in numbered columns on the
// left and right of the map, the column counts the player wants, and the panels hidden because their column
// went away when the window became too narrow. The dock's own layout and drawing come with the HUD frame;
// the frame build only keeps the columns fitted to the window.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.hpp"

namespace vandel::dock {

// Column numbers from here up mean "not placed"; `hidden_column` marks a panel hidden by a lost column.
inline constexpr std::uint64_t unplaced_column = std::uint64_t{1} << 19;
inline constexpr std::uint64_t hidden_column = std::uint64_t{1} << 20;

// Dock kind of the skills panel and of the minimap panel.
inline constexpr std::uint8_t skills_kind = 2;
inline constexpr std::uint8_t minimap_kind = 6;

struct DockItem {
    std::uint8_t kind = 0;
    // Left columns first (0 .. left - 1), then the right ones.
    std::uint64_t column = unplaced_column;
    // A panel dragged out of the columns keeps its own position.
    std::optional<std::pair<float, float>> free_position;
    float scroll = 0;
    float content_height = 0;
    bool collapsed = false;
};

// A panel that lost its column: where it stood, to put it back when the window widens.
struct HiddenDock {
    std::uint8_t kind = 0;
    std::uint64_t column = 0;
    bool right = false;
};

struct Dock {
    std::vector<DockItem> items;
    std::uint64_t left = 1;
    std::uint64_t right = 1;
    std::optional<std::uint64_t> wanted_left;
    std::optional<std::uint64_t> wanted_right;
    // While set, or before the deadline, the frame build leaves the columns alone (a drag or resize is on).
    bool fit_suspended = false;
    std::optional<kemu::base::SteadyTime> fit_deadline;
    std::vector<HiddenDock> hidden;
    // Kinds placed since the last fit, pruned with the hidden list.
    std::vector<std::uint8_t> kinds;
};

// Takes the last column of one side away (not the side's only one): its panels with a free position move to
// the column before it, the others are hidden; the columns after it close up.
void remove_last_column(Dock& dock, bool right);

// Removes the last column while the dock does not fit, the right side first while it has more than one;
// the panels of a removed column move to the column before it when they have a free position, else they
// are hidden. `fits` answers for a pair of column counts. Stops at one column on each side.
void shrink_to_fit(Dock& dock, const std::function<bool(std::uint64_t, std::uint64_t)>& fits);

}  // namespace vandel::dock
