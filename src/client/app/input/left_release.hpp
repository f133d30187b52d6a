#pragma once
// What the release after a left drag carries through its route's steps (declare_left_up_route): where the
// pointer was left, and, once the core's step has taken it from the drag, the item the drag carried, which the
// steps after it place where they find room for it. UI thread only.

#include <optional>

#include "client/app/drag/item_drag_origin.hpp"

namespace kemu::dat {
struct ThingType;
}

namespace vandel::app {

struct LeftRelease {
    // Where the pointer was left: the last point of the drag.
    float x = 0;
    float y = 0;
    // The item the drag carried and where from.
    std::optional<drag::ItemDragOrigin> carried;
    // Its type, none without the type table or when the table lacks it; an unknown type counts as stackable.
    const kemu::dat::ThingType* type = nullptr;
    // Whether the carried item stacks, by its type.
    bool stackable() const;
    // The carried item's step was reached: the drag is over, whichever step takes the release after it.
    bool drag_over = false;
};

}  // namespace vandel::app
