// ClientApp's dock entries, each forwarded to the feature. UI thread only.

#include "client/app/dock/dock_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "graphics/layers.hpp"

namespace vandel::app::dock {

// The feature is looked up through the core on every call, so these entries keep no pointer to it
// and no dock state.
void DockEntries::persist_dock() { entries_core().feature<DockFeature>().persist_dock(); }

std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> DockEntries::canonical_cols() const {
    return entries_core().feature<DockFeature>().canonical_cols();
}

std::optional<kemu::graphics::Rect> DockEntries::extra_big_side_rect(bool left_side) const {
    return entries_core().feature<DockFeature>().extra_big_side_rect(left_side);
}

// The result is a position in `dock.items`, so look it up again once items have been added or
// removed.
std::optional<std::size_t> DockEntries::dock_index_of(DockKind kind) const {
    return entries_core().feature<DockFeature>().dock_index_of(kind);
}

bool DockEntries::dock_kind_visible(DockKind kind) const {
    return entries_core().feature<DockFeature>().dock_kind_visible(kind);
}

// `may_move` is always passed on, so callers here get the default declared in dock_entries.hpp,
// not the feature's; keep the two equal.
void DockEntries::fit_docked_in(DockKind kind, bool may_move) {
    entries_core().feature<DockFeature>().fit_docked_in(kind, may_move);
}

// Does nothing without a renderer, when adding to a side that has 2 columns or when removing from
// one that has 1; a change that goes through is saved by the feature itself.
void DockEntries::adjust_cols(bool left_side, bool add) {
    entries_core().feature<DockFeature>().adjust_cols(left_side, add);
}

std::optional<ItemFrame> DockEntries::dock_item_frame(DockKind kind) const {
    return entries_core().feature<DockFeature>().dock_item_frame(kind);
}

// The rectangle is in HUD pixels; divide by the dock's UI scale for logical units, as the undo
// banner does.
std::optional<kemu::graphics::Rect> DockEntries::header_panel_rect(std::uint64_t panel) const {
    return entries_core().feature<DockFeature>().header_panel_rect(panel);
}

void DockEntries::toggle_collapsed(DockKind kind) { entries_core().feature<DockFeature>().toggle_collapsed(kind); }

void DockEntries::refresh_panel_hits() { entries_core().feature<DockFeature>().refresh_panel_hits(); }

}  // namespace vandel::app::dock
