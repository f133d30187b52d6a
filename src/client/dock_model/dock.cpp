/*
 * Works out where dock items stand: their column and order, the height they take, and how numbers
 * change when a side loses a column. Both sides share one numbering, the left side's first, so a
 * change on the left shifts the right side's numbers too. No state is kept here; the functions
 * work on the caller's Dock or item list. A side's count and the items' column numbers must change
 * together, as merge_last_column and displace_last_column do.
 */
#include "client/dock_model/dock.hpp"

#include <algorithm>

namespace vandel::dock_model {


std::optional<std::size_t> index_of(const Dock& dock, DockKind kind) {
    const auto found = std::ranges::find(dock.items, kind, &DockItem::kind);
    if (found == dock.items.end()) return std::nullopt;
    return static_cast<std::size_t>(found - dock.items.begin());
}

// With 3 left and 2 right columns, column 1 gives 0, 2, 3, 4 and column 4 gives 3, 0, 1, 2.
std::vector<std::size_t> fit_move_order(std::uint64_t left, std::uint64_t right, std::uint64_t c) {
    const bool on_left = c < left;
    const std::uint64_t first = on_left ? 0 : left, end = on_left ? left : left + right;
    std::vector<std::size_t> out;
    for (std::uint64_t i = first; i < end; ++i) {
        if (i != c) out.push_back(i);
    }
    // The numbers are unsigned, so the smaller is taken from the larger. Candidates are already
    // ascending, and the stable sort keeps the lower one first on a tie.
    const auto distance = [c](std::uint64_t i) { return i > c ? i - c : c - i; };
    std::ranges::stable_sort(out, {}, distance);
    const std::uint64_t other_first = on_left ? left : 0, other_end = on_left ? left + right : left;
    for (std::uint64_t i = other_first; i < other_end; ++i) out.push_back(i);
    return out;
}

std::uint64_t last_column(const Dock& dock) {
    const std::uint64_t count = dock.left + dock.right;
    return count == 0 ? 0 : count - 1;
}

std::uint32_t next_free_order(const Dock& dock, std::uint64_t column) {
    std::optional<std::uint32_t> highest;
    for (const auto& item : dock.items) {
        if (item.floating || item.column != column) continue;
        highest = std::max(highest.value_or(0), item.order);
    }
    return highest ? *highest + 1 : 0;
}

void renumber_column(std::vector<DockItem>& items, std::uint64_t column) {
    std::vector<DockItem*> members;
    for (auto& item : items) {
        if (!item.floating && item.column == column) members.push_back(&item);
    }
    // Sorting pointers leaves the list itself in place, so item indexes stay good. Orders 2, 5, 5
    // become 0, 1, 2.
    std::ranges::stable_sort(members, {}, [](const DockItem* item) { return item->order; });
    std::uint32_t order = 0;
    for (auto* item : members) item->order = order++;
}

// From 200, fitting to 150 and then 120 keeps 200 as the full height; 180 still keeps it, and 200
// or more clears it.
void fit_height(DockItem& item, float height) {
    if (height < item.height && !item.full_height) item.full_height = item.height;
    item.height = height;
    if (item.full_height && item.height >= *item.full_height) item.full_height.reset();
}

float natural_container_height(std::uint64_t slots, bool paged) {
    const std::uint64_t shown = std::min<std::uint64_t>(slots, 255);
    // Adding 4 rounds up to whole rows: 20 slots give 4 rows and 160 px, 21 give 5 rows and 194
    // px.
    const std::uint64_t rows = std::max<std::uint64_t>(1, (shown + 4) / 5);
    return static_cast<float>(24 + 34 * rows + (paged ? 22 : 0));
}

std::uint64_t container_panel_column(std::uint8_t setting, std::uint64_t left, std::uint64_t right) {
    const std::uint64_t v = std::clamp<std::uint64_t>(setting, 1, 8);
    std::uint64_t column = 0;
    if (v <= 4) {
        column = left == 0 ? 0 : std::min(left, v) - 1;
    } else {
        // Settings count back from the last right column: with 2 + 2 columns, 5 gives 3 and 6
        // gives 2. A setting beyond the side's count takes the first right column, so 7 and 8 also
        // give 2.
        column = right >= v - 4 ? left + (right - (v - 4)) : left;
    }
    const std::uint64_t last = left + right == 0 ? 0 : left + right - 1;
    return std::min(column, last);
}

bool panel_saved(std::uint64_t number) { return number <= 10 && number != 4 && number != 5; }

std::optional<InitialPanel> initial_panel(std::uint64_t number) {
    switch (number) {
        case 0: return InitialPanel{false, 0, 307};
        case 1: return InitialPanel{false, 1, 200};
        case 2: return InitialPanel{true, 4, 150};
        case 3: return InitialPanel{true, 5, 116};
        case 6: return InitialPanel{true, 1, 150};
        case 7: return InitialPanel{true, 2, 224};
        case 8: return InitialPanel{true, 3, 62};
        case 9: return InitialPanel{true, 6, 134};
        case 10: return InitialPanel{true, 0, 62};
        default: return std::nullopt;
    }
}

std::vector<DockItem> initial_dock() {
    // Left side: skills and VIP; right side from the top: vitals, map view, equipment, loot, battle, party,
    // bestiary tracker. Column 1 is the first right column of the starting 1 + 1 columns.
    std::vector<DockItem> items;
    // Each number here must have a case in initial_panel, whose result is dereferenced below.
    for (const std::uint64_t number : {0, 1, 10, 6, 7, 8, 2, 3, 9}) {
        const auto initial = initial_panel(number);
        DockItem item;
        item.kind = DockKind::panel(number);
        item.column = initial->right ? 1 : 0;
        item.order = initial->order;
        item.height = initial->height;
        items.push_back(item);
    }
    return items;
}

float panel_minimum_height(std::uint64_t number) {
    switch (number) {
        case equipment_panel: return 224;
        case loot_panel:
        case vitals_panel: return 62;
        default: return 60;
    }
}

bool panel_fixed(std::uint64_t number) {
    return number == map_view_panel || number == equipment_panel || number == loot_panel || number == vitals_panel;
}

std::string_view panel_name(std::uint64_t number) {
    // Indexed by panel number, so the entries must stay in the order of the panel constants.
    static constexpr std::string_view names[] = {"skills",     "vip",       "battle", "party",
                                                 "trade",      "quest_tracker", "map_view", "equipment",
                                                 "loot",       "bestiary_tracker", "vitals"};
    return number < std::size(names) ? names[number] : "panel";
}

Placement map_saved_column(const Dock& dock, std::uint64_t column, bool floating, std::uint8_t extra_big) {
    const std::uint64_t last = last_column(dock);
    // The Big Slot numbers are tested first, since further down they would pass for regular
    // columns and be clamped to one.
    if (column == 98 || column == 99) {
        if (extra_big == 0) return {false, false, last};
        return {false, column == 98, column == 98 ? left_big_slot : right_big_slot};
    }
    if (!dock.saved.file_cols) return {false, false, std::min(column, last)};
    const auto [file_left, file_right] = *dock.saved.file_cols;
    // With 2 + 1 columns in the file and 1 + 1 live, column 1 hides a docked item and sends a
    // floating one to column 0.
    if (column < file_left) {
        if (column < dock.left) return {false, true, column};
        if (!floating) return {true, true, column};
        return {false, true, dock.left == 0 ? 0 : dock.left - 1};
    }
    // Right columns are matched by their place within the side, because the left counts may
    // differ: column 2 of 2 + 1 becomes column 1 of 1 + 1.
    const std::uint64_t rel = std::min(column - file_left, file_right == 0 ? 0 : file_right - 1);
    if (rel < dock.right) return {false, false, dock.left + rel};
    if (!floating) return {true, false, rel};
    return {false, false, last};
}

void merge_last_column(Dock& dock, bool right) {
    std::uint64_t& count = right ? dock.right : dock.left;
    if (count == 0) return;
    const std::uint64_t gone = right ? dock.left + dock.right - 1 : dock.left - 1;
    const std::uint64_t into = gone == 0 ? 0 : gone - 1;
    for (DockItem& item : dock.items) {
        // Numbers from here up are marks, not places; closing them up would turn hidden_column
        // into another number.
        if (item.column >= unplaced_column) continue;
        if (item.column == gone) {
            item.column = into;
        } else if (item.column > gone) {
            item.column -= 1;
        }
    }
    renumber_column(dock.items, into);
    count -= 1;
}

void displace_last_column(Dock& dock, bool right) {
    std::uint64_t& count = right ? dock.right : dock.left;
    if (count < 2) return;
    const std::uint64_t gone = right ? dock.left + dock.right - 1 : dock.left - 1;
    const std::uint64_t within = count - 1;
    for (DockItem& item : dock.items) {
        if (item.column >= unplaced_column) continue;
        if (item.column == gone) {
            if (!item.floating) {
                // A kind keeps one record, the newest. With 1 + 2 columns, losing column 2 records
                // place 1 on the right side.
                std::erase_if(dock.displaced, [&](const HiddenDock& d) { return d.kind == item.kind; });
                dock.displaced.push_back({item.kind, within, !right, false});
            }
            // The side had at least two columns, so this stays on the same side. Orders are not
            // renumbered, unlike in merge_last_column.
            item.column = gone - 1;
        } else if (item.column > gone) {
            item.column -= 1;
        }
    }
    count -= 1;
}

}  // namespace vandel::dock_model
