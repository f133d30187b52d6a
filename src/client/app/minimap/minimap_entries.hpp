#pragma once
// ClientApp's names for the entries of the minimap, the Map View panel, the full map and the map marks. The
// record inherits them; each forwards to the feature method of the same name (minimap_feature.hpp), which the
// feature host owns. UI thread only.

#include <cstdint>
#include <optional>

#include "client/app/entries.hpp"

namespace vandel::app::minimap {
struct MinimapView;
}

namespace vandel::app::minimap {

class MinimapEntries : public EntriesBase {
public:
    void ensure_minimap_prefs();
    void set_minimap_zoom(float zoom);
    std::optional<MinimapView> map_view_at(float x, float y) const;
    std::optional<MinimapView> fullmap_view() const;
    void close_fullmap();
    void step_fullmap_floor(std::int32_t step);
};

}  // namespace vandel::app::minimap
