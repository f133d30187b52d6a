// ClientApp's minimap entries, each forwarded to the feature. UI thread only.

#include "client/app/minimap/minimap_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::minimap {

void MinimapEntries::ensure_minimap_prefs() { entries_core().feature<MinimapFeature>().ensure_minimap_prefs(); }

// The value goes on unchecked; the feature clamps it into 0.5..8 before saving, so 20 ends up as
// 8.
void MinimapEntries::set_minimap_zoom(float zoom) { entries_core().feature<MinimapFeature>().set_minimap_zoom(zoom); }

// Returning the optional by value needs the complete MinimapView, which the header only
// forward-declares; minimap_view.hpp supplies it here.
std::optional<MinimapView> MinimapEntries::map_view_at(float x, float y) const {
    return entries_core().feature<MinimapFeature>().map_view_at(x, y);
}

std::optional<MinimapView> MinimapEntries::fullmap_view() const {
    return entries_core().feature<MinimapFeature>().fullmap_view();
}

void MinimapEntries::close_fullmap() { entries_core().feature<MinimapFeature>().close_fullmap(); }

// The step keeps its sign, and no floor range is checked at this level.
void MinimapEntries::step_fullmap_floor(std::int32_t step) {
    entries_core().feature<MinimapFeature>().step_fullmap_floor(step);
}

}  // namespace vandel::app::minimap
