#pragma once
// ClientApp's names for the entries of the minimap, the Map View panel, the full map and the map marks. The
// record inherits them; each forwards to the feature (minimap_feature.hpp), which the feature host owns. UI
// thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "graphics/layers.hpp"

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace kemu::ui::paint {
class Canvas;
}
namespace vandel::hud::minimap {
struct MinimapView;
}
namespace vandel::hud::dock_panel {
struct PanelKey;
}

namespace vandel::app::minimap {

class MinimapFeature;

class MinimapEntries {
public:
    // At most once a minute unless `closing`.
    void hand_off_minimap(bool closing);
    void ensure_minimap_prefs();
    void set_minimap_zoom(float zoom);
    std::optional<hud::minimap::MinimapView> map_view_at(float x, float y) const;
    std::optional<hud::minimap::MinimapView> fullmap_view() const;
    void close_fullmap();
    void step_fullmap_floor(std::int32_t step);
    kemu::ui::tree::Element mapview_body(const hud::dock_panel::PanelKey& key) const;
    bool paint_panel_root(kemu::ui::tree::Ui& tree, std::string_view id, kemu::ui::paint::Canvas& canvas,
                          std::optional<std::pair<kemu::graphics::Layer, float>> band);
    bool open_map_mark_menu(float x, float y);
    void load_map_marks();
    void save_map_marks();

    // Set once when the features are declared.
    MinimapFeature* minimap = nullptr;
};

}  // namespace vandel::app::minimap
