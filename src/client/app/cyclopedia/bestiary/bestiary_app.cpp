// The bestiary's entries on ClientApp: its messages (classes, creatures, paging, search, tracking, charms and
// the creature page's lists), the tab's key, the tracked creatures and their record, and the tracker panel's
// press and clicks. The rules themselves are free functions (rules.hpp). UI thread.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/bestiary/rules.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "client/windows/cyclopedia/bestiary/bestiary.hpp"
#include "ui/case_mapping.hpp"

namespace vandel {

namespace {

namespace ab = app::cyclopedia::bestiary;
namespace wc = windows::cyclopedia;
namespace wcb = windows::cyclopedia::bestiary;
using View = ab::BestiaryView;
using Tag = ui_host::CyclopediaMsg::Tag;

constexpr std::string_view tracked_record = "bestiary_tracked";
constexpr std::uint32_t tracker_toggle = 8;
constexpr std::uint16_t assign_minor_text = 652, assign_major_text = 653, clear_minor_text = 654, clear_major_text = 655;

const ab::Rows& no_rows() {
    static const ab::Rows none;
    return none;
}

const ab::Rows& cached_rows(const ClientApp& app) {
    const auto& list = app.cyclopedia.cache.bestiary_list;
    return list ? list->rows : no_rows();
}

// The detail of the creature page shown, when it has arrived.
std::optional<kemu::game::cyclopedia::CreatureDetail> shown_detail(const ClientApp& app) {
    const auto& b = app.cyclopedia.ui.bestiary;
    const auto id = b.view.creature();
    if (!id) return std::nullopt;
    const auto it = b.details.find(*id);
    if (it == b.details.end()) return std::nullopt;
    return it->second;
}

bool inside(const kemu::graphics::Rect& r, float x, float y) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; }

}  // namespace

void ClientApp::apply_bestiary_msg(const ui_host::CyclopediaMsg& msg) {
    auto& b = cyclopedia.ui.bestiary;
    const auto* number = std::get_if<std::uint64_t>(&msg.payload);
    const auto* flag = std::get_if<bool>(&msg.payload);
    const auto* amount = std::get_if<float>(&msg.payload);
    switch (msg.tag) {
        case Tag::OpenClass:
            if (number) b.push(View{View::Class{static_cast<std::size_t>(*number)}});
            return;
        case Tag::OpenCreature:
            if (number && *number <= 0xFFFF) open_bestiary_creature(static_cast<std::uint16_t>(*number));
            return;
        case Tag::BestiaryPage:
            if (flag) bestiary_page(*flag);
            return;
        case Tag::FocusBestiarySearch: b.search_focus = true; return;
        case Tag::ResetBestiary:
            b.search.clear();
            b.back.clear();
            b.show(View{View::Classes{}});
            return;
        case Tag::ToggleBestiaryTrack: return toggle_bestiary_track();
        case Tag::ToggleBestiaryTracker: return toggle_bestiary_tracker();
        case Tag::BestiaryCharm:
            if (number && *number <= 1) bestiary_charm(static_cast<std::uint8_t>(*number));
            return;
        case Tag::BestiaryLootScroll:
            if (amount) bestiary_scroll(true, *amount);
            return;
        case Tag::BestiaryLocationsScroll:
            if (amount) bestiary_scroll(false, *amount);
            return;
        case Tag::BestiaryLootScrollTo:
            if (amount) b.loot_scroll = *amount;
            return;
        case Tag::BestiaryLocationsScrollTo:
            if (amount) b.locations_scroll = *amount;
            return;
        default: return;
    }
}

std::size_t ClientApp::bestiary_page(bool forward) {
    auto& b = cyclopedia.ui.bestiary;
    const std::size_t count = ab::card_count(b.view, cached_rows(*this), b.kills, b.search);
    b.page = ab::step_page(b.page, count, forward);
    return b.page;
}

float ClientApp::bestiary_scroll(bool loot, float delta) {
    auto& b = cyclopedia.ui.bestiary;
    if (loot) {
        b.loot_scroll = ab::scroll_by(b.loot_scroll, bestiary_loot_content_h() - ab::loot_view_height, delta, ab::loot_step);
        return b.loot_scroll;
    }
    b.locations_scroll = ab::scroll_by(b.locations_scroll, bestiary_locations_content_h() - ab::locations_view_height,
                                       delta, ab::locations_step);
    return b.locations_scroll;
}

float ClientApp::bestiary_loot_content_h() const { return wcb::loot_content_height(shown_detail(*this)); }

float ClientApp::bestiary_locations_content_h() const {
    return wcb::location_line_height * static_cast<float>(wcb::location_lines(shown_detail(*this)).size());
}

wc::BestiaryKey ClientApp::bestiary_key() const {
    const auto& b = cyclopedia.ui.bestiary;
    const auto& rows = cached_rows(*this);
    wc::CharmButtons charms;
    if (const auto id = b.view.creature()) {
        const auto row = std::ranges::find(rows, *id, &kemu::game::cyclopedia::BestiaryRow::id);
        if (row != rows.end()) {
            const auto detail = b.details.find(*id);
            const std::uint8_t stage = detail == b.details.end() ? 0 : detail->second.stage;
            charms = bestiary_charm_buttons(kemu::ui::case_mapping::lower(row->name), stage >= 2, stage >= 3);
        }
    }
    return ab::bestiary_key(b, rows, cyclopedia.cache.thresholds, charms);
}

wc::CharmButtons ClientApp::bestiary_charm_buttons(std::string_view name, bool minor_open, bool major_open) const {
    // The charm controller says what each category holds on the creature; the stage says what may be assigned.
    const auto button = [&](std::uint8_t category, bool open, std::uint16_t assign, std::uint16_t clear) {
        const auto held = app::cyclopedia::charms::creature_charm_button(cyclopedia.cache, name, std::nullopt, category);
        const bool assigned = held.assigned.has_value();
        return wc::CharmButton{open || assigned, assigned ? clear : assign};
    };
    return wc::CharmButtons{button(1, minor_open, assign_minor_text, clear_minor_text),
                            button(0, major_open, assign_major_text, clear_major_text)};
}

void ClientApp::bestiary_charm(std::uint8_t category) {
    const auto& b = cyclopedia.ui.bestiary;
    std::optional<std::string> name;
    if (const auto id = b.view.creature()) {
        const auto& rows = cached_rows(*this);
        const auto row = std::ranges::find(rows, *id, &kemu::game::cyclopedia::BestiaryRow::id);
        if (row != rows.end()) name = kemu::ui::case_mapping::lower(row->name);
    }
    press_creature_charm(std::move(name), category);
}

void ClientApp::ensure_bestiary_tracked() {
    auto& b = cyclopedia.ui.bestiary;
    if (!character) return;
    const std::pair identity{character->world, character->character};
    if (b.tracked_for == identity) return;
    const auto record = char_blob_load(tracked_record);
    b.tracked = record ? settings::decode_bestiary_tracked(*record) : std::vector<std::string>{};
    b.tracked_for = identity;
}

void ClientApp::toggle_bestiary_track() {
    auto& b = cyclopedia.ui.bestiary;
    const auto id = b.view.creature();
    if (!id || ab::kills_of(b.kills, *id) == 0) return;
    const auto& rows = cached_rows(*this);
    const auto row = std::ranges::find(rows, *id, &kemu::game::cyclopedia::BestiaryRow::id);
    if (row == rows.end()) return;
    const std::string name = kemu::ui::case_mapping::lower(row->name);
    ensure_bestiary_tracked();
    if (ab::toggle_tracked(b.tracked, name) == ab::TrackChange::Full) {
        status_message("You can track at most " + std::to_string(settings::kBestiaryTrackedMax) + " creatures.");
        return;
    }
    if (auto saved = char_blob_save(tracked_record, settings::encode_bestiary_tracked(b.tracked)); !saved) {
        spdlog::error("bestiary: saving tracked kills failed e={}", saved.error().message());
    }
}

void ClientApp::toggle_bestiary_tracker() { apply_topmenu_toggle(tracker_toggle); }

std::vector<windows::bestiary_tracker::TrackerRow> ClientApp::tracker_rows() const {
    const auto& list = cyclopedia.cache.bestiary_list;
    if (!list) return {};
    const auto& b = cyclopedia.ui.bestiary;
    return ab::tracker_rows(b.tracked, list->rows, b.kills, cyclopedia.cache.thresholds);
}

bool ClientApp::bestiary_tracker_press(float x, float y) {
    auto& b = cyclopedia.ui.bestiary;
    b.tracker_pressed = false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    if (modal_open_except(255) || !dock_kind_visible(kind)) return false;
    const auto frame = dock_item_frame(kind);
    if (!frame || !inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y)) return false;
    if (app::containers::topmost_window_at(container_windows, x, y) || over_topmenu(x, y)) return false;
    // The bottom grip band belongs to the dock's resizing.
    if (y >= frame->frame.y + frame->frame.h - 5) return false;
    b.tracker_pressed = true;
    return true;
}

bool ClientApp::bestiary_tracker_click(float x, float y) {
    auto& b = cyclopedia.ui.bestiary;
    const bool pressed = std::exchange(b.tracker_pressed, false);
    if (modal_open_except(255)) return false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    const auto frame = dock_kind_visible(kind) ? dock_item_frame(kind) : std::nullopt;
    const bool over = frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) &&
                      !app::containers::topmost_window_at(container_windows, x, y);
    if (!over) return pressed;
    if (over_topmenu(x, y)) return true;
    const auto index = dock_index_of(kind);
    if (index && dock.items[*index].collapsed) return true;
    if (y >= frame->frame.y + frame->frame.h - 5) return true;
    for (const auto& [rect, id] : bestiary_row_hits) {
        if (!inside(rect, x, y)) continue;
        open_cyclopedia_bestiary();
        open_bestiary_creature(id);
        return true;
    }
    return true;
}

bool ClientApp::right_click_bestiary_tracker(float x, float y) {
    if (modal_open_except(255)) return false;
    const auto kind = dock::DockKind::panel(dock::bestiary_tracker_panel);
    const auto frame = dock_kind_visible(kind) ? dock_item_frame(kind) : std::nullopt;
    return frame && inside(kemu::graphics::intersect_clip(frame->frame, frame->clip), x, y) &&
           !app::containers::topmost_window_at(container_windows, x, y);
}

}  // namespace vandel
