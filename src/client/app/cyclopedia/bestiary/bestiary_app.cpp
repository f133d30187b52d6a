// The bestiary's ClientApp entries: each hands the controller (controller.hpp) what it needs in a line; the
// tracker panel's press and clicks, which ask the dock and the open windows, are the application's own. UI thread.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/containers/containers_feature.hpp"
#include "client/app/cyclopedia/bestiary/controller.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"

namespace vandel {

namespace {

namespace ab = app::cyclopedia::bestiary;

constexpr std::uint32_t tracker_toggle = 8;

bool inside(const kemu::graphics::Rect& r, float x, float y) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; }

}  // namespace

std::size_t app::cyclopedia::CyclopediaFeature::bestiary_page(bool forward) { return ab::turn_page(ui.bestiary, cache, forward); }

float app::cyclopedia::CyclopediaFeature::bestiary_scroll(bool loot, float delta) { return ab::scroll_list(ui.bestiary, loot, delta); }

float app::cyclopedia::CyclopediaFeature::bestiary_loot_content_h() const { return ab::loot_content_h(ui.bestiary); }

float app::cyclopedia::CyclopediaFeature::bestiary_locations_content_h() const { return ab::locations_content_h(ui.bestiary); }

windows::cyclopedia::BestiaryKey app::cyclopedia::CyclopediaFeature::bestiary_key() const { return ab::bestiary_key(ui.bestiary, cache); }

void app::cyclopedia::CyclopediaFeature::bestiary_charm(std::uint8_t category) {
    press_creature_charm(ab::shown_creature_name(ui.bestiary, cache), category);
}

void app::cyclopedia::CyclopediaFeature::ensure_bestiary_tracked() { ab::ensure_tracked(ui.bestiary, page_env(client.clock.now())); }

void app::cyclopedia::CyclopediaFeature::toggle_bestiary_track() { ab::toggle_track(ui.bestiary, page_env(client.clock.now())); }

void app::cyclopedia::CyclopediaFeature::toggle_bestiary_tracker() { client.apply_topmenu_toggle(tracker_toggle); }

bool app::cyclopedia::CyclopediaFeature::bestiary_tracker_press(float x, float y) {
    auto& b = ui.bestiary;
    b.tracker_pressed = false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    if (client.modal_open_except(255) || !client.dock_kind_visible(kind)) return false;
    const auto frame = client.dock_item_frame(kind);
    if (!frame || !inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y)) return false;
    if (app::containers::topmost_window_at(client.containers->windows, x, y) || client.over_topmenu(x, y)) return false;
    // The bottom grip band belongs to the dock's resizing.
    if (y >= frame->frame.y + frame->frame.h - 5) return false;
    b.tracker_pressed = true;
    return true;
}

bool app::cyclopedia::CyclopediaFeature::bestiary_tracker_click(float x, float y) {
    auto& b = ui.bestiary;
    const bool pressed = std::exchange(b.tracker_pressed, false);
    if (client.modal_open_except(255)) return false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    const auto frame = client.dock_kind_visible(kind) ? client.dock_item_frame(kind) : std::nullopt;
    const bool over = frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) &&
                      !app::containers::topmost_window_at(client.containers->windows, x, y);
    if (!over) return pressed;
    if (client.over_topmenu(x, y)) return true;
    const auto index = client.dock_index_of(kind);
    if (index && client.dock_feature->dock.items[*index].collapsed) return true;
    if (y >= frame->frame.y + frame->frame.h - 5) return true;
    for (const auto& [rect, id] : client.hud_frame->bestiary_row_hits) {
        if (!inside(rect, x, y)) continue;
        open_cyclopedia_bestiary();
        open_bestiary_creature(id);
        return true;
    }
    return true;
}

bool app::cyclopedia::CyclopediaFeature::right_click_bestiary_tracker(float x, float y) {
    if (client.modal_open_except(255)) return false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    const auto frame = client.dock_kind_visible(kind) ? client.dock_item_frame(kind) : std::nullopt;
    return frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) &&
           !app::containers::topmost_window_at(client.containers->windows, x, y);
}

}  // namespace vandel
