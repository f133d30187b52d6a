#pragma once
// The Map View's well under the pointer: a press and drag pan it (the wheel and the Alt+arrow keys are the
// feature's own steps among the game world's takers, minimap_feature.hpp). UI thread only.

#include <cstdint>

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::minimap {

// A left press at (x, y) over the panel's well starts a pan drag there; true when it did.
bool map_view_press(Core& core, float x, float y);

// The pointer of a pan drag at (x, y): the view moves by the whole squares the pointer travelled (the map follows
// the pointer) and the remainder carries over to the next move; true while a pan drag is under way.
bool map_view_drag(Core& core, float x, float y);

// The whole squares a pointer distance spans at `zoom` pixels a square, toward zero and within ±65536 (more
// than any map is wide); 0 for a distance or zoom that gives no finite number. The Map View's and the full
// map's drags move by it.
std::int32_t whole_squares(float moved, float zoom);

}  // namespace vandel::app::minimap
