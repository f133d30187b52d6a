// The cyclopedia feature's bestiary steps: each hands the controller (controller.hpp) what it needs in a line; the
// tracker panel's press and clicks ask the dock, the top menu and the container windows through their own
// features. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/bestiary/controller.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "graphics/layers.hpp"

namespace vandel::app::cyclopedia {

namespace {


// The left and top edges count as inside, the right and bottom ones do not, so two rectangles that
// touch do not both claim a point, and one of zero width or height holds none.
bool inside(const kemu::graphics::Rect& r, float x, float y) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; }

// A container window stands over the point.
bool under_window(const app::Core& core, float x, float y) {
    return app::containers::topmost_window_at(core.feature<app::containers::ContainersFeature>().windows, x, y) != nullptr;
}

}  // namespace

float CyclopediaFeature::bestiary_loot_content_h() const { return bestiary::loot_content_h(ui.bestiary); }

float CyclopediaFeature::bestiary_locations_content_h() const { return bestiary::locations_content_h(ui.bestiary); }

BestiaryKey CyclopediaFeature::bestiary_key() const { return bestiary::bestiary_key(ui.bestiary, cache); }

void CyclopediaFeature::bestiary_charm(std::uint8_t category) {
    press_creature_charm(bestiary::shown_creature_name(ui.bestiary, cache), category);
}

void CyclopediaFeature::ensure_bestiary_tracked() { bestiary::ensure_tracked(ui.bestiary, page_env(core.clock.now())); }

void CyclopediaFeature::toggle_bestiary_tracker() {
    core.feature<app::hud_frame::HudFrameFeature>().toggles.apply(ToggleId::BestiaryTracker);
}

// True when the press lands on the visible part of the tracker with nothing over it. The flag it
// sets is what bestiary_tracker_click later reads to tell whether the press began here.
bool CyclopediaFeature::bestiary_tracker_press(float x, float y) {
    auto& b = ui.bestiary;
    // Cleared before any early return, so a press elsewhere cannot leave an older one standing for
    // the next click.
    b.tracker_pressed = false;
    const auto& dock_feature = core.feature<app::dock::DockFeature>();
    const auto kind = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);
    if (core.modal_open() || !dock_feature.dock_kind_visible(kind)) return false;
    const auto frame = dock_feature.dock_item_frame(kind);
    // The frame is cut to its clip first, so a part of the panel that is clipped away takes no
    // press.
    if (!frame || !inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y)) return false;
    if (under_window(core, x, y) || core.feature<app::hud_frame::HudFrameFeature>().over_topmenu(x, y)) return false;
    // A grip band belongs to the dock's resizing.
    if (bestiary_tracker_resize_grip_at(x, y)) return false;
    b.tracker_pressed = true;
    return true;
}

// True when the click is used up here, whether or not it opened a creature. The rows' rectangles
// come from the HUD frame's hit list, paired with the creature ids.
bool CyclopediaFeature::bestiary_tracker_click(float x, float y) {
    auto& b = ui.bestiary;
    // Read and cleared in one step ahead of the modal check, so the press is spent even when a
    // modal opened in between.
    const bool pressed = std::exchange(b.tracker_pressed, false);
    if (core.modal_open()) return false;
    const auto& dock_feature = core.feature<app::dock::DockFeature>();
    const auto& hud_frame = core.feature<app::hud_frame::HudFrameFeature>();
    const auto kind = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);
    const auto frame = dock_feature.dock_kind_visible(kind) ? dock_feature.dock_item_frame(kind) : std::nullopt;
    const bool over = frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) && !under_window(core, x, y);
    // A click ending off the panel, or under a container window, still counts as handled when its
    // press began on the panel.
    if (!over) return pressed;
    if (hud_frame.over_topmenu(x, y)) return true;
    const auto index = dock_feature.dock_index_of(kind);
    // A collapsed panel uses up the click without looking at the row rectangles.
    if (index && dock_feature.dock.items[*index].collapsed) return true;
    if (bestiary_tracker_resize_grip_at(x, y)) return true;
    for (const auto& [rect, id] : hud_frame.bestiary_row_hits) {
        if (!inside(rect, x, y)) continue;
        // The tab is opened before the creature is chosen, and the return ends the loop, so at
        // most one row answers a click.
        open_cyclopedia_bestiary();
        open_bestiary_creature(id);
        return true;
    }
    return true;
}

bool CyclopediaFeature::bestiary_tracker_resize_grip_at(float x, float y) const {
    const auto& dock_feature = core.feature<app::dock::DockFeature>();
    // 1. The bottom band of either Big Slot.
    for (const bool left_side : {true, false}) {
        const auto slot = dock_feature.extra_big_side_rect(left_side);
        if (!slot) continue;
        // The band runs from 5 px above the slot's bottom edge to 1 px below it, both ends
        // included: a slot with y 100 and h 200 has it from 295 to 301.
        const float bottom = slot->y + slot->h;
        if (slot->x <= x && x <= slot->x + slot->w && bottom - 5 <= y && y <= bottom + 1) return true;
    }
    // 2. The bottom band of a shown item that has one and is not collapsed.
    const auto kind = dock_feature.dock_resize_at(x, y);
    if (!kind) return false;
    const auto index = dock_feature.dock_index_of(*kind);
    // A kind the dock gives no index for counts as a grip; one with an index does only while it is
    // not collapsed.
    return !index || !dock_feature.dock.items[*index].collapsed;
}

// Only tells whether the point is on the visible tracker; unlike the left click it tests neither
// the top menu nor the resize grips, and it leaves tracker_pressed alone.
bool CyclopediaFeature::right_click_bestiary_tracker(float x, float y) {
    if (core.modal_open()) return false;
    const auto& dock_feature = core.feature<app::dock::DockFeature>();
    const auto kind = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);
    const auto frame = dock_feature.dock_kind_visible(kind) ? dock_feature.dock_item_frame(kind) : std::nullopt;
    return frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) && !under_window(core, x, y);
}

}  // namespace vandel::app::cyclopedia
