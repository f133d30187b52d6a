#pragma once
// ClientApp's names for the entries of the dock: its restore, saving and leaving, the container windows it
// places, its geometry and fitting, the pointer on it and the side-panel roots. The record inherits them; each
// forwards to the feature (dock_feature.hpp), which the feature host owns. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/dock/layout.hpp"
#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace kemu::graphics {
struct Layer;
}
namespace kemu::ui::tree {
class Ui;
}
namespace vandel::persist {
struct CharacterKey;
}

namespace vandel::app::dock {

// Code anywhere under vandel::app names the dock's model `dock::` (client/dock), as the rest of the client does;
// this namespace is found first from there, so it lets those names through.
using namespace ::vandel::dock;

class DockFeature;

class DockEntries {
public:
    void restore_dock(const persist::CharacterKey& who);
    void leave_dock();
    void persist_dock();
    void persist_dock_now();
    void prune_hidden();
    void place_saved_container(DockKind kind, const SavedDock& record, float natural);
    void place_new_container(DockKind kind, bool has_parent, float natural);

    std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> canonical_cols() const;
    std::optional<kemu::graphics::Rect> extra_big_side_rect(bool left_side) const;
    const DockLayout& dock_layout() const;
    std::optional<std::size_t> dock_index_of(DockKind kind) const;
    bool dock_kind_visible(DockKind kind) const;
    void fit_docked_in(DockKind kind, bool may_move = true);
    void fit_dock_columns();
    // The frame build's dock step.
    void dock_frame_step();
    void adjust_cols(bool left_side, bool add);

    std::optional<ItemFrame> dock_item_frame(DockKind kind) const;
    std::optional<DockKind> dock_resize_at(float x, float y) const;
    std::optional<std::uint64_t> floating_panel_at(float x, float y) const;
    std::optional<std::uint64_t> docked_panel_body_at(float x, float y) const;
    std::optional<kemu::graphics::Rect> header_panel_rect(std::uint64_t panel) const;
    bool big_slot_accepts(DockKind kind, bool left_side) const;
    void toggle_collapsed(DockKind kind);
    void close_dock_panel(std::uint64_t panel);
    bool dock_left_move(float x, float y);
    void cancel_dock_drags();
    // The input path's one call for pointer events, before the panels' roots see them.
    ::vandel::input::TakerResult route_dock_pointer(const kemu::platform::InputEvent& event);
    float dock_ui_scale() const;
    void sync_dock_root(kemu::ui::tree::Ui& tree);

    void sync_panel_roots(kemu::ui::tree::Ui& tree);
    std::vector<std::pair<std::string_view, std::optional<std::pair<kemu::graphics::Layer, float>>>>
    paint_panel_roots() const;
    void refresh_panel_hits();
    void scroll_dock_panel(std::uint64_t panel, float delta);

    // Set once when the features are declared.
    DockFeature* dock_feature = nullptr;
};

}  // namespace vandel::app::dock
