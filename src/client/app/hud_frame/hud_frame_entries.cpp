// ClientApp's HUD frame entries, each forwarded to the feature. UI thread only.

#include "client/app/hud_frame/hud_frame_entries.hpp"

#include "client/app/hud_frame/hud_frame_feature.hpp"

namespace vandel::app::hud_frame {

void HudFrameEntries::render_hud(frame::FrameCtx& ctx, const kemu::ui::tokens::PanelStyle& style,
                                 kemu::base::SteadyTime now) {
    hud_frame->render_hud(ctx, style, now);
}

void HudFrameEntries::draw_bestiary_tracker(kemu::base::SteadyTime now) { hud_frame->draw_bestiary_tracker(now); }

void HudFrameEntries::close_tracker_root(std::string_view id) { hud_frame->close_tracker_root(id); }

std::vector<windows::trackers::TrackerRow> HudFrameEntries::tracker_rows() const { return hud_frame->tracker_rows(); }

void HudFrameEntries::ensure_topbar_prefs() { hud_frame->ensure_topbar_prefs(); }

kemu::graphics::HudLayout HudFrameEntries::hud(float width, float height) const { return hud_frame->hud(width, height); }

kemu::graphics::HudStrips HudFrameEntries::hud_strips() const { return hud_frame->hud_strips(); }

std::optional<hud::topbar::TopbarPrefs> HudFrameEntries::current_topbar_prefs() const {
    return hud_frame->current_topbar_prefs();
}

void HudFrameEntries::toggle_topbar_row(std::size_t row) { hud_frame->toggle_topbar_row(row); }

void HudFrameEntries::sync_topmenu_root(kemu::ui::tree::Ui& tree) { hud_frame->sync_topmenu_root(tree); }

bool HudFrameEntries::topmenu_toggle_on(std::uint32_t id) const { return hud_frame->topmenu_toggle_on(id); }

void HudFrameEntries::apply_topmenu_toggle(std::uint32_t id) { hud_frame->apply_topmenu_toggle(id); }

bool HudFrameEntries::over_topmenu(float x, float y) const { return hud_frame->over_topmenu(x, y); }

}  // namespace vandel::app::hud_frame
