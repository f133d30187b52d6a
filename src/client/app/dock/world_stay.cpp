// The dock across one stay in the game world: the saved layout comes back when the character enters, the
// windows of the containers the server opens take their saved places during the grace time and a place of their
// own after it, and leaving saves the layout before the container windows go. UI thread only.

#include <algorithm>
#include <limits>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/persist/dock.hpp"
#include "client/persist/paths.hpp"

namespace vandel::app::dock {

namespace {

// The fixed panels the saved layout may hold, in the order they are restored.
constexpr std::uint64_t restored_panels[] = {0, 1, 2, 3, 6, 7, 8, 9, 10};

std::uint32_t add_saturating(std::uint32_t a, std::uint32_t b) {
    return b > std::numeric_limits<std::uint32_t>::max() - a ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

}  // namespace

void DockFeature::restore_dock() {
    const auto& who = *core.character;
    // 1. The file.
    const auto path = persist::dock_path_for(who.world, who.character);
    auto loaded = persist::load_dock_from(path);
    auto& saved = dock.saved;

    // 2-3. The file's column counts become the wanted ones: extra columns merge into the one before them,
    //      missing ones are added while the window has room for them.
    dock.wanted_left.reset();
    dock.wanted_right.reset();
    settle_hidden();
    saved.file_cols = loaded.cols;
    if (loaded.cols) {
        const auto [left, right] = *loaded.cols;
        dock.wanted_left = left;
        dock.wanted_right = right;
        while (dock.left > left) dock_model::merge_last_column(dock, false);
        while (dock.right > right) dock_model::merge_last_column(dock, true);
        while (dock.left < left && cols_fit(dock.left + 1, dock.right)) change_col(true, true);
        while (dock.right < right && cols_fit(dock.left, dock.right + 1)) change_col(false, true);
        settle_hidden();
    }

    // 4. The fixed panels: their saved place, or their initial one when the file has none. Nothing keeps a
    //    place from the last stay: the file holds the places.
    for (auto& item : dock.items) item.home.reset();
    saved.restored_orders.clear();
    const auto saved_panel = [&](std::uint64_t number) {
        return std::ranges::find(loaded.panels, number, &dock_model::SavedPanel::panel);
    };
    for (const auto number : restored_panels) {
        const auto kind = dock_model::DockKind::panel(number);
        const auto index = dock_model::index_of(dock, kind);
        if (!index) continue;
        if (const auto record = saved_panel(number); record != loaded.panels.end()) {
            place_restored(*index, dock_model::map_saved_column(dock, record->column, record->floating.has_value(),
                                                          core.settings.extra_big));
            auto& item = dock.items[*index];
            item.order = record->order;
            item.height = record->height;
            item.full_height.reset();
            item.sized_by_user = record->sized_by_user;
            item.collapsed = record->collapsed;
            item.floating = record->floating;
            item.scroll = 0;
            saved.restored_orders.emplace_back(kind, 0);
        } else {
            std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& h) { return h.kind == kind; });
            const auto initial = dock_model::initial_panel(number);
            auto& item = dock.items[*index];
            item.column = number <= 1 ? 0 : dock.left;
            item.order = initial ? initial->order : 0;
            item.height = initial ? initial->height : item.height;
            item.full_height.reset();
            item.floating.reset();
            item.sized_by_user = false;
            item.collapsed = false;
            item.scroll = 0;
        }
    }

    // 5. Panels the file lacks take the top of their column: everything restored moves down below them.
    std::vector<std::uint64_t> missing;
    if (saved_panel(10) == loaded.panels.end()) missing.push_back(10);
    if (saved_panel(6) == loaded.panels.end() || saved_panel(7) == loaded.panels.end() ||
        saved_panel(8) == loaded.panels.end()) {
        missing.insert(missing.end(), {6, 7, 8});
    }
    saved.order_shift = 0;
    if (!loaded.panels.empty() && !missing.empty()) {
        for (const auto number : missing) {
            saved.order_shift = std::max(saved.order_shift, dock_model::initial_panel(number)->order + 1);
        }
        for (auto& item : dock.items) {
            if (!item.kind.is_container() && std::ranges::find(missing, item.kind.number) != missing.end()) continue;
            item.order = add_saturating(item.order, saved.order_shift);
        }
    }

    // 6-7. What was restored, and the file as the last save; nothing is fitted or saved until the first
    //      world update's grace time is over. Then the restored dock is fitted to the window once, also when
    //      window, columns and shown panels are those the last stay in the world was fitted to (the file keeps
    //      full heights, not the ones fitting left), and in place: every item stays in its column.
    for (auto& [kind, order] : saved.restored_orders) order = dock.items[*dock_model::index_of(dock, kind)].order;
    saved.cols = loaded.cols;
    saved.panels = std::move(loaded.panels);
    saved.docks = loaded.docks;
    saved.pending_docks = std::move(loaded.docks);
    dock.fit_deadline.reset();
    dock.fit_suspended = true;
    dock.fit_in_place = true;
    dock_fit_memo.reset();
    dock_path = path;
}

void DockFeature::place_saved_container(dock_model::DockKind kind, const dock_model::SavedDock& record, float natural) {
    const std::uint32_t order = add_saturating(record.order, dock.saved.order_shift);

    // Without the file's counts a column beyond the last one asks for the right columns it needs, while
    // the window has room for them.
    if (!dock.saved.file_cols && record.column != 98 && record.column != 99) {
        while (dock_model::last_column(dock) < record.column && dock.right < 2 && cols_fit(dock.left, dock.right + 1)) {
            change_col(false, true);
        }
    }
    const auto placement =
        dock_model::map_saved_column(dock, record.column, record.floating.has_value(), core.settings.extra_big);

    // The items of the same place: those docked in that column, or those hidden waiting for it.
    const auto is_peer = [&](const dock_model::DockItem& item) {
        if (!placement.hidden) return !item.floating && item.column == placement.column;
        if (item.column < dock_model::unplaced_column) return false;
        const auto h = std::ranges::find(dock.hidden, item.kind, &dock_model::HiddenDock::kind);
        return h != dock.hidden.end() && h->left == placement.left && h->column == placement.column;
    };
    // It stands below the restored items that the file put above it, and pushes down what stands at its order.
    std::uint32_t new_order = order;
    for (const auto& item : dock.items) {
        if (!is_peer(item)) continue;
        const auto restored = std::ranges::find(dock.saved.restored_orders, item.kind,
                                                &std::pair<dock_model::DockKind, std::uint32_t>::first);
        if (restored != dock.saved.restored_orders.end() && restored->second < order) {
            new_order = std::max(new_order, add_saturating(item.order, 1));
        }
    }
    for (auto& item : dock.items) {
        if (is_peer(item) && item.order >= new_order) item.order = add_saturating(item.order, 1);
    }

    dock_model::DockItem item;
    item.kind = kind;
    item.order = new_order;
    item.height = std::min(record.height, natural);
    item.floating = record.floating;
    item.sized_by_user = record.sized_by_user;
    item.collapsed = record.collapsed;
    dock.items.push_back(item);
    place_restored(dock.items.size() - 1, placement);
    dock.saved.restored_orders.emplace_back(kind, order);
}

void DockFeature::place_new_container(dock_model::DockKind kind, bool has_parent, float natural) {
    const std::uint64_t last = dock_model::last_column(dock);
    dock_model::DockItem item;
    item.kind = kind;
    item.height = natural;

    const auto source = has_parent && dock.new_window_source
                            ? dock_model::index_of(dock, dock_model::DockKind::container(*dock.new_window_source))
                            : std::nullopt;
    if (source) {
        // Opened from another container's window: right below it when it stands docked in a column.
        item.source_container = *std::exchange(dock.new_window_source, std::nullopt);
        const auto& from = dock.items[*source];
        item.column = std::min(last, from.column);
        if (!from.floating && from.column == item.column) {
            item.order = add_saturating(from.order, 1);
            for (auto& other : dock.items) {
                if (!other.floating && other.column == item.column && other.order >= item.order) {
                    other.order = add_saturating(other.order, 1);
                }
            }
        } else {
            item.order = dock_model::next_free_order(dock, item.column);
        }
    } else {
        item.column = dock_model::container_panel_column(core.settings.container_panel, dock.left, dock.right);
        item.order = dock_model::next_free_order(dock, item.column);
    }
    dock.items.push_back(item);
    dock.kinds.push_back(kind);
}

void DockFeature::leave_dock() {
    // Saved at once, while the file may still list the open containers for the next entry; nothing is
    // saved while the entry's restore still waits for its first world update.
    persist_dock_now();
    std::erase_if(dock.items, [](const dock_model::DockItem& item) { return item.kind.is_container(); });
    prune_hidden();
    dock.container_opened_at.clear();
    dock.container_pages.clear();
    dock.new_window_source.reset();
    core.feature<containers::ContainersFeature>().state.pending_seeks.clear();
    core.feature<containers::ContainersFeature>().state.closing.clear();
    core.feature<containers::ContainersFeature>().state.drop_slot_hover.reset();
    dock.saved.pending_docks.clear();
    dock.fit_suspended = false;
    // Outside the world nothing is saved: the file keeps the windows that were open for the next entry.
    dock_path.reset();
}

}  // namespace vandel::app::dock
