// Fitting the dock to the window: one item when it is opened, shown, moved or expanded; one column when
// it overflows; the whole dock when the window, the column counts or the shown items change. Every fit
// measures the laid-out copy and writes its results into the items. UI thread only.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::dock {

void DockFeature::hide_for_height(std::size_t index) {
    if (index >= dock.items.size()) return;
    auto& item = dock.items[index];
    if (item.floating || item.column >= dock_model::right_big_slot_first) return;
    std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& h) { return h.kind == item.kind; });
    // An item that fitting had moved away waits for the column the player put it in, at its place there.
    const dock_model::DockHome own = own_place(index);
    item.order = own.order;
    item.home.reset();
    dock.hidden.push_back({item.kind, own.column, own.left, true});
    item.column = dock_model::hidden_column;
}

dock_model::DockHome DockFeature::own_place(std::size_t index) const {
    const auto& item = dock.items[index];
    if (item.home) return *item.home;
    // An item standing in for a column the window lost belongs to that column.
    if (const auto d = std::ranges::find(dock.displaced, item.kind, &dock_model::HiddenDock::kind); d != dock.displaced.end()) {
        return {d->left, d->column, item.order};
    }
    const bool left_side = item.column < dock.left;
    return {left_side, left_side ? item.column : item.column - dock.left, item.order};
}

void DockFeature::move_for_height(std::size_t index, std::uint64_t column) {
    auto& item = dock.items[index];
    if (!item.home) item.home = own_place(index);
    const auto next = dock_model::next_free_order(dock, column);
    item.column = column;
    item.order = next;
}

void DockFeature::fit_dock_column(std::size_t column, std::optional<dock_model::DockKind> pinned, bool pinned_moves) {
    // 1-3. Fixed items, minimum heights and the pinned item.
    std::vector<std::size_t> fixed;
    for (std::size_t i = 0; i < dock.items.size(); ++i) {
        const auto kind = dock.items[i].kind;
        if (!kind.is_container() && dock_model::panel_fixed(kind.number) && dock_index_of(kind) == i) fixed.push_back(i);
    }
    std::vector<float> minimums;
    for (const auto& item : dock.items) minimums.push_back(dock_min_height(item));
    const auto pinned_index = pinned ? dock_index_of(*pinned) : std::nullopt;

    // 4. Relieve the column as laid out. Just restored, it is fitted in place, by heights alone, as it was when
    //    the player left it; where heights alone leave it overfull it is fitted as any other time (the file
    //    holds the player's places, not the moves fitting made for a window that was as low).
    const auto items = laid_out_dock_items();
    const auto [rects, tops] = canonical_cols();
    const auto order = dock_model::fit_move_order(dock.left, dock.right, column);
    auto fit = dock_model::fit_column_pinned(items, {rects, tops}, column, minimums, pinned_index, fixed,
                                       dock.fit_in_place ? std::vector<std::size_t>{} : order);
    if (dock.fit_in_place && column < rects.size()) {
        auto fitted = items;
        for (const auto& [index, height] : fit.resized) fitted[index].height = height;
        for (const auto index : fit.hidden) fitted[index].height = 0, fitted[index].collapsed = false;
        const dock_model::BigSlots big{extra_big_side_rect(true), extra_big_side_rect(false)};
        const auto space = dock_model::resolve_layout_slot(fitted, {rects, tops}, big).columns[column];
        if (space.used > space.available) {
            fit = dock_model::fit_column_pinned(items, {rects, tops}, column, minimums, pinned_index, fixed, order);
        }
    }

    // 5. Apply: sizes (not of items about to hide), moves to the bottom of their column, then hiding.
    const auto apply = [&](const dock_model::ColumnFit& f) {
        for (const auto& [index, height] : f.resized) {
            if (std::ranges::find(f.hidden, index) == f.hidden.end()) dock_model::fit_height(dock.items[index], height);
        }
        for (const auto& [index, target] : f.moved) move_for_height(index, target);
        for (const auto index : f.hidden) hide_for_height(index);
    };
    apply(fit);

    // What still overflows the column is never left cut short at its bottom: it goes where the items may shrink
    // to take it, else it waits hidden until its column has room again.
    apply(dock_model::fit_overflow(laid_out_dock_items(), {rects, tops}, column, minimums, pinned_index, pinned_moves, fixed,
                             order));
}

void DockFeature::fit_docked_in(dock_model::DockKind kind, bool may_move) {
    if (dock_waiting()) return;
    const auto index = dock_index_of(kind);
    if (!index) return;

    // 3-4. Fit the item as laid out.
    const auto items = laid_out_dock_items();
    const auto [rects, tops] = canonical_cols();
    const auto order = dock_model::fit_move_order(dock.left, dock.right, dock.items[*index].column);
    const auto fit = dock_model::fit_item_in(dock_min_height(dock.items[*index]), items, {rects, tops}, *index, may_move,
                                       order);

    // 5. Apply: the move to the bottom of its new column, the height. Where the item could stay only by hiding
    //    the container windows below it, nothing is hidden yet: its column gives way around it next, which first
    //    moves what another column has room for and hides only what that leaves.
    if (fit.hidden.empty()) {
        if (fit.moved_to) move_for_height(*index, *fit.moved_to);
        if (fit.height) dock_model::fit_height(dock.items[*index], *fit.height);
    }

    // 6-7. Its column gives way around it, then the dock is saved.
    if (const auto now_at = dock_index_of(kind)) {
        const auto column = dock.items[*now_at].column;
        if (column < dock_model::right_big_slot_first) fit_dock_column(column, kind, may_move);
    }
    persist_dock();
    log_dock_fitted();
}

void DockFeature::fit_dock_columns() {
    if (dock_waiting()) return;
    prune_hidden();

    // 3. Items away from their column for lack of height come back, column by column in their old order,
    //    while they fit: hidden ones once it has room for their minimum (they take what there is), and ones
    //    moved to another column once it has room for them as they are.
    struct Away {
        dock_model::DockKind kind;
        dock_model::DockHome place;
        bool hidden = false;
    };
    std::vector<Away> waiting;
    for (const auto& h : dock.hidden) {
        const auto index = dock_index_of(h.kind);
        if (index && h.for_height) waiting.push_back({h.kind, {h.left, h.column, dock.items[*index].order}, true});
    }
    for (const auto& item : dock.items) {
        if (item.home && !item.floating) waiting.push_back({item.kind, *item.home, false});
    }
    std::erase_if(waiting, [&](const Away& a) { return a.place.column >= (a.place.left ? dock.left : dock.right); });
    std::ranges::stable_sort(waiting, {}, [](const Away& a) { return std::tuple(a.place.left, a.place.column, a.place.order); });
    std::vector<std::pair<bool, std::uint64_t>> blocked;
    const auto [rects, tops] = canonical_cols();
    for (const auto& a : waiting) {
        const auto index = dock_index_of(a.kind);
        if (!index || std::ranges::find(blocked, std::pair{a.place.left, a.place.column}) != blocked.end()) continue;
        const std::uint64_t g = a.place.left ? a.place.column : a.place.column + dock.left;
        const auto items = laid_out_dock_items();
        const float free = std::max(dock_model::column_room(items, {rects, tops}, g), 0.0f);
        auto& item = dock.items[*index];
        const float need = !a.hidden        ? dock_model::item_size(items[*index])
                           : item.collapsed ? dock_model::collapsed_height()
                                            : std::min(dock_min_height(item), item.height);
        if (need > free) {
            blocked.emplace_back(a.place.left, a.place.column);
            continue;
        }
        std::erase_if(dock.hidden, [&](const dock_model::HiddenDock& r) { return r.kind == a.kind; });
        item.column = g;
        item.order = a.place.order;
        item.home.reset();
        if (a.hidden && item.height > free) dock_model::fit_height(item, std::floor(free));
    }

    // Room that fitting took from items is given back, top of each column first, while the column has it.
    give_room_back();

    // 4. Every column gives way, around the newest default-placed container that stands in it.
    for (std::size_t l = 0; l < dock.left + dock.right; ++l) {
        std::optional<dock_model::DockKind> pinned;
        for (auto it = dock.kinds.rbegin(); it != dock.kinds.rend(); ++it) {
            const auto index = dock_index_of(*it);
            if (index && !dock.items[*index].floating && dock.items[*index].column == l) {
                pinned = *it;
                break;
            }
        }
        fit_dock_column(l, pinned);
    }
    persist_dock();
}

void DockFeature::give_room_back() {
    const auto [rects, tops] = canonical_cols();
    for (std::size_t column = 0; column < dock.left + dock.right; ++column) {
        // The shrunk items of the column, in the order they stand.
        std::vector<std::size_t> shrunk;
        for (std::size_t i = 0; i < dock.items.size(); ++i) {
            const auto& item = dock.items[i];
            if (item.full_height && !item.floating && !item.collapsed && item.column == column &&
                dock_kind_visible(item.kind)) {
                shrunk.push_back(i);
            }
        }
        std::ranges::stable_sort(shrunk, {}, [&](std::size_t i) { return dock.items[i].order; });
        for (const std::size_t i : shrunk) {
            // The column's free height as fitting measures it (no gap after its last item).
            const float free = std::floor(dock_model::column_free_space(laid_out_dock_items(), {rects, tops}, column));
            if (free <= 0) break;
            auto& item = dock.items[i];
            dock_model::fit_height(item, std::min(*item.full_height, item.height + free));
        }
    }
}

void DockFeature::dock_frame_step() {
    // 1. Nothing while the dock waits, without a renderer or in a window too small to hold anything.
    const auto [w, h] = core.window_size();
    if (dock_waiting() || !core.renderer || w < 2 || h < 2) return;
    prune_hidden();

    // 3. Columns go while the counts do not fit, the innermost right one first; 4. else wanted columns come
    //    back while they fit.
    if (!cols_fit(dock.left, dock.right)) {
        while (!cols_fit(dock.left, dock.right)) {
            if (dock.right >= 2) {
                dock_model::displace_last_column(dock, true);
            } else if (dock.left >= 2) {
                dock_model::displace_last_column(dock, false);
            } else {
                break;
            }
        }
    } else {
        while (dock.wanted_left && dock.left < *dock.wanted_left && cols_fit(dock.left + 1, dock.right)) {
            change_col(true, true);
        }
        while (dock.wanted_right && dock.right < *dock.wanted_right && cols_fit(dock.left, dock.right + 1)) {
            change_col(false, true);
        }
    }

    // 5. A changed signature refits the dock once; an unchanged one costs this comparison. While an item or a Big
    //    Slot's strip is dragged nothing is refitted under the pointer: the release refits.
    if (dock.drag || dock.big_slot_resize) return;
    const auto signature = [&] {
        DockFitMemo memo;
        memo.width = kemu::base::saturating_cast<std::uint32_t>(w);
        memo.height = kemu::base::saturating_cast<std::uint32_t>(h);
        memo.left = dock.left;
        memo.right = dock.right;
        std::tie(memo.columns, memo.tops) = canonical_cols();
        memo.big = {extra_big_side_rect(true), extra_big_side_rect(false)};
        memo.items.reserve(dock.items.size());
        for (const auto& item : dock.items) {
            memo.items.push_back({item.kind, dock_kind_visible(item.kind), item.column, !item.floating, item.collapsed});
        }
        return memo;
    };
    if (auto now = signature(); !dock_fit_memo || *dock_fit_memo != now) {
        fit_dock_columns();
        dock.fit_in_place = false;
        dock.kinds.clear();
        dock_fit_memo = signature();
        std::string columns;
        for (const auto& r : canonical_cols().first) columns += fmt::format(" {},{},{},{}", r.x, r.y, r.w, r.h);
        spdlog::info("dock: refit window={}x{} cols={}+{} columns={}", w, h, dock.left, dock.right, columns);
        log_dock_fitted();
    }
}

void DockFeature::log_dock_fitted() {
    // Each docked item the player has on: where it stands, how much of it its column shows when that is less,
    // or that it waits hidden for room.
    std::string items;
    const auto& layout = dock_layout();
    for (std::size_t i = 0; i < dock.items.size(); ++i) {
        const auto& item = dock.items[i];
        if (item.floating) continue;
        const auto name = item.kind.is_container() ? fmt::format("container{}", item.kind.number)
                                                   : std::string(dock_model::panel_name(item.kind.number));
        if (item.column >= dock_model::unplaced_column) {
            const auto record = std::ranges::find(dock.hidden, item.kind, &dock_model::HiddenDock::kind);
            if (record != dock.hidden.end() && record->for_height) items += fmt::format(" {}:hidden", name);
            continue;
        }
        if (!dock_kind_visible(item.kind)) continue;
        const auto placed = std::ranges::find(layout.placed, i, &dock_model::Placed::item);
        if (placed == layout.placed.end()) continue;
        const auto& r = placed->rect;
        items += fmt::format(" {}:{},{},{},{}", name, r.x, r.y, r.w, r.h);
        const auto visible = std::ranges::find(layout.visible, i, &dock_model::Placed::item);
        const float shown = visible == layout.visible.end() ? 0.0f : visible->rect.h;
        if (shown < r.h) items += fmt::format(":shown={}", shown);
    }
    if (items == last_fitted) return;
    last_fitted = items;
    spdlog::info("dock: fitted items={}", items);
}

}  // namespace vandel::app::dock
