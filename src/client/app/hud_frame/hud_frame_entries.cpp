// ClientApp's HUD frame entries, each forwarded to the feature. UI thread only.

#include "client/app/hud_frame/hud_frame_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"

namespace vandel::app::hud_frame {

std::vector<TrackerRow> HudFrameEntries::tracker_rows() const {
    return entries_core().feature<HudFrameFeature>().tracker_rows();
}

void HudFrameEntries::ensure_topbar_prefs() { entries_core().feature<HudFrameFeature>().ensure_topbar_prefs(); }

// Computed afresh on each call from the docks, the settings and the top bar's rows, so a kept
// result goes stale when one of them changes.
kemu::graphics::HudLayout HudFrameEntries::hud(float width, float height) const {
    return entries_core().feature<HudFrameFeature>().hud(width, height);
}

std::optional<TopbarPrefs> HudFrameEntries::current_topbar_prefs() const {
    return entries_core().feature<HudFrameFeature>().current_topbar_prefs();
}

void HudFrameEntries::toggle_topbar_row(std::size_t row) {
    entries_core().feature<HudFrameFeature>().toggle_topbar_row(row);
}

// Goes straight to the feature's `toggles` member with the bare id; the feature's own `apply`
// takes a TopMenuToggle message instead.
void HudFrameEntries::apply_topmenu_toggle(ToggleId id) {
    entries_core().feature<HudFrameFeature>().toggles.apply(id);
}

}  // namespace vandel::app::hud_frame
