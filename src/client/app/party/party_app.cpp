// The application's side of the party panel: the view and layout of each frame, the panel's body, frame
// and Join hits, joining a party, and the invitation lines and ring arrows the HUD pass draws.

#include <algorithm>
#include <cstring>

#include "client/app/client_app.hpp"
#include "client/hud/dock_panel/dock_panel.hpp"
#include "client/hud/party/party_panel.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace hp = hud::party;

namespace {

// FNV-1a over the values that give the root its structure.
struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    template <class T>
    void add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

}  // namespace

void ClientApp::refresh_party_panel() {
    party_view = std::make_shared<hp::PartyView>(hp::party_view(in_world ? scene.game.get() : nullptr));
    party_layout.reset();
    const auto kind = dock::DockKind::panel(dock::party_panel);
    const auto index = dock_index_of(kind);
    const auto frame = dock_item_frame(kind);
    if (!in_world || !index || !frame || !(frame->frame.h > 0) || !dock_kind_visible(kind)) return;
    const float available = std::max(frame->frame.h / dock_ui_scale() - 22 - 2, 0.0f);
    const float content = hp::party_layout(*party_view, available, 0).content;
    float& scroll = dock.items[*index].scroll;
    scroll = std::min(std::max(content - available, 0.0f), std::max(scroll, 0.0f));
    party_layout = std::make_shared<hp::PartyLayout>(hp::party_layout(*party_view, available, scroll));
}

std::uint64_t ClientApp::party_content_key() const {
    if (!party_layout || !party_view) return 0;
    Fnv f;
    for (const auto& r : party_layout->rows) {
        f.add(r.kind);
        f.add(r.a);
        f.add(r.b);
        f.add(r.y);
        f.add(r.h);
    }
    for (const auto& [y, id] : party_layout->pins) {
        f.add(y);
        f.add(id);
    }
    f.add(party_layout->content);
    f.add(party_view->members.size());
    f.add(party_view->invited.size());
    return f.h;
}

kemu::ui::tree::Element ClientApp::party_body(const hud::dock_panel::PanelKey& key) const {
    hp::PartyBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    if (party_layout) body.layout = *party_layout;
    body.view = [](kemu::ui::AppRef a) { return a.get<ClientApp>().party_view.get(); };
    return hp::party_root(body);
}

void ClientApp::decorate_party_frame(hud::dock_panel::DockPanel& frame) const {
    if (!party_view || party_view->members.empty()) return;
    const auto n = party_view->members.size(), m = party_view->invited.size();
    std::string text = std::to_string(n);
    if (m > 0) text += " (+" + std::to_string(m) + ")";
    frame.count = [text](kemu::ui::AppRef) { return text; };
    frame.count_tone = 2;
}

void ClientApp::refresh_party_hits(const kemu::ui::tree::Ui& tree) {
    party_invite_hits.clear();
    party_rows_rect.reset();
    if (!tree.is_open("hud/party") || !party_layout) return;
    const auto rows = tree.rect("hud/party/body/rows");
    if (!rows) return;
    party_rows_rect = rows;
    for (std::size_t i = 0; i < party_layout->rows.size(); ++i) {
        const auto& row = party_layout->rows[i];
        if (row.kind != hp::RowKind::Invitation || !party_view || row.a >= party_view->sections.size()) continue;
        const auto join = tree.rect("hud/party/body/rows/" + std::to_string(i) + "/join");
        if (!join) continue;
        const bool inside = join->x >= rows->x && join->y >= rows->y && join->x + join->w <= rows->x + rows->w &&
                            join->y + join->h <= rows->y + rows->h;
        if (inside) party_invite_hits.push_back({*join, party_view->sections[row.a].leader_id});
    }
}

bool ClientApp::click_party_join(float x, float y) {
    for (const auto& [rect, leader] : party_invite_hits) {
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        if (!send_game_command(net::cmd::JoinParty{leader})) show_walk_failure(app::walk::not_sent_text);
        return true;
    }
    return false;
}

std::vector<std::string> ClientApp::party_invite_lines() const {
    return hud::party::invite_banner_lines(party_view ? party_view->sections : std::vector<hud::party::InviteSection>{});
}

std::vector<hud::party::RingArrow> ClientApp::party_ring_arrows() const {
    const auto* game = in_world ? scene.game.get() : nullptr;
    if (game == nullptr || !game->world) return {};
    return hud::party::ring_arrows(game->social->party_nav, game->player_id, game->world->centre);
}

}  // namespace vandel
