#include "client/dock/dock.hpp"

namespace vandel::dock {

namespace {

// Takes column `gone` away: its panels move one column back or are hidden, later columns close up.
void remove_column(Dock& dock, std::uint64_t gone, std::uint64_t hidden_at, bool right) {
    for (DockItem& item : dock.items) {
        if (item.column >= unplaced_column) continue;
        if (item.column == gone) {
            if (item.free_position && gone > 0) {
                item.column = gone - 1;
            } else {
                dock.hidden.push_back({item.kind, hidden_at, right});
                item.column = hidden_column;
            }
        } else if (item.column > gone) {
            item.column -= 1;
        }
    }
}

}  // namespace

void remove_last_column(Dock& dock, bool right) {
    if (right && dock.right > 1) {
        remove_column(dock, dock.left + dock.right - 1, dock.right - 1, true);
        dock.right -= 1;
    } else if (!right && dock.left > 1) {
        remove_column(dock, dock.left - 1, dock.left - 1, false);
        dock.left -= 1;
    }
}

void shrink_to_fit(Dock& dock, const std::function<bool(std::uint64_t, std::uint64_t)>& fits) {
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
