/*
 * Turns the game state's party data into a scrolling list of rows and paints them. party_view
 * copies and sorts the data, party_layout gives each row a kind, indices and a top, and party_root
 * makes widgets for the rows inside the visible height. A widget holds only the kind and the
 * indices; bind looks them up through item_data in the view of that moment, and paint draws from
 * the copy bind stored.
 */
#include "client/app/party/party_panel.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "ui/input.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/marks.hpp"

namespace vandel::app::party {

namespace kw = ku::widgets;
using kemu::graphics::Rect;
using ku::layout::Edge;
using ku::layout::Size;
using ku::tree::Element;

namespace {

constexpr std::size_t rule_token = 52, distance_token = 54, health_token = 58, mana_token = 59, bar_back = 68,
                      bar_ring = 69, suffix_token = 88, muted_token = 90, name_token = 92;

}  // namespace

// A player without a party still gets the sections, since invitations are looked up by his id and
// not through a party.
PartyView party_view(const kemu::game::GameState* game) {
    PartyView view;
    if (game == nullptr) return view;
    if (const auto* party = game->party()) {
        // The whole party, the player's own row among them; only the invited list leaves him out.
        view.members = party->members;
        // Sorts the copy, not the game state. It has to run before nav_arrows, whose result is
        // matched to the members by index.
        app::party::panel_rows(view.members);
        view.invited = app::party::invite_rows(party->invitations, game->player_id);
    }
    view.sections = app::party::invite_sections(game->invitations_to(game->player_id));
    if (game->world) view.nav = app::party::nav_arrows(view.members, game->social->party_nav, game->world->centre);
    return view;
}

PartyLayout party_layout(const PartyView& view, float available, float scroll) {
    PartyLayout out;
    float y = 0;
    // 1.-2. Members, then the invited players under their header.
    for (std::size_t i = 0; i < view.members.size(); ++i, y += 24) out.rows.push_back({RowKind::Member, i, 0, y, 24});
    if (!view.invited.empty()) {
        out.rows.push_back({RowKind::InvitedHeader, 0, 0, y, 20});
        y += 20;
        for (std::size_t i = 0; i < view.invited.size(); ++i, y += 14) out.rows.push_back({RowKind::InvitedName, i, 0, y, 14});
    }
    // 3. Invitations, compact when their full height would not fit.
    float expanded = y;
    // Adds up the full height as the loop below does: 24 for a heading, 6 more for the gap when
    // something stands above, 16 per member. With nothing above, two invitations of two members
    // each give 24 + 32 = 56, then 56 + 30 + 32 = 118. The two sums must change together.
    for (const auto& s : view.sections) expanded += 16.0f * static_cast<float>(s.members.size()) + (expanded > 0 ? 30 : 24);
    // An exact fit still counts as full size. Compact drops the member rows; what is still too
    // tall is left to scrolling.
    const bool compact = expanded > available;
    const float gap = compact ? 2 : 6, head = compact ? 20 : 24;
    for (std::size_t i = 0; i < view.sections.size(); ++i) {
        if (y > 0) y += gap;
        out.rows.push_back({RowKind::Invitation, i, 0, y, head});
        out.pins.emplace_back(y, view.sections[i].leader_id);
        y += head;
        if (compact) continue;
        for (std::size_t m = 0; m < view.sections[i].members.size(); ++m, y += 16) {
            out.rows.push_back({RowKind::InvitationMember, i, m, y, 16});
        }
    }
    // 4. Shifted by the scroll offset.
    out.content = y;
    for (auto& r : out.rows) r.y -= scroll;
    for (auto& p : out.pins) p.first -= scroll;
    return out;
}

std::string distance_text(const app::party::NavArrow& arrow) {
    if (arrow.floor_diff > 0) return fmt::format("{} sqm +{}F", arrow.distance, arrow.floor_diff);
    if (arrow.floor_diff < 0) return fmt::format("{} sqm {}F", arrow.distance, arrow.floor_diff);
    return fmt::format("{} sqm", arrow.distance);
}

Element party_root(const PartyBody& body) {
    chrome::dock_panel::PanelList list;
    list.panel = dock_model::party_panel;
    list.scroll = body.scroll;
    list.content = body.layout.content;
    Element rows = Element::make(std::move(list)).named("rows");
    rows.common.clip = true;
    rows.common.layout.width = Size::fill();
    rows.common.layout.height = Size::fill();
    const float available = std::max(body.height - 22 - 2, 0.0f);
    // A body 200 wide gives rows of 187. The 48 wide Join button then starts at 133 and ends at
    // 181, 6 short of the row's right edge.
    const float width = std::max(body.width - 4, 0.0f) - 9;
    for (std::size_t i = 0; i < body.layout.rows.size(); ++i) {
        const auto& r = body.layout.rows[i];
        // A row cut by the top or bottom edge is still built: one 24 high is left out at -24 but
        // kept at -23.
        if (!(r.y < available && r.y + r.h > 0)) continue;
        PartyItemWidget widget;
        widget.row_kind = r.kind;
        widget.a = r.a;
        widget.b = r.b;
        // A value above zero makes paint drop its own right margin of 6; width has already been
        // cut by these 9.
        widget.right_reserve = 9;
        widget.view = body.view;
        Element row = chrome::dock_panel::list_row(Element::make(std::move(widget)), i, width, r.h, r.y);
        if (r.kind == RowKind::Invitation) {
            // The Join button takes no message: the click routing finds its rectangle and joins that leader. It
            // shows the pointer over it but lets the press through, or the panel would keep the click from the
            // routing and Join would do nothing.
            Element join = kw::button::Button::label(ku::strings::str::join)
                               .named("join")
                               .size(Size::fixed(48), Size::fixed(16))
                               .left(kw::to_parent(Edge::Left, width - 54))
                               .top(kw::to_parent(Edge::Top, 0));
            join.common.hittable = ku::input::PassThrough;
            row.common.children.push_back(std::move(join));
        }
        rows.common.children.push_back(std::move(row));
    }
    Element box = Element::make(chrome::dock_panel::PanelBox{}).named("body");
    box.common.layout.width = Size::fill();
    box.common.layout.height = Size::fill();
    return std::move(box).child(std::move(rows));
}

// The view may have changed since the layout was made, so an index past the end gives nullopt and
// the row stays blank. For an invitation's member, a is the section and b the member in it.
std::optional<ItemData> item_data(const PartyView& view, RowKind kind, std::size_t a, std::size_t b) {
    const auto named = [](const std::string& name) {
        ItemData d;
        d.name = name;
        return d;
    };
    const auto member_data = [](const kemu::game::PartyMember& m) {
        return ItemData{m.name, app::party::level_of(m), m.leader, app::party::health_of(m), app::party::mana_of(m), {}, {}};
    };
    switch (kind) {
        case RowKind::Member: {
            if (a >= view.members.size()) return std::nullopt;
            auto data = member_data(view.members[a]);
            // Two checks: nav is empty without a map, and a member near the player has an empty
            // slot.
            if (a < view.nav.size() && view.nav[a]) {
                data.distance = distance_text(*view.nav[a]);
                data.arrow = app::party::arrow_cells(view.nav[a]->direction);
            }
            return data;
        }
        // An engaged but empty item, since paint draws nothing for nullopt and the header would
        // disappear.
        case RowKind::InvitedHeader: return ItemData{};
        case RowKind::InvitedName:
            if (a >= view.invited.size()) return std::nullopt;
            return named(view.invited[a]);
        case RowKind::Invitation:
            if (a >= view.sections.size()) return std::nullopt;
            return named(view.sections[a].leader_name);
        case RowKind::InvitationMember:
            if (a >= view.sections.size() || b >= view.sections[a].members.size()) return std::nullopt;
            return member_data(view.sections[a].members[b]);
    }
    return std::nullopt;
}

// Compares what the row should show now with what it showed last and asks for a repaint only on a
// difference. A missing view or stale index clears the row once and then counts as unchanged.
std::uint8_t PartyItemWidget::bind(ku::AppRef app) {
    const PartyView* current = view ? view(app) : nullptr;
    auto fresh = current ? item_data(*current, row_kind, a, b) : std::nullopt;
    if (fresh == data) return ku::bind::UNCHANGED;
    data = std::move(fresh);
    return ku::bind::REPAINT;
}

void PartyItemWidget::paint(ku::paint::PaintCx& cx, const Rect& r) {
    if (!data) return;
    const auto& d = *data;
    const ku::scale::TextSize small{9}, normal{10};
    const float reserve = right_reserve > 0 ? 0 : 6;
    const std::string level = fmt::format("{}", d.level);
    const float level_w = cx.metrics.measure(level, small.px());
    const auto shield = [&](float x, float y) { cx.host(0x03000000u + (d.leader ? 4u : 3u), {x, y, 11, 11}); };
    const auto dot = [&](float x, float y) {
        kw::marks::DotWidget w;
        w.colour = kw::marks::DOT_GREEN;
        w.paint(cx, {x, y, 6, 6});
    };
    switch (row_kind) {
        case RowKind::Member: {
            shield(r.x + 6, r.y + 1);
            dot(r.x + 20, r.y + 4);
            cx.text_str(level, small, false, cx.theme[muted_token], r.x + r.w - reserve - level_w, r.y + 2);
            // The free width left of the level, counted from r.x, which the distance and arrow
            // then reduce. In a row 187 wide without reserve and with a level 12 wide it is 171; a
            // distance 40 wide starts at 131, its arrow at 118, and 114 remains, so the name,
            // starting at 30, may take 84.
            float room = r.w - reserve - level_w - 4;
            if (d.distance) {
                const float w = cx.metrics.measure(*d.distance, small.px());
                cx.text_str(*d.distance, small, false, cx.theme[distance_token], r.x + room - w, r.y + 2);
                for (const auto& [ax, ay] : d.arrow) {
                    cx.fill({r.x + room - w - 13 + static_cast<float>(ax), r.y + 2 + static_cast<float>(ay), 1, 1},
                            cx.theme[distance_token]);
                }
                room -= w + 17;
            }
            const auto name = cx.metrics.truncate(d.name, normal, std::max(room - 30, 0.0f));
            cx.text_str(name.text, normal, false, cx.theme[name_token], r.x + 30, r.y + 1);
            // Margins of 6 at the sides and 4 between the bars: a width of 187 without reserve
            // gives 171 / 2, floored to 85, with bars at 6 and 95.
            const float bar = std::floor((r.w - 16 - reserve) / 2);
            const auto paint_bar = [&](float x, std::uint8_t percent, std::size_t token) {
                const Rect box{x, r.y + 14, bar, 6};
                cx.ring(box, cx.theme[bar_ring]);
                cx.fill(box, cx.theme[bar_back]);
                // A percent above 100 is drawn as full, so the fill stays inside the box. 50
                // percent of 85 rounds to 43.
                const float v = std::round(std::min(static_cast<float>(percent) / 100.0f, 1.0f) * bar);
                if (v > 0) cx.fill({x, r.y + 14, v, 6}, cx.theme[token]);
            };
            paint_bar(r.x + 6, d.health, health_token);
            paint_bar(r.x + 10 + bar, d.mana, mana_token);
            return;
        }
        case RowKind::InvitedHeader:
            cx.fill({r.x + 6, r.y + 3, r.w - 6, 1}, cx.theme[rule_token]);
            cx.text(ku::strings::str::invited, small, false, cx.theme[muted_token], r.x + 6, r.y + 8);
            return;
        case RowKind::InvitedName: cx.text_str(d.name, normal, false, cx.theme[muted_token], r.x + 6, r.y); return;
        case RowKind::Invitation: {
            const std::string suffix = fmt::format(" {}", ku::strings::Text(ku::strings::str::invites_you).resolve().view());
            // The suffix is measured first and the name is cut to what remains. At a width of 187
            // the two together get 121 from x 6, so they end by 127, 6 before the Join button at
            // 133.
            const float suffix_w = cx.metrics.measure(suffix, normal.px());
            const auto name = cx.metrics.truncate(d.name, normal, std::max(std::max(r.w - 66, 0.0f) - suffix_w, 0.0f));
            cx.text_str(name.text, normal, false, cx.theme[name_token], r.x + 6, r.y + 3);
            cx.text_str(suffix, normal, false, cx.theme[suffix_token], r.x + 6 + cx.metrics.measure(name.text, normal.px()),
                        r.y + 3);
            cx.fill({r.x + 6, r.y + r.h - 3, r.w - 6, 1}, cx.theme[rule_token]);
            return;
        }
        case RowKind::InvitationMember:
            shield(r.x + 6, r.y + 3);
            dot(r.x + 20, r.y + 6);
            cx.text_str(level, small, false, cx.theme[muted_token], r.x + r.w - reserve - level_w, r.y + 4);
            cx.text_str(d.name, normal, false, cx.theme[muted_token], r.x + 30, r.y + 3);
            return;
    }
}

}  // namespace vandel::app::party
