// ClientApp's dock entries, each forwarded to the feature. UI thread only.

#include "client/app/dock/dock_entries.hpp"

#include "client/app/dock/dock_feature.hpp"
#include "graphics/layers.hpp"

namespace vandel::app::dock {

void DockEntries::restore_dock(const persist::CharacterKey& who) { dock_feature->restore_dock(who); }

void DockEntries::leave_dock() { dock_feature->leave_dock(); }

void DockEntries::persist_dock() { dock_feature->persist_dock(); }

void DockEntries::persist_dock_now() { dock_feature->persist_dock_now(); }

void DockEntries::prune_hidden() { dock_feature->prune_hidden(); }

void DockEntries::place_saved_container(DockKind kind, const SavedDock& record, float natural) {
    dock_feature->place_saved_container(kind, record, natural);
}

void DockEntries::place_new_container(DockKind kind, bool has_parent, float natural) {
    dock_feature->place_new_container(kind, has_parent, natural);
}

std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> DockEntries::canonical_cols() const {
    return dock_feature->canonical_cols();
}

std::optional<kemu::graphics::Rect> DockEntries::extra_big_side_rect(bool left_side) const {
    return dock_feature->extra_big_side_rect(left_side);
}

const DockLayout& DockEntries::dock_layout() const { return dock_feature->dock_layout(); }

std::optional<std::size_t> DockEntries::dock_index_of(DockKind kind) const { return dock_feature->dock_index_of(kind); }

bool DockEntries::dock_kind_visible(DockKind kind) const { return dock_feature->dock_kind_visible(kind); }

void DockEntries::fit_docked_in(DockKind kind, bool may_move) { dock_feature->fit_docked_in(kind, may_move); }

void DockEntries::fit_dock_columns() { dock_feature->fit_dock_columns(); }

void DockEntries::dock_frame_step() { dock_feature->dock_frame_step(); }

void DockEntries::adjust_cols(bool left_side, bool add) { dock_feature->adjust_cols(left_side, add); }

std::optional<ItemFrame> DockEntries::dock_item_frame(DockKind kind) const {
    return dock_feature->dock_item_frame(kind);
}

std::optional<DockKind> DockEntries::dock_resize_at(float x, float y) const {
    return dock_feature->dock_resize_at(x, y);
}

std::optional<std::uint64_t> DockEntries::floating_panel_at(float x, float y) const {
    return dock_feature->floating_panel_at(x, y);
}

std::optional<std::uint64_t> DockEntries::docked_panel_body_at(float x, float y) const {
    return dock_feature->docked_panel_body_at(x, y);
}

std::optional<kemu::graphics::Rect> DockEntries::header_panel_rect(std::uint64_t panel) const {
    return dock_feature->header_panel_rect(panel);
}

bool DockEntries::big_slot_accepts(DockKind kind, bool left_side) const {
    return dock_feature->big_slot_accepts(kind, left_side);
}

void DockEntries::toggle_collapsed(DockKind kind) { dock_feature->toggle_collapsed(kind); }

void DockEntries::close_dock_panel(std::uint64_t panel) { dock_feature->close_dock_panel(panel); }

bool DockEntries::dock_left_move(float x, float y) { return dock_feature->dock_left_move(x, y); }

void DockEntries::cancel_dock_drags() { dock_feature->cancel_dock_drags(); }

::vandel::input::TakerResult DockEntries::route_dock_pointer(const kemu::platform::InputEvent& event) {
    return dock_feature->route_dock_pointer(event);
}

float DockEntries::dock_ui_scale() const { return dock_feature->dock_ui_scale(); }


void DockEntries::sync_dock_root(kemu::ui::tree::Ui& tree) { dock_feature->sync_dock_root(tree); }

void DockEntries::sync_panel_roots(kemu::ui::tree::Ui& tree) { dock_feature->sync_panel_roots(tree); }

std::vector<std::pair<std::string_view, std::optional<std::pair<kemu::graphics::Layer, float>>>>
DockEntries::paint_panel_roots() const {
    return dock_feature->paint_panel_roots();
}

void DockEntries::refresh_panel_hits() { dock_feature->refresh_panel_hits(); }

void DockEntries::scroll_dock_panel(std::uint64_t panel, float delta) { dock_feature->scroll_dock_panel(panel, delta); }

}  // namespace vandel::app::dock
