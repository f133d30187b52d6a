#pragma once
// ClientApp's names for the entries of the dock: its saving, its geometry and fitting, the pointer on it and the
// side-panel roots. The record inherits them; each forwards to the feature method of the same name
// (dock_feature.hpp), which the feature host owns. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/entries.hpp"
#include "client/dock_model/layout.hpp"

namespace vandel::app::dock {

// The dock's feature names its model's types (`DockKind`, `ItemFrame`, ...) as its own.
using namespace dock_model;

class DockEntries : public EntriesBase {
public:
    void persist_dock();

    std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> canonical_cols() const;
    std::optional<kemu::graphics::Rect> extra_big_side_rect(bool left_side) const;
    std::optional<std::size_t> dock_index_of(DockKind kind) const;
    bool dock_kind_visible(DockKind kind) const;
    void fit_docked_in(DockKind kind, bool may_move = true);
    void adjust_cols(bool left_side, bool add);

    std::optional<ItemFrame> dock_item_frame(DockKind kind) const;
    std::optional<kemu::graphics::Rect> header_panel_rect(std::uint64_t panel) const;
    void toggle_collapsed(DockKind kind);

    void refresh_panel_hits();
};

}  // namespace vandel::app::dock
