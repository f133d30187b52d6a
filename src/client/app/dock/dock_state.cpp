// The dock's state operations that its restore, the container windows and leaving share: placing a
// restored item, settling items whose column is gone, and saving the layout whenever its saved form changed. UI thread only.

#include <algorithm>
#include <functional>
#include <tuple>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "client/persist/dock.hpp"

namespace vandel::app::dock {

bool DockFeature::dock_waiting() const {
    return dock.fit_suspended || (dock.fit_deadline && core.clock.now() <= *dock.fit_deadline);
}

void DockFeature::place_restored(std::size_t index, dock_model::Placement placement) {
    if (index >= dock.items.size()) return;
    auto& item = dock.items[index];
    std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& h) { return h.kind == item.kind; });
    if (!placement.hidden) {
        item.column = placement.column;
        return;
    }
    // Its column is wanted but does not fit the window now: it stands in the innermost live column of its
    // side meanwhile and goes back when the column comes.
    std::erase_if(dock.displaced, [&](const dock_model::HiddenDock& d) { return d.kind == item.kind; });
    item.column = placement.left ? (dock.left == 0 ? 0 : dock.left - 1) : dock_model::last_column(dock);
    dock.displaced.push_back({item.kind, placement.column, placement.left, false});
}

void DockFeature::prune_hidden() {
    std::erase_if(dock.kinds, [&](dock_model::DockKind kind) { return !dock_model::index_of(dock, kind); });
    std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& h) {
        const auto index = dock_model::index_of(dock, h.kind);
        return !index || dock.items[*index].column < dock_model::unplaced_column;
    });
    // An item keeps the place fitting moved it from while it stands docked in a regular column other than that
    // (or is being dragged: a cancelled drag puts it back).
    for (auto& item : dock.items) {
        if (!item.home || dock.drag == item.kind) continue;
        const auto& home = *item.home;
        const bool at_home = home.column < (home.left ? dock.left : dock.right) &&
                             item.column == (home.left ? home.column : home.column + dock.left);
        if (item.floating || item.column >= dock_model::right_big_slot_first || at_home) item.home.reset();
    }
    // A displaced item keeps its record while it stands in the innermost live column of its side.
    std::erase_if(dock.displaced, [&](const dock_model::HiddenDock& d) {
        const auto index = dock_model::index_of(dock, d.kind);
        if (!index || dock.items[*index].floating) return true;
        const std::uint64_t inner = d.left ? (dock.left == 0 ? 0 : dock.left - 1) : dock_model::last_column(dock);
        return dock.items[*index].column != inner;
    });
}

void DockFeature::settle_hidden() {
    prune_hidden();
    const std::uint64_t want_left = dock.wanted_left.value_or(dock.left);
    const std::uint64_t want_right = dock.wanted_right.value_or(dock.right);
    // The records whose column lies beyond their side's count have nowhere to wait for.
    std::vector<dock_model::HiddenDock> gone;
    std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& h) {
        const bool beyond = h.column >= (h.left ? want_left : want_right);
        if (beyond) gone.push_back(h);
        return beyond;
    });
    const auto order_of = [&](dock_model::DockKind kind) {
        const auto index = dock_model::index_of(dock, kind);
        return index ? dock.items[*index].order : 0u;
    };
    std::ranges::stable_sort(gone, [&](const dock_model::HiddenDock& a, const dock_model::HiddenDock& b) {
        return std::tuple(a.left, a.column, order_of(a.kind)) < std::tuple(b.left, b.column, order_of(b.kind));
    });
    for (const auto& h : gone) {
        const auto index = dock_model::index_of(dock, h.kind);
        if (!index) continue;
        const std::uint64_t column = h.left ? (dock.left == 0 ? 0 : dock.left - 1) : dock_model::last_column(dock);
        const auto order = dock_model::next_free_order(dock, column);
        dock.items[*index].column = column;
        dock.items[*index].order = order;
    }
    // Items moved away from such a column belong to the one its items merged into, at its bottom.
    for (auto& item : dock.items) {
        if (!item.home || item.home->column < (item.home->left ? want_left : want_right)) continue;
        const std::uint64_t count = item.home->left ? dock.left : dock.right;
        const std::uint64_t within = count == 0 ? 0 : count - 1;
        item.home = dock_model::DockHome{item.home->left, within,
                                   dock_model::next_free_order(dock, item.home->left ? within : within + dock.left)};
    }
}

void DockFeature::persist_dock() {
    if (dock_waiting() || !dock_path) return;

    // 1. The counts to save: the wanted ones when higher, and room for every hidden item's column.
    std::uint64_t save_left = std::max(dock.left, dock.wanted_left.value_or(0));
    std::uint64_t save_right = std::max(dock.right, dock.wanted_right.value_or(0));
    for (const auto& records : {std::cref(dock.hidden), std::cref(dock.displaced)}) {
        for (const auto& h : records.get()) {
            auto& count = h.left ? save_left : save_right;
            count = std::max(count, h.column + 1);
        }
    }
    for (const auto& item : dock.items) {
        if (!item.home) continue;
        auto& count = item.home->left ? save_left : save_right;
        count = std::max(count, item.home->column + 1);
    }
    const std::uint64_t last_saved = std::max<std::uint64_t>(save_left + save_right, 1) - 1;

    // 2. The items in the file's numbering, then their records in list order.
    std::vector<dock_model::SavedDock> docks;
    std::vector<dock_model::SavedPanel> panels;
    for (auto item : dock.items) {
        // The file keeps the height an item has when the dock has room for it, not what fitting left of it.
        if (item.full_height) item.height = *item.full_height;
        const auto c = item.column;
        const auto displaced = std::ranges::find(dock.displaced, item.kind, &dock_model::HiddenDock::kind);
        if (item.home) {
            // Saved where the player put it, not where a moment's window size moved it.
            item.column = item.home->column + (item.home->left ? 0 : save_left);
            item.order = item.home->order;
        } else if (displaced != dock.displaced.end()) {
            // Saved where the player put it: the column comes back when the window grows.
            item.column = displaced->column + (displaced->left ? 0 : save_left);
        } else if (c >= dock_model::unplaced_column) {
            const auto record = std::ranges::find(dock.hidden, item.kind, &dock_model::HiddenDock::kind);
            item.column = record == dock.hidden.end() ? last_saved : record->column + (record->left ? 0 : save_left);
        } else if (c >= dock_model::left_big_slot_first) {
            item.column = 98;
        } else if (c >= dock_model::right_big_slot_first) {
            item.column = 99;
        } else if (c >= dock.left) {
            item.column = c - dock.left + save_left;
        }
        if (auto record = dock_model::SavedDock::of(item)) docks.push_back(*record);
        if (auto record = dock_model::SavedPanel::of(item); record && dock_model::panel_saved(record->panel)) {
            panels.push_back(*record);
        }
    }

    // 3. Written only when it differs from the last save. A failed write is not remembered as saved, so the
    //    next call tries again.
    const std::pair cols{save_left, save_right};
    if (docks == dock.saved.docks && panels == dock.saved.panels && dock.saved.cols == cols) return;
    if (!persist::save_dock_to(*dock_path, docks, panels, save_left, save_right)) return;
    dock.saved.docks = std::move(docks);
    dock.saved.panels = std::move(panels);
    dock.saved.cols = cols;
}

void DockFeature::persist_dock_now() {
    dock.fit_deadline.reset();
    persist_dock();
}

}  // namespace vandel::app::dock
