// The application's side of the VIP list: its two records per character, the rows and last-seen times of
// each frame, the panel's body and frame, the rows' hits and tooltips, and marking, removing and talking to
// VIPs (adding is the VIP feature's, vip_dialogs_app.cpp). Commands go out only while connected; offline
// nothing changes and the player is told.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/app/client_app.hpp"
#include "client/hud/dock_panel/dock_panel.hpp"
#include "client/hud/dock_panel/list_rows.hpp"
#include "client/hud/vip/vip_root.hpp"
#include "base/text.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace hv = hud::vip;

namespace {

constexpr auto double_click = std::chrono::milliseconds(399);

}  // namespace

void ClientApp::ensure_vip_prefs() {
    if (!character || vip.loaded == character) return;
    std::tie(vip.hide_offline, vip.sort) = hv::parse_vip_prefs(char_blob_load("vip").value_or(""));
    vip.markers = hv::parse_vip_info(char_blob_load("vipinfo").value_or(""));
    vip.loaded = character;
}

void ClientApp::save_vip_prefs() {
    if (auto saved = char_blob_save("vip", hv::vip_prefs_blob(vip.hide_offline, vip.sort)); !saved) {
        spdlog::error("VIP list: saving the prefs failed e={}", saved.error().message());
    }
}

void ClientApp::set_vip_sort(std::uint8_t sort) {
    ensure_vip_prefs();
    vip.sort = std::min<std::uint8_t>(sort, hv::sort_type);
    save_vip_prefs();
}

void ClientApp::set_vip_hide_offline(bool hide) {
    ensure_vip_prefs();
    vip.hide_offline = hide;
    save_vip_prefs();
}

void ClientApp::refresh_vip_rows() {
    ensure_vip_prefs();
    const auto* game = scene.game.get();
    if (game == nullptr) {
        vip.rows.clear();
        return;
    }
    // 1. Going offline is noticed as a change from the last frame.
    const auto now = clock.now();
    for (const auto& e : game->social->vip) {
        const bool online = hv::is_online(e);
        const auto previous = vip.last_online.find(e.id);
        if (!online && previous != vip.last_online.end() && previous->second) vip.went_offline_at[e.id] = now;
        vip.last_online[e.id] = online;
    }
    // 2. The rows in display order.
    vip.rows.clear();
    for (const auto* e : hv::vip_display_order_with(game->social->vip, vip.hide_offline, vip.sort, vip.markers)) {
        const auto marker = vip.markers.find(e->id);
        vip.rows.push_back({e->name, e->id, hv::is_online(*e), marker == vip.markers.end() ? std::uint8_t{0} : marker->second.icon});
    }
    // 3. The scroll offset stays inside the rows.
    const auto kind = dock::DockKind::panel(dock::vip_panel);
    const auto index = dock_index_of(kind);
    const auto frame = dock_item_frame(kind);
    if (!index || !frame || !(frame->frame.h > 0)) return;
    const float content = static_cast<float>(vip.rows.size()) * hv::row_height;
    const float view = hv::view_height(frame->frame.h / dock_ui_scale());
    float& scroll = dock.items[*index].scroll;
    scroll = std::min(std::max(content - view, 0.0f), std::max(scroll, 0.0f));
}

std::uint64_t ClientApp::vip_content_key() const { return vip.rows.size(); }

kemu::ui::tree::Element ClientApp::vip_body(const hud::dock_panel::PanelKey& key) const {
    hv::VipBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    body.count = vip.rows.size();
    body.rows = [](kemu::ui::AppRef a, std::size_t i) -> std::optional<hv::VipRow> {
        const auto& rows = a.get<ClientApp>().vip.rows;
        if (i >= rows.size()) return std::nullopt;
        return rows[i];
    };
    return hv::vip_root(body);
}

void ClientApp::decorate_vip_frame(hud::dock_panel::DockPanel& frame) const {
    namespace ku = kemu::ui;
    frame.count = [](ku::AppRef a) {
        const auto* game = a.get<ClientApp>().scene.game.get();
        if (game == nullptr) return std::string("0/0");
        const auto online = std::ranges::count_if(game->social->vip, [](const auto& e) { return hv::is_online(e); });
        return std::to_string(online) + "/" + std::to_string(game->social->vip.size());
    };
    frame.count_tone = 2;
    ui_host::PanelMsg msg;
    msg.kind = ui_host::PanelMsg::Kind::OpenVipAdd;
    frame.title_button =
        ku::widgets::title_button::TitleButton::make("add", ku::widgets::title_button::TitleGlyph::Extra, ku::strings::Str{185})
            .on_click(ui_host::UiMsg{msg})
            .icon(hv::add_person_mark());
}

void ClientApp::refresh_vip_hits(const kemu::ui::tree::Ui& tree) {
    vip_row_hits.clear();
    vip.panel_rect.reset();
    if (!tree.is_open("hud/vip")) return;
    vip.panel_rect = tree.rect("hud/vip/body");
    std::vector<std::uint32_t> ids;
    for (const auto& row : vip.rows) ids.push_back(row.id);
    vip_row_hits = hud::dock_panel::row_hits(tree, "hud/vip/body/rows", ids);
}

std::optional<std::string> ClientApp::vip_tooltip_at(float x, float y) const {
    for (const auto& [rect, id] : vip_row_hits) {
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        if (const auto marker = vip.markers.find(id); marker != vip.markers.end() && !marker->second.description.empty()) {
            return marker->second.description;
        }
        const auto row = std::ranges::find(vip.rows, id, &hv::VipRow::id);
        if (row == vip.rows.end()) return std::nullopt;
        const auto gone = vip.went_offline_at.find(id);
        std::optional<std::chrono::nanoseconds> since;
        if (gone != vip.went_offline_at.end()) since = clock.now() - gone->second;
        return hv::vip_status_line(row->online, since);
    }
    return std::nullopt;
}

void ClientApp::set_vip_marker(std::uint32_t id, std::string_view description, std::uint8_t icon) {
    ensure_vip_prefs();
    const auto text = kemu::base::trim(description);
    if (text.empty() && icon == 0) {
        vip.markers.erase(id);
    } else {
        vip.markers[id] = {std::string(text), static_cast<std::uint8_t>(icon > 10 ? 0 : icon)};
    }
    if (auto saved = char_blob_save("vipinfo", hv::vip_info_blob(vip.markers)); !saved) {
        spdlog::error("VIP list: saving the markers failed e={}", saved.error().message());
    }
}

void ClientApp::remove_vip(std::uint32_t id) {
    const auto* game = scene.game.get();
    // Offline nothing changes and no undo is offered: the removal never reached the server.
    if (!net) {
        show_walk_failure(app::walk::not_sent_text);
        return;
    }
    if (game != nullptr) {
        if (const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id); e != game->social->vip.end()) {
            offer_undo(app::dialogs::RemovedVip{e->name});
        }
    }
    send_game_command(net::cmd::RemoveVip{id});
    remove_vip_row(id);
}

void ClientApp::remove_vip_row(std::uint32_t id) {
    change_ui_game([&](kemu::game::GameState& state) { std::erase_if(state.social.edit().vip, [&](const auto& e) { return e.id == id; }); });
}

void ClientApp::open_vip_conversation(std::uint32_t id) {
    const auto* game = scene.game.get();
    if (game == nullptr) return;
    const auto e = std::ranges::find(game->social->vip, id, &kemu::game::VipEntry::id);
    if (e == game->social->vip.end()) return;
    if (!net) {
        show_walk_failure(app::walk::not_sent_text);
        return;
    }
    send_game_command(net::cmd::OpenPrivateChannel{e->name});
}

bool ClientApp::click_vip_row(float x, float y) {
    for (const auto& [rect, id] : vip_row_hits) {
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        const auto now = input_time();
        if (vip.last_click && vip.last_click->second == id && now - vip.last_click->first <= double_click) {
            vip.last_click.reset();
            open_vip_conversation(id);
        } else {
            vip.last_click = std::pair{now, id};
        }
        return true;
    }
    return false;
}

}  // namespace vandel
