// ClientApp's minimap entries, each forwarded to the feature. UI thread only.

#include "client/app/minimap/minimap_entries.hpp"

#include "client/app/minimap/minimap_feature.hpp"
#include "client/hud/minimap/minimap_view.hpp"
#include "ui/tree.hpp"

namespace vandel::app::minimap {

void MinimapEntries::hand_off_minimap(bool closing) { minimap->hand_off_minimap(closing); }

void MinimapEntries::ensure_minimap_prefs() { minimap->ensure_minimap_prefs(); }

void MinimapEntries::set_minimap_zoom(float zoom) { minimap->set_minimap_zoom(zoom); }

std::optional<hud::minimap::MinimapView> MinimapEntries::map_view_at(float x, float y) const {
    return minimap->map_view_at(x, y);
}

std::optional<hud::minimap::MinimapView> MinimapEntries::fullmap_view() const { return minimap->fullmap_view(); }

void MinimapEntries::close_fullmap() { minimap->close_fullmap(); }

void MinimapEntries::step_fullmap_floor(std::int32_t step) { minimap->step_fullmap_floor(step); }

kemu::ui::tree::Element MinimapEntries::mapview_body(const hud::dock_panel::PanelKey& key) const {
    return minimap->mapview_body(key);
}

bool MinimapEntries::paint_panel_root(kemu::ui::tree::Ui& tree, std::string_view id, kemu::ui::paint::Canvas& canvas,
                                      std::optional<std::pair<kemu::graphics::Layer, float>> band) {
    return minimap->paint_panel_root(tree, id, canvas, band);
}

bool MinimapEntries::open_map_mark_menu(float x, float y) { return minimap->open_map_mark_menu(x, y); }

void MinimapEntries::load_map_marks() { minimap->load_map_marks(); }

void MinimapEntries::save_map_marks() { minimap->save_map_marks(); }

}  // namespace vandel::app::minimap
