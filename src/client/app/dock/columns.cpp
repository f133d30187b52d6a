// The side columns: whether a count fits the window, adding and removing a column at the inner edge of a
// side, and the column buttons. UI thread only.

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::dock {

bool DockFeature::cols_fit(std::uint64_t left, std::uint64_t right) const {
    if (!core.renderer) return true;
    const auto strips = core.feature<hud_frame::HudFrameFeature>().hud_strips();
    return core.window_size().first >= kemu::graphics::hud_min_width(left, right, strips);
}

void DockFeature::change_col(bool left_side, bool grow) {
    if (!grow) {
        // The side's innermost column merges into the one before it.
        if ((left_side ? dock.left : dock.right) > 0) dock_model::merge_last_column(dock, !left_side);
        return;
    }
    // Records are pruned first, while the displaced items still stand in their side's innermost column.
    prune_hidden();
    // The new column takes number `left` (or `left + right`): every item numbered at or after it moves up,
    // the Big Slot numbers within their ranges.
    const std::uint64_t added = left_side ? dock.left : dock.left + dock.right;
    for (auto& item : dock.items) {
        if (item.column >= added && item.column < dock_model::unplaced_column) item.column += 1;
    }
    // The items waiting for this column come back to it: hidden ones, and those displaced while the window
    // was too narrow.
    auto& count = left_side ? dock.left : dock.right;
    count += 1;
    const std::uint64_t within = count - 1;
    std::vector<dock_model::DockKind> back;
    for (auto* records : {&dock.hidden, &dock.displaced}) {
        std::erase_if(*records, [&](const dock_model::HiddenDock& h) {
            const bool match = h.left == left_side && h.column == within;
            if (match) back.push_back(h.kind);
            return match;
        });
    }
    for (const auto kind : back) {
        if (const auto index = dock_index_of(kind)) {
            const auto order = dock_model::next_free_order(dock, added);
            dock.items[*index].column = added;
            dock.items[*index].order = order;
        }
    }
}

void DockFeature::adjust_cols(bool left_side, bool add) {
    if (!core.renderer) return;
    const std::uint64_t count = left_side ? dock.left : dock.right;
    if (add) {
        if (count >= 2 || !cols_fit(dock.left + (left_side ? 1 : 0), dock.right + (left_side ? 0 : 1))) return;
    } else if (count <= 1) {
        return;
    }
    change_col(left_side, add);

    // The wanted counts follow the player's choice; the other side keeps its wish.
    const std::uint64_t wl = dock.wanted_left.value_or(dock.left), wr = dock.wanted_right.value_or(dock.right);
    if (left_side) {
        dock.wanted_left = add ? std::max(wl, dock.left) : dock.left;
        dock.wanted_right = wr;
    } else {
        dock.wanted_left = wl;
        dock.wanted_right = add ? std::max(wr, dock.right) : dock.right;
    }
    settle_hidden();
    persist_dock();
}

}  // namespace vandel
