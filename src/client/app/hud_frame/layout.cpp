// The HUD's regions: the strips the action bars, the top bar and the top menu take, and the layout of the game
// view, the side columns and the console for a window of a size.

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/cell_face.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "platform/window.hpp"

namespace vandel::app::hud_frame {

namespace {

constexpr std::uint32_t min_window_width = 800;
constexpr std::uint32_t min_window_height = 640;

}  // namespace

kemu::graphics::HudLayout HudFrameFeature::hud(float width, float height) const {
    const auto& dock = core.feature<dock::DockFeature>().dock;
    return kemu::graphics::hud_layout_strips(dock.left, dock.right, hud_strips(), width, height, core.chat_height);
}

kemu::graphics::HudStrips HudFrameFeature::hud_strips() const {
    kemu::graphics::HudStrips strips;
    if (top_menu_action_bars) {
        // A setting above 3 counts as 3 bars; the same cap holds for the two sides.
        strips.bottom_bars = std::min<std::uint64_t>(core.settings.action_bars_bottom, 3);
        strips.left_bars = std::min<std::uint64_t>(core.settings.action_bars_left, 3);
        strips.right_bars = std::min<std::uint64_t>(core.settings.action_bars_right, 3);
    }
    // This height stays when the top bar is off, and also when it is on but no preferences are
    // available yet.
    strips.top_bar_height = 19.0f;
    if (core.settings.topbar) {
        if (const auto prefs = current_topbar_prefs()) {
            strips.top_bar_height = app::hud_frame::topbar_height(*prefs);
        }
    }
    strips.top_menu_height = top_menu_hidden ? 0.0f : 24.0f;
    strips.bar_cell = app::hotkeys::cell_side();
    return strips;
}

void HudFrameFeature::keep_window_min_width(kemu::base::SteadyTime) {
    // Measured with one column on each side and the current strips, then rounded up so a fraction
    // of a pixel is not lost: 811.2 asks for 812, while 760.5 ends at the 800 floor.
    const float wanted = std::ceil(kemu::graphics::hud_min_width(1, 1, hud_strips()));
    const std::uint32_t min_width = std::max(min_window_width, kemu::base::saturating_cast<std::uint32_t>(wanted));
    // The window is told only when the width changes. The applied value is recorded inside this
    // branch, so while there is no window nothing counts as applied and a later call tries again;
    // the empty optional makes the first call with a window go through.
    if (core.window && min_width_applied != min_width) {
        core.window->set_min_inner_size({min_width, min_window_height});
        min_width_applied = min_width;
    }
}

}  // namespace vandel::app::hud_frame
