#pragma once
// The full map window's toolbar root and what its buttons do to the full map's view. UI thread only.

#include "client/ui_host/msg.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::minimap {

// Each frame: opens the toolbar root "fullmap" when the full map opens (its pictures read again), closes it when
// the map closes, and while open makes it inert under a menu, a dialog or a prompt, or when `inert` is given.
void sync_fullmap_root(Core& core, bool inert);

// A toolbar button (or its key): floor steps fix the centre on a floor, zoom doubles or halves within 0.125..8,
// recentre follows the player again, close closes the map. Ignored while the full map is closed.
void apply_fullmap_msg(Core& core, const ui_host::DialogMsg::FullMap& msg);

}  // namespace vandel::app::minimap
