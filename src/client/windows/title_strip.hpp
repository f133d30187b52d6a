#pragma once
// The empty strip along a window's title that drags the window: 16 px high, from the left edge to `right` px
// short of the right edge (where the close button stays its own), keyed "title".

#include "ui/tree.hpp"

namespace vandel::windows {

kemu::ui::tree::Element title_strip(float right);

}  // namespace vandel::windows
