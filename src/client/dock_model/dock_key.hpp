#pragma once
// The memo key of the dock's UI root "hud/dock": what its drop zones, grips and column buttons are built
// from, in the toolkit's logical units. The root is rebuilt only when the key changes.

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::dock_model {

struct ColumnButton {
    kemu::graphics::Rect rect;
    bool two_columns = false;  // its side has two columns: the click removes one
    bool operator==(const ColumnButton&) const = default;
};

struct DockKey {
    float width = 0, height = 0;
    std::vector<kemu::graphics::Rect> columns;
    std::vector<std::pair<std::uint64_t, kemu::graphics::Rect>> grips;  // panel number, grip
    ColumnButton left_button, right_button;
    bool operator==(const DockKey&) const = default;
};

}  // namespace vandel::dock_model
