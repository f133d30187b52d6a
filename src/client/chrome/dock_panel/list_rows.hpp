#pragma once
// The rows of a side panel's list: a row element placed in the list, and the rows' rectangles as laid
// out, cut to the list's viewport, for the application's click routing.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/color.hpp"
#include "ui/bind.hpp"
#include "ui/input.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::chrome::dock_panel {

// Keys the row by its index and places it `top` px below the list's top, `width` by `height`.
kemu::ui::tree::Element list_row(kemu::ui::tree::Element row, std::size_t index, float width, float height, float top);

// Row i of the list at `rows_path` ("hud/battle/body/rows") paired with ids[i], for the mounted rows, each
// cut to the list's rectangle; rows wholly outside it are left out.
std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> row_hits(const kemu::ui::tree::Ui& tree,
                                                                     std::string_view rows_path,
                                                                     std::span<const std::uint32_t> ids);

// A row that shows a snapshot of row `index`, read from the application every frame through `source`
// (none past the end); it repaints only when the snapshot changed. Rows are hovered but take no clicks:
// the application routes clicks by the rectangles `row_hits` gives.
template <class Snapshot>
struct SnapshotRow : kemu::ui::tree::Widget {
    std::size_t index = 0;
    std::function<std::optional<Snapshot>(kemu::ui::AppRef, std::size_t)> source;
    std::optional<Snapshot> shown;

    std::string_view kind() const override { return "row"; }
    std::uint8_t bind(kemu::ui::AppRef app) override {
        auto fresh = source ? source(app, index) : std::nullopt;
        if (fresh == shown) return kemu::ui::bind::UNCHANGED;
        shown = std::move(fresh);
        return kemu::ui::bind::REPAINT;
    }
    std::uint8_t hit() const override { return kemu::ui::input::PassThrough; }
};

}  // namespace vandel::chrome::dock_panel
