#pragma once
// The side-panel dock: the panels and container windows (dock items) placed in numbered columns on the
// left and right of the map, the column counts the player wants, the items hidden because their column
// went away or had no room, and what the dock remembers between its saves and for the containers the
// server opens after the character entered the world. The dock's layout and drawing come with the HUD
// frame; the frame build keeps the columns fitted to the window.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"

namespace vandel::dock_model {

// Column numbers. Regular columns count from 0, the left side's first; 0x20000-0x4FFFF is the right Big
// Slot and 0x50000-0x7FFFF the left one; from `unplaced_column` up an item is not laid out, and
// `hidden_column` is what the dock writes for an item it hid.
inline constexpr std::uint64_t right_big_slot_first = 0x20000;
inline constexpr std::uint64_t right_big_slot = 0x40000;
inline constexpr std::uint64_t left_big_slot_first = 0x50000;
inline constexpr std::uint64_t left_big_slot = 0x60000;
inline constexpr std::uint64_t unplaced_column = std::uint64_t{1} << 19;
inline constexpr std::uint64_t hidden_column = std::uint64_t{1} << 20;

// What an item holds: a fixed HUD panel by its number, or the window of an open container by its id.
struct DockKind {
    enum class Variant : std::uint8_t { Panel, Container };
    Variant variant = Variant::Panel;
    std::uint64_t number = 0;  // the panel number, or the container id

    static constexpr DockKind panel(std::uint64_t n) { return {Variant::Panel, n}; }
    static constexpr DockKind container(std::uint8_t id) { return {Variant::Container, id}; }
    bool is_container() const { return variant == Variant::Container; }
    auto operator<=>(const DockKind&) const = default;
};

// The panel numbers.
inline constexpr std::uint64_t skills_panel = 0, vip_panel = 1, battle_panel = 2, party_panel = 3, trade_panel = 4,
                               quest_tracker_panel = 5, map_view_panel = 6, equipment_panel = 7, loot_panel = 8,
                               bestiary_tracker_panel = 9, vitals_panel = 10;
inline constexpr DockKind skills_kind = DockKind::panel(skills_panel);
inline constexpr DockKind minimap_kind = DockKind::panel(map_view_panel);

// Where the player put an item that fitting moved to another column for lack of height: the column within
// its side and the order there.
struct DockHome {
    bool left = false;
    std::uint64_t column = 0;
    std::uint32_t order = 0;
    bool operator==(const DockHome&) const = default;
};

struct DockItem {
    DockKind kind;
    std::uint64_t column = unplaced_column;
    // Lower orders stand higher in the column; equal orders keep the list's order.
    std::uint32_t order = 0;
    float height = 0;
    // A panel dragged out of the columns keeps its own position.
    std::optional<std::pair<float, float>> floating;
    bool sized_by_user = false;
    bool collapsed = false;
    // Runtime content state, never saved: the body's scroll, its content height, and the container a
    // container window was opened from.
    float scroll = 0;
    float content_height = 0;
    std::optional<std::uint8_t> source_container;
    // The height the item had before fitting shrank it to make room for others: refits give the room back
    // up to it, and the dock file keeps it rather than the shrunk height. None when the item has its height.
    std::optional<float> full_height;
    // The place the item had before fitting moved it to another column to make room: refits bring it back
    // when that column has room for it, and the dock file keeps it rather than the column it was moved to.
    // None while the item stands where it was put.
    std::optional<DockHome> home;
    // Every field counts, floats by value: the layout memo recomputes on any change.
    bool operator==(const DockItem&) const = default;
};

// An item without a place: its column is gone (`for_height` false) or had no room for it (true). The
// column counts within its side.
struct HiddenDock {
    DockKind kind;
    std::uint64_t column = 0;
    bool left = false;
    bool for_height = false;
    bool operator==(const HiddenDock&) const = default;
};

// Where a restored item goes: a full column number, or (hidden) the column within its side that it waits for.
struct Placement {
    bool hidden = false;
    bool left = false;
    std::uint64_t column = 0;
};

// One saved panel and one saved container window, as the dock file holds them (saved_dock.hpp), with the
// file's column numbering: the left columns, then the right ones, 98 and 99 the left and right Big Slot.
struct SavedPanel {
    std::uint64_t panel = 0;
    std::uint64_t column = 0;
    std::uint32_t order = 0;
    float height = 0;
    std::optional<std::pair<float, float>> floating;
    bool sized_by_user = false;
    bool collapsed = false;
    // The record of a panel item already renumbered for the file; none for a container item.
    static std::optional<SavedPanel> of(const DockItem& item);
    bool operator==(const SavedPanel&) const = default;
};
struct SavedDock {
    std::uint64_t column = 0;
    std::optional<std::pair<float, float>> floating;
    std::uint32_t order = 0;
    float height = 0;
    bool sized_by_user = false;
    bool collapsed = false;
    std::uint8_t container = 0;
    // The record of a container item already renumbered for the file; none for a panel item.
    static std::optional<SavedDock> of(const DockItem& item);
    bool operator==(const SavedDock&) const = default;
};

// The dock's memory between saves and across one stay in the game world.
struct Saved {
    // The counts, panel and container records of the last save (or of the loaded file).
    std::optional<std::pair<std::uint64_t, std::uint64_t>> cols;
    std::vector<SavedPanel> panels;
    std::vector<SavedDock> docks;
    // The loaded file's counts, each 1..2; none when the file had no column line.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> file_cols;
    // The file's container records that have not met their container yet.
    std::vector<SavedDock> pending_docks;
    // The items restored from the file, with their orders, and how far the file's orders were raised.
    std::vector<std::pair<DockKind, std::uint32_t>> restored_orders;
    std::uint32_t order_shift = 0;
};

// The items the application starts with: the fixed panels at their initial places (trade and the quest
// tracker are added while they have something to show).
std::vector<DockItem> initial_dock();

struct Dock {
    std::vector<DockItem> items = initial_dock();
    std::uint64_t left = 1;
    std::uint64_t right = 1;
    std::optional<std::uint64_t> wanted_left;
    std::optional<std::uint64_t> wanted_right;
    // Set on entering the world and cleared by the first world update after it, which sets the deadline:
    // the grace time in which opening containers take their saved places. Until it has passed (the instant
    // itself still waits) the dock is neither fitted nor saved.
    bool fit_suspended = false;
    std::optional<kemu::base::SteadyTime> fit_deadline;
    // Set by a restore: the first refit after it keeps every item in the column the player left it in, and
    // only heights give way (a column fitted last time by shrinking its neighbours does so again), unless
    // heights alone cannot make the column fit.
    bool fit_in_place = false;
    std::vector<HiddenDock> hidden;
    // Containers placed by the default rule since the last refit, oldest first.
    std::vector<DockKind> kinds;

    // Items whose column went because the window is too narrow: they stand in the innermost live column of
    // their side meanwhile, and go back when the column returns.
    std::vector<HiddenDock> displaced;

    // The drags: the item dragged by its title, the pointer less its frame origin at the start, the item
    // whose bottom strip is dragged, the Big Slot (left true) whose bottom strip is dragged.
    std::optional<DockKind> drag;
    std::pair<float, float> drag_offset{0, 0};
    std::optional<std::pair<float, float>> drag_origin;  // where the dragged item floated before, if it did
    std::optional<DockKind> resize;
    std::optional<bool> big_slot_resize;

    Saved saved;
    // When each open container's window was docked.
    std::map<std::uint8_t, kemu::base::SteadyTime> container_opened_at;
    // The container a context-menu action ("Open in new window") opens a container window from, so that
    // the new window is docked after its source's (`open_below` of the container windows); read and cleared
    // by the dock.
    std::optional<std::uint8_t> new_window_source;
    // The first shown index of every open container: a page change resets its window's scroll.
    std::map<std::uint8_t, std::uint16_t> container_pages;
};

// The index of the first item of a kind.
std::optional<std::size_t> index_of(const Dock& dock, DockKind kind);

// The columns to try for an item of column c when L + R columns exist: the other columns of its side by
// distance (the lower on a tie), then the other side's in ascending order.
std::vector<std::size_t> fit_move_order(std::uint64_t left, std::uint64_t right, std::uint64_t c);

// The last regular column: left + right - 1, or 0 without columns.
std::uint64_t last_column(const Dock& dock);

// One more than the highest order of the items docked (not floating) exactly in `column`; 0 when none.
std::uint32_t next_free_order(const Dock& dock, std::uint64_t column);

// Sets an item's height as fitting does: a lower height remembers the one it had before (the first time)
// so that room can be given back; reaching it again forgets it.
void fit_height(DockItem& item, float height);

// Renumbers the orders of the docked items of one column 0, 1, 2, ... in their current order.
void renumber_column(std::vector<DockItem>& items, std::uint64_t column);

// A container window's natural height for `slots` shown slots: rows of five, 34 px a row (at least one),
// 24 px of frame, and 22 px more for the page bar of a paged container.
float natural_container_height(std::uint64_t slots, bool paged);

// The column the setting `container_panel` names (1-4 the left side from the window's left edge, 5-8 the
// right side from the game view outwards; 0 reads as 1, above 8 as 8), for the live counts.
std::uint64_t container_panel_column(std::uint8_t setting, std::uint64_t left, std::uint64_t right);

// The least height fitting shrinks a panel to: Equipment 224, Loot and Vitals 62, others 60. The Map View's
// is what its own buttons need, which its panel knows (app::minimap::mapview_min_frame_height).
float panel_minimum_height(std::uint64_t number);
// Panels that relieving a column never moves elsewhere (Map View, Equipment, Loot, Vitals).
bool panel_fixed(std::uint64_t number);
// The panel's name in grip and root keys; "panel" for numbers past the table.
std::string_view panel_name(std::uint64_t number);

// Whether a panel number is written to the dock file (trade and the quest tracker never are).
bool panel_saved(std::uint64_t number);

// The initial place of a fixed panel: right side (else the left one), order and height; none for the
// panels the dock starts without (trade, quest tracker) and unknown numbers.
struct InitialPanel {
    bool right = false;
    std::uint32_t order = 0;
    float height = 0;
};
std::optional<InitialPanel> initial_panel(std::uint64_t number);

// Where a saved column number (the file's numbering, see SavedDock) goes in the live dock: the Big Slots
// keep their meaning while `extra_big` is on, else they mean the last column; without the file's counts
// the column is clamped to the last one. A column of the file that the live dock lacks hides a docked
// item until its column returns, and puts a floating one into the last column of its side.
Placement map_saved_column(const Dock& dock, std::uint64_t column, bool floating, std::uint8_t extra_big);

// Merges the innermost column of one side into the one before it (restoring fewer columns than shown):
// its items, floating or not, join that column (renumbered by order), and the columns after it close up.
void merge_last_column(Dock& dock, bool right);

// Takes the innermost column of a side away while the window is too narrow (not the side's only one): its
// docked items stand in the column before it, the innermost live one of their side, with a record that
// brings them back when the column returns; its floating items take that column's number too; later
// numbers (Big Slots included) close up.
void displace_last_column(Dock& dock, bool right);

}  // namespace vandel::dock_model
