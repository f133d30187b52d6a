#pragma once
// The full map window's toolbar root. UI thread only.

namespace vandel::app {
class Core;
}

namespace vandel::app::minimap {

// Each frame: opens the toolbar root "fullmap" when the full map opens (its pictures read again), closes it when
// the map closes, and while open makes it inert under a menu, a dialog or a prompt, or when `inert` is given.
void sync_fullmap_root(Core& core, bool inert);

}  // namespace vandel::app::minimap
