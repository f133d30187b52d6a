#pragma once
// The full map's toolbar: floor and zoom buttons, the zoom it shows, "Center on me" and Close, in the overlay
// layer over the map drawn across the whole window. Each button's tooltip names the key that does the same.

#include <functional>

#include "client/app/minimap/mapview_root.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::minimap {

// The full map toolbar's pictures are the Map View's floor and zoom pictures (its full-map button is unused).
using FullMapArt = MapViewArt;

// The root "fullmap", centred at the top of the window; `zoom` is read every frame for its label.
ku::tree::RootSpec fullmap_root(const FullMapArt& art, std::function<float(ku::AppRef)> zoom);

}  // namespace vandel::app::minimap
