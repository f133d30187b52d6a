/*
 * Edits the panel layout in place: the column each panel sits in, its order there and the column
 * counts of both sides. Columns share one numbering, left ones first and right ones after, so
 * taking a column away shifts those behind it. Values from unplaced_column up are markers and not
 * positions, and the shifting code steps over them. Removal hides the docked panels of a column,
 * while merge_last_column moves them into its neighbour; both move the panels while the counts are
 * still the old ones.
 */
#include "client/dock/dock.hpp"

#include <algorithm>

namespace vandel::dock {

namespace {

// Takes column `gone` away: its panels move one column back or are hidden, later columns close up.
void remove_column(Dock& dock, std::uint64_t gone, std::uint64_t hidden_at, bool right) {
    for (DockItem& item : dock.items) {
        if (item.column >= unplaced_column) continue;
        if (item.column == gone) {
            // A floating panel stays in view one column back; testing gone > 0 keeps the unsigned
            // subtraction from wrapping.
            if (item.floating && gone > 0) {
                item.column = gone - 1;
            } else {
                // `hidden_at` counts within the panel's own side, unlike `gone`, which is a
                // position in the shared numbering.
                dock.hidden.push_back({item.kind, hidden_at, !right, false});
                item.column = hidden_column;
            }
        } else if (item.column > gone) {
            // With two columns on each side, removing column 1 turns the right columns 2 and 3
            // into 1 and 2.
            item.column -= 1;
        }
    }
}

}  // namespace

std::optional<std::size_t> index_of(const Dock& dock, DockKind kind) {
    const auto found = std::ranges::find(dock.items, kind, &DockItem::kind);
    if (found == dock.items.end()) return std::nullopt;
    return static_cast<std::size_t>(found - dock.items.begin());
}

std::uint64_t last_column(const Dock& dock) {
    const std::uint64_t count = dock.left + dock.right;
    return count == 0 ? 0 : count - 1;
}

std::uint32_t next_free_order(const Dock& dock, std::uint64_t column) {
    // Staying empty tells a column without docked panels (result 0) from one whose highest order
    // is 0 (result 1). Gaps are not filled: orders 0 and 5 give 6.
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
    // Equal orders keep their sequence in `items`, which settles the duplicates a merge brings.
    // Sorting pointers leaves the vector itself as it was.
    std::ranges::stable_sort(members, {}, [](const DockItem* item) { return item->order; });
    std::uint32_t order = 0;
    for (auto* item : members) item->order = order++;
}

float natural_container_height(std::uint64_t slots, bool paged) {
    const std::uint64_t shown = std::min<std::uint64_t>(slots, 255);
    // Five slots to a row, rounded up, with one row even for no slots: 8 slots make 2 rows and a
    // height of 92, or 114 when paged.
    const std::uint64_t rows = std::max<std::uint64_t>(1, (shown + 4) / 5);
    return static_cast<float>(24 + 34 * rows + (paged ? 22 : 0));
}

std::uint64_t container_panel_column(std::uint8_t setting, std::uint64_t left, std::uint64_t right) {
    const std::uint64_t v = std::clamp<std::uint64_t>(setting, 1, 8);
    std::uint64_t column = 0;
    if (v <= 4) {
        column = left == 0 ? 0 : std::min(left, v) - 1;
    } else {
        // Settings 5 to 8 count inwards from the last right column. With one left and two right
        // columns, 5 gives column 2 and 6 gives column 1; 7 asks for more than there are and gets
        // the first right column.
        column = right >= v - 4 ? left + (right - (v - 4)) : left;
    }
    const std::uint64_t last = left + right == 0 ? 0 : left + right - 1;
    return std::min(column, last);
}

// Accepts the same numbers for which initial_panel has an entry.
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

Placement map_saved_column(const Dock& dock, std::uint64_t column, bool floating, std::uint8_t extra_big) {
    const std::uint64_t last = last_column(dock);
    if (column == 98 || column == 99) {
        // Without extra big slots these two markers fall back to the last column.
        if (extra_big == 0) return {false, false, last};
        return {false, column == 98, column == 98 ? left_big_slot : right_big_slot};
    }
    // Without the file's own column counts the side cannot be told, so the number is taken as it
    // stands and capped.
    if (!dock.saved.file_cols) return {false, false, std::min(column, last)};
    const auto [file_left, file_right] = *dock.saved.file_cols;
    if (column < file_left) {
        if (column < dock.left) return {false, true, column};
        // A docked panel whose left column no longer exists keeps its saved number with the first
        // flag set; a floating one moves to the nearest left column instead.
        if (!floating) return {true, true, column};
        return {false, true, dock.left == 0 ? 0 : dock.left - 1};
    }
    // Right columns are matched by their place within the side. Saved with two left columns and
    // loaded with one, column 3 becomes 1 + 1 = 2 if the dock has two right columns.
    const std::uint64_t rel = std::min(column - file_left, file_right == 0 ? 0 : file_right - 1);
    if (rel < dock.right) return {false, false, dock.left + rel};
    if (!floating) return {true, false, rel};
    return {false, false, last};
}

void merge_last_column(Dock& dock, bool right) {
    std::uint64_t& count = right ? dock.right : dock.left;
    if (count == 0) return;
    const std::uint64_t gone = right ? dock.left + dock.right - 1 : dock.left - 1;
    // When the only left column goes, `gone` and `into` are both 0: its panels stay put and the
    // next column shifts onto them.
    const std::uint64_t into = gone == 0 ? 0 : gone - 1;
    for (DockItem& item : dock.items) {
        if (item.column >= unplaced_column) continue;
        if (item.column == gone) {
            item.column = into;
        } else if (item.column > gone) {
            item.column -= 1;
        }
    }
    // The joined panels can carry equal orders, so they are numbered afresh once all columns have
    // shifted.
    renumber_column(dock.items, into);
    count -= 1;
}

void remove_last_column(Dock& dock, bool right) {
    // A side keeps its last column, and the count drops only after remove_column has used the old
    // one.
    if (right && dock.right > 1) {
        remove_column(dock, dock.left + dock.right - 1, dock.right - 1, true);
        dock.right -= 1;
    } else if (!right && dock.left > 1) {
        remove_column(dock, dock.left - 1, dock.left - 1, false);
        dock.left -= 1;
    }
}

void shrink_to_fit(Dock& dock, const std::function<bool(std::uint64_t, std::uint64_t)>& fits) {
    // Right columns go first, then left ones, with `fits` asked again after each. The loop ends
    // once neither side has more than one column, even if that still does not fit.
    while (!fits(dock.left, dock.right)) {
        if (dock.right > 1) {
            remove_last_column(dock, true);
        } else if (dock.left > 1) {
            remove_last_column(dock, false);
        } else {
            break;
        }
    }
}

}  // namespace vandel::dock
