#pragma once
// The Map View's well under the pointer: a press and drag pan it, by whole squares (the press, the drag, the
// wheel and the Alt+arrow keys are the feature's own steps in the mouse routes and among the game world's
// takers, minimap_feature.hpp). UI thread only.

#include <cstdint>

#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::minimap {

// The whole squares a pointer distance spans at `zoom` pixels a square, toward zero and within ±65536 (more
// than any map is wide); 0 for a distance or zoom that gives no finite number. The Map View's and the full
// map's drags move by it.
std::int32_t whole_squares(float moved, float zoom);

}  // namespace vandel::app::minimap
