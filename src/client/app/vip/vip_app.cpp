// The VIP list in the application: its two records per character, the rows and last-seen times of each frame,
// the panel's body and frame, the rows' hits and tooltips, and marking, removing and talking to VIPs (adding is
// the dialogs', vip_dialogs_app.cpp); ClientApp's names for the list forward to the feature. Commands go out
// only while connected; offline nothing changes and the player is told.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/text.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/vip/vip_entries.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/vip/vip_root.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "game/game_state.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::vip {

void VipEntries::ensure_vip_prefs() { entries_core().feature<VipFeature>().ensure_vip_prefs(); }

void VipEntries::set_vip_sort(std::uint8_t sort) { entries_core().feature<VipFeature>().set_vip_sort(sort); }

void VipEntries::refresh_vip_rows() { entries_core().feature<VipFeature>().refresh_vip_rows(); }

namespace {

// The comparison in click_row includes the limit: two clicks 399 ms apart are a double click, two
// clicks 400 ms apart are not.
constexpr auto double_click = std::chrono::milliseconds(399);

}  // namespace

// Reads both records once per character: list.loaded names the character they belong to, and a
// call for the same one returns at once, so this is cheap to call each frame. The setters call it
// before they change anything. Otherwise a save could write default values over a stored record,
// or a later load could undo the change.
void VipFeature::ensure_vip_prefs() {
    if (!core.character || list.loaded == core.character) return;
    const auto prefs = core.char_blob_load("vip");
    kemu::base::Decoded pref_lines;
    std::tie(list.hide_offline, list.sort) = vip::parse_vip_prefs(prefs.value_or(""), &pref_lines);
    // Both records are saved over by the next change: one that did not decode whole is kept aside first. The
    // sort record always holds its two lines; the markers may be none.
    if (prefs) core.char_blob_decoded("vip", *prefs, pref_lines, {.empty_valid = false});
    const auto info = core.char_blob_load("vipinfo");
    kemu::base::Decoded info_lines;
    list.markers = vip::parse_vip_info(info.value_or(""), &info_lines);
    if (info) core.char_blob_decoded("vipinfo", *info, info_lines);
    // Marked as loaded even when a record was absent, so that the defaults stand and the store is
    // not asked again until the character changes.
    list.loaded = core.character;
}

// A failed save is logged and nothing more: the values in memory stay in force, and the next
// change tries to save again.
void VipFeature::save_prefs() {
    if (auto saved = core.char_blob_save("vip", vip::vip_prefs_blob(list.hide_offline, list.sort)); !saved) {
        spdlog::error("VIP list: saving the prefs failed e={}", saved.error().message());
    }
}

void VipFeature::set_vip_sort(std::uint8_t sort) {
    ensure_vip_prefs();
    // sort_type is the highest order accepted: a larger number, such as 250, becomes sort_type
    // before it is kept and saved.
    list.sort = std::min<std::uint8_t>(sort, vip::sort_type);
    save_prefs();
}

void VipFeature::set_hide_offline(bool hide) {
    ensure_vip_prefs();
    list.hide_offline = hide;
    save_prefs();
}

void VipFeature::refresh_vip_rows() {
    ensure_vip_prefs();
    const auto* game = core.game.get();
    // Without a game the rows go, but the online flags and offline times stay; leave_game is what
    // drops those.
    if (game == nullptr) {
        list.rows.clear();
        return;
    }
    // 1. Going offline is noticed as a change from the last frame.
    const auto now = core.clock.now();
    for (const auto& e : game->social->vip) {
        const bool online = vip::is_online(e);
        const auto previous = list.last_online.find(e.id);
        // An entry needs a previous flag that was true. A VIP first seen offline therefore gets no
        // time, and one that stays offline keeps its first: online in frame 1, offline in frames 2
        // and 3, the time is that of frame 2. Coming back online does not erase the time; the next
        // departure overwrites it.
        if (!online && previous != list.last_online.end() && previous->second) list.went_offline_at[e.id] = now;
        list.last_online[e.id] = online;
    }
    // 2. The rows in display order.
    list.rows.clear();
    // The order holds pointers into the game's VIP list, so that list must not change within this
    // loop.
    for (const auto* e : vip::vip_display_order_with(game->social->vip, list.hide_offline, list.sort, list.markers)) {
        const auto marker = list.markers.find(e->id);
        list.rows.push_back({e->name, e->id, vip::is_online(*e), marker == list.markers.end() ? std::uint8_t{0} : marker->second.icon});
    }
    // 3. The scroll offset stays inside the rows.
    const auto kind = dock_model::DockKind::panel(dock_model::vip_panel);
    auto& dock_feature = core.feature<dock::DockFeature>();
    const auto index = dock_feature.dock_index_of(kind);
    const auto frame = dock_feature.dock_item_frame(kind);
    // With the panel undocked or its frame without height there is no view to clamp against, and
    // the scroll offset is left as it was.
    if (!index || !frame || !(frame->frame.h > 0)) return;
    const float content = static_cast<float>(list.rows.size()) * vip::row_height;
    // The frame's height is divided by the dock's scale so that it is in the same unscaled pixels
    // as row_height.
    const float view = vip::view_height(frame->frame.h / dock_feature.dock_ui_scale());
    float& scroll = dock_feature.dock.items[*index].scroll;
    // With content 200 and view 150 the offset may run from 0 to 50: 80 becomes 50, and -5 becomes
    // 0. When the rows are shorter than the view the upper end is 0, which brings the list back to
    // its top.
    scroll = std::min(std::max(content - view, 0.0f), std::max(scroll, 0.0f));
}

// The number of rows is enough as a key, because body() fixes that number in the element but
// fetches the rows themselves through a callback from the current list.
std::uint64_t VipFeature::content_key() const { return list.rows.size(); }

kemu::ui::tree::Element VipFeature::body(const chrome::dock_panel::PanelKey& key) const {
    vip::VipBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    body.count = list.rows.size();
    body.rows = [](kemu::ui::AppRef a, std::size_t i) -> std::optional<vip::VipRow> {
        const auto& rows = a.get<VipFeature>().list.rows;
        // The list can have shrunk since the body was built with its count, so an index past the
        // end yields no row.
        if (i >= rows.size()) return std::nullopt;
        return rows[i];
    };
    return vip::vip_root(body);
}

void VipFeature::decorate_frame(chrome::dock_panel::DockPanel& frame) const {
    namespace ku = kemu::ui;
    // Counts in the game's list and not in list.rows, so VIPs hidden by hide_offline are included:
    // one online of three shows "1/3" even while a single row is visible.
    frame.count = [](ku::AppRef a) {
        const auto* game = a.get<Core>().game.get();
        if (game == nullptr) return std::string("0/0");
        const auto online = std::ranges::count_if(game->social->vip, [](const auto& e) { return vip::is_online(e); });
        return std::to_string(online) + "/" + std::to_string(game->social->vip.size());
    };
    frame.count_tone = 2;
    frame.title_button =
        ku::widgets::title_button::TitleButton::make("add", ku::widgets::title_button::TitleGlyph::Extra, ku::strings::str::add_to_vip_list)
            .on_click(ui_bridge::UiMsg{vip::OpenVipAdd{}})
            .icon(vip::add_person_mark());
}

// Hits and panel rectangle are emptied before the check for an open panel, so a closed panel
// leaves nothing behind to click or hover.
void VipFeature::refresh_hits(const kemu::ui::tree::Ui& tree) {
    auto& hits = core.feature<dock::DockFeature>().vip_row_hits;
    hits.clear();
    list.panel_rect.reset();
    if (!tree.is_open("hud/vip")) return;
    list.panel_rect = tree.rect("hud/vip/body");
    std::vector<std::uint32_t> ids;
    // The ids are in the order of list.rows, the same order in which body() serves rows by index;
    // that is what ties a laid-out row to its VIP.
    for (const auto& row : list.rows) ids.push_back(row.id);
    hits = chrome::dock_panel::row_hits(tree, "hud/vip/body/rows", ids);
}

// The player's own description wins over the status line. A marker with an icon but no description
// still falls through to the status.
std::optional<std::string> VipFeature::tooltip_at(float x, float y) const {
    for (const auto& [rect, id] : core.feature<dock::DockFeature>().vip_row_hits) {
        // Left and top edges belong to the row, right and bottom do not. A row at y 20 with height
        // 14 covers 20 up to but not including 34, so a point on the border of two rows hits one
        // of them.
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        if (const auto marker = list.markers.find(id); marker != list.markers.end() && !marker->second.description.empty()) {
            return marker->second.description;
        }
        const auto row = std::ranges::find(list.rows, id, &vip::VipRow::id);
        // The hits come from an earlier layout, so their id may have left the rows since.
        if (row == list.rows.end()) return std::nullopt;
        const auto gone = list.went_offline_at.find(id);
        std::optional<std::chrono::nanoseconds> since;
        // Stays unset for a VIP that was not seen going offline, and the status line is then made
        // without a duration.
        if (gone != list.went_offline_at.end()) since = core.clock.now() - gone->second;
        return vip::vip_status_line(row->online, since);
    }
    return std::nullopt;
}

bool VipFeature::vip_row_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    // A row under a panel floating over the list shows nothing.
    if (!core.ui_uncovered_at("hud/vip", x, y)) return false;
    return answer_tooltip(tooltip_at(x, y), tooltip);
}

// Replaces both the description and the icon of a VIP. Blank text with icon 0 removes the entry,
// so the record holds no line for a VIP without either. The whole marker table is saved each time,
// and a failed save leaves the change in memory.
void VipFeature::set_marker(std::uint32_t id, std::string_view description, std::uint8_t icon) {
    ensure_vip_prefs();
    const auto text = kemu::base::trim(description);
    if (text.empty() && icon == 0) {
        list.markers.erase(id);
    } else {
        // Icons run from 1 to 10; a larger number is stored as 0, which is no marker.
        list.markers[id] = {std::string(text), static_cast<std::uint8_t>(icon > 10 ? 0 : icon)};
    }
    if (auto saved = core.char_blob_save("vipinfo", vip::vip_info_blob(list.markers)); !saved) {
        spdlog::error("VIP list: saving the markers failed e={}", saved.error().message());
    }
}

void VipFeature::remove(std::uint32_t id) {
    const auto* game = core.game.get();
    // Offline nothing changes and no undo is offered: the removal never reached the server.
    if (!core.net) {
        core.show_walk_failure(not_sent_text);
        return;
    }
    if (game != nullptr) {
        // The name for the undo offer has to be looked up before remove_vip_row drops the entry.
        // An id that is not listed gets no offer, though the command is still sent.
        if (const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id); e != game->social->vip.end()) {
            core.feature<dialogs::undo::UndoFeature>().offer(dialogs::undo::RemovedVip{e->name});
        }
    }
    core.send_game_command(net::cmd::RemoveVip{id});
    // The row goes at once, without waiting for an answer from the server.
    remove_vip_row(id);
}

void VipFeature::remove_vip_row(std::uint32_t id) {
    core.change_ui_game([&](kemu::game::GameState& state) { std::erase_if(state.social.edit().vip, [&](const auto& e) { return e.id == id; }); });
}

// The command carries the name, so the id must still be in the list. That is checked before the
// connection: a stale id does nothing silently, while a listed VIP offline tells the player.
void VipFeature::open_vip_conversation(std::uint32_t id) {
    const auto* game = core.game.get();
    if (game == nullptr) return;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    if (e == game->social->vip.end()) return;
    if (!core.net) {
        core.show_walk_failure(not_sent_text);
        return;
    }
    core.send_game_command(net::cmd::OpenPrivateChannel{e->name});
}

// Returns true when a row was hit, whether or not the click opened a conversation. A second click
// counts as double only on the same VIP, so clicking two rows in quick succession just remembers
// the later one.
bool VipFeature::click_row(float x, float y) {
    for (const auto& [rect, id] : core.feature<dock::DockFeature>().vip_row_hits) {
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        const auto now = core.input_time();
        if (list.last_click && list.last_click->second == id && now - list.last_click->first <= double_click) {
            // Forgetting the click makes a third one start a new pair: clicks at 0, 300 and 500 ms
            // open one conversation, not two.
            list.last_click.reset();
            open_vip_conversation(id);
        } else {
            list.last_click = std::pair{now, id};
        }
        return true;
    }
    return false;
}

bool VipFeature::click_on_row(kemu::platform::Modifiers, float x, float y) { return click_row(x, y); }

}  // namespace vandel::app::vip
