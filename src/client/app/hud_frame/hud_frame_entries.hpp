#pragma once
// ClientApp's names for the entries of the in-game frame: the HUD pass, the trackers' rows, the top bar's rows and
// the top menu. The record inherits them; each forwards to the feature method of the same name
// (hud_frame_feature.hpp), which the feature host owns. The top bar's rows and the tracker rows are answered
// whole, so their small headers come with the names. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "client/app/entries.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "client/app/hud_frame/tracker_keys.hpp"
#include "client/app/toggle_id.hpp"
#include "graphics/hud_layout.hpp"

namespace vandel::app::hud_frame {

class HudFrameEntries : public EntriesBase {
public:
    kemu::graphics::HudLayout hud(float width, float height) const;
    // The bestiary tracker's rows: the tracked creatures with their kills.
    std::vector<TrackerRow> tracker_rows() const;
    void ensure_topbar_prefs();
    std::optional<TopbarPrefs> current_topbar_prefs() const;
    void toggle_topbar_row(std::size_t row);
    void apply_topmenu_toggle(ToggleId id);
};

}  // namespace vandel::app::hud_frame
