// The party panel in the application: the view and layout of each frame, the panel's body, frame and Join
// hits, joining a party, and the invitation lines and ring arrows the HUD pass draws.

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/party/party_panel.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::party {


namespace {

// FNV-1a over the values that give the root its structure.
struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    template <class T>
    void add(const T& v) {
        // Hashes the object's raw bytes, so T must be trivially copyable and free of padding,
        // whose bytes could differ between equal values. The order of the add calls matters to the
        // result.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

}  // namespace

void PartyFeature::refresh_panel() {
    view = std::make_shared<party::PartyView>(party::party_view(core.in_world ? core.game.get() : nullptr));
    // Dropped before the early return below, so that a hidden panel has no layout: content_key
    // then gives 0 and refresh_hits records no Join buttons.
    layout.reset();
    auto& dock_feature = core.feature<dock::DockFeature>();
    const auto kind = dock_model::DockKind::panel(dock_model::party_panel);
    const auto index = dock_feature.dock_index_of(kind);
    const auto frame = dock_feature.dock_item_frame(kind);
    if (!core.in_world || !index || !frame || !(frame->frame.h > 0) || !dock_feature.dock_kind_visible(kind)) return;
    // The frame's height is divided by the dock's scale before the fixed 22 and 2 come off: 248 at
    // scale 2 gives 124 - 24 = 100.
    const float available = std::max(frame->frame.h / dock_feature.dock_ui_scale() - 22 - 2, 0.0f);
    // The layout is made twice: once at scroll 0 to learn the content height, which the clamp
    // needs, and again below at the clamped scroll.
    const float content = party::party_layout(*view, available, 0).content;
    float& scroll = dock_feature.dock.items[*index].scroll;
    // Written through the reference into the dock item. With content 300 and 100 available, 250
    // becomes 200 and -5 becomes 0; content that fits always gives 0.
    scroll = std::min(std::max(content - available, 0.0f), std::max(scroll, 0.0f));
    layout = std::make_shared<party::PartyLayout>(party::party_layout(*view, available, scroll));
}

// Covers the rows, the pins and the two counts. Other changes in the view leave the key as it is,
// since the body reaches the view through a function instead of a copy.
std::uint64_t PartyFeature::content_key() const {
    if (!layout || !view) return 0;
    Fnv f;
    for (const auto& r : layout->rows) {
        f.add(r.kind);
        f.add(r.a);
        f.add(r.b);
        f.add(r.y);
        f.add(r.h);
    }
    for (const auto& [y, id] : layout->pins) {
        f.add(y);
        f.add(id);
    }
    f.add(layout->content);
    f.add(view->members.size());
    f.add(view->invited.size());
    return f.h;
}

kemu::ui::tree::Element PartyFeature::body(const chrome::dock_panel::PanelKey& key) const {
    party::PartyBody body;
    body.width = key.frame.w;
    body.height = key.frame.h;
    body.scroll = key.scroll;
    if (layout) body.layout = *layout;
    // Gives a bare pointer owned by the feature's shared_ptr. refresh_panel replaces that view on
    // each run, so a caller must fetch the pointer anew and not keep it.
    body.view = [](kemu::ui::AppRef a) { return a.get<PartyFeature>().view.get(); };
    return party::party_root(body);
}

void PartyFeature::decorate_frame(chrome::dock_panel::DockPanel& frame) const {
    if (!view || view->members.empty()) return;
    const auto n = view->members.size(), m = view->invited.size();
    std::string text = std::to_string(n);
    if (m > 0) text += " (+" + std::to_string(m) + ")";
    // The text is captured as it is now, for example "4 (+2)"; a later change of the counts shows
    // once this method runs again.
    frame.count = [text](kemu::ui::AppRef) { return text; };
    frame.count_tone = 2;
}

// The tree must have been built from the current layout, because a row's index in layout->rows is
// also its name in the path of its Join button.
void PartyFeature::refresh_hits(const kemu::ui::tree::Ui& tree) {
    auto& dock_feature = core.feature<dock::DockFeature>();
    dock_feature.party_invite_hits.clear();
    dock_feature.party_rows_rect.reset();
    const auto rows = tree.is_open("hud/party") && layout ? tree.rect("hud/party/body/rows") : std::nullopt;
    dock_feature.party_rows_rect = rows;
    for (std::size_t i = 0; rows && i < layout->rows.size(); ++i) {
        const auto& row = layout->rows[i];
        if (row.kind != party::RowKind::Invitation || !view || row.a >= view->sections.size()) continue;
        const auto join = tree.rect("hud/party/body/rows/" + std::to_string(i) + "/join");
        if (!join) continue;
        // A button counts only when it lies wholly within the rows' rectangle. With rows from 100
        // to 300, a button from 290 to 306 gets no hit, even on its visible part.
        const bool inside = join->x >= rows->x && join->y >= rows->y && join->x + join->w <= rows->x + rows->w &&
                            join->y + join->h <= rows->y + rows->h;
        if (inside) dock_feature.party_invite_hits.push_back({*join, view->sections[row.a].leader_id});
    }
    // Said when what the panel offers changes (also when it closes, having nothing to show), with the first
    // Join button where the pointer meets it.
    const std::string shown =
        fmt::format("members={} invited={} invitations={}", view ? view->members.size() : 0, view ? view->invited.size() : 0,
                    view ? view->sections.size() : 0);
    std::string join = "none";
    if (!dock_feature.party_invite_hits.empty()) {
        const auto& r = dock_feature.party_invite_hits.front().first;
        join = fmt::format("{},{},{},{}", r.x, r.y, r.w, r.h);
    }
    if (shown + join != logged_rows) {
        logged_rows = shown + join;
        spdlog::info("party: rows laid out {} join={}", shown, join);
    }
}

bool PartyFeature::click_join(float x, float y) {
    for (const auto& [rect, leader] : core.feature<dock::DockFeature>().party_invite_hits) {
        // Right and bottom edges are outside, so of two buttons that touch, one point hits just
        // one.
        if (!(rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h)) continue;
        if (!core.send_game_command(net::cmd::JoinParty{leader})) {
            core.show_walk_failure(not_sent_text);
        }
        // The click is used up even when the command could not be sent; the player sees the
        // failure text instead.
        return true;
    }
    return false;
}

std::vector<party::RingArrow> PartyFeature::ring_arrows() const {
    const auto* game = core.in_world ? core.game.get() : nullptr;
    // Outside the world, or before the game has one, there is no centre to aim from, so no arrows
    // are given.
    if (game == nullptr || !game->world) return {};
    return party::ring_arrows(game->social->party_nav, game->player_id, game->world->centre);
}

// The modifiers are ignored: a click with a key held joins as well.
bool PartyFeature::click_on_invitation(kemu::platform::Modifiers, float x, float y) { return click_join(x, y); }

}  // namespace vandel::app::party
