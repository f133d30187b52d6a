#pragma once
// The Map View's well under the wheel and the Alt+arrow keys: the wheel zooms it (Ctrl: steps its floor),
// Alt with an arrow pans it. Called by the input routing before the key-to-action mapper. UI thread only.

#include <cstdint>

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::minimap {

// The wheel at (x, y): over the well, a step away zooms in and one towards zooms out, with Ctrl alone the
// floor shown goes up or down one; with Shift or Alt nothing changes. Taken whenever the pointer is over the well.
vandel::input::TakerResult map_view_wheel(Core& core, float x, float y,
                                          const kemu::platform::input::MouseWheel& wheel);

// Alt (without Ctrl or Shift) and an arrow key, while the Map View is shown in the world: the view moves
// max(round(1 / zoom), 1) squares that way and stays there until the player moves.
vandel::input::TakerResult map_view_alt_pan(Core& core, const kemu::platform::input::Key& key);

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
