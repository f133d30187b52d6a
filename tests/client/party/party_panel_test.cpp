// The party panel and its markers: member order, far members' arrows (at most three, from 13 squares),
// ring arrows, arrow art turned by direction, the dart's cells, the layout with its compact form, the
// distance texts, and joining through the application.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/invite_banner.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/party/party_panel.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using kemu::game::PartyMember;
using kemu::game::world::Position;

PartyMember member(std::uint32_t id, std::string name, std::uint16_t x, std::uint16_t y, std::uint8_t z = 7,
                   bool leader = false) {
    PartyMember m;
    m.id = id;
    m.name = std::move(name);
    m.x = x;
    m.y = y;
    m.z = z;
    m.leader = leader;
    return m;
}

TEST(PartyUi, LeadersFirstThenNames) {
    std::vector<PartyMember> members{member(1, "bob", 0, 0), member(2, "Zed", 0, 0, 7, true), member(3, "Amy", 0, 0)};
    app::party::panel_rows(members);
    EXPECT_EQ(members[0].name, "Zed");
    EXPECT_EQ(members[1].name, "Amy");
    EXPECT_EQ(members[2].name, "bob");
}

TEST(PartyUi, ArrowsForFarMembersOnly) {
    const Position player{100, 100, 7};
    std::vector<PartyMember> members{member(1, "a", 112, 100), member(2, "b", 113, 100), member(3, "c", 100, 90, 6),
                                     member(4, "d", 100, 120, 8), member(5, "e", 87, 87), member(6, "f", 200, 200)};
    members[0].flag_c = false;
    // Member 3 stands where its navigation entry says, 13 north and one floor up.
    const std::vector<kemu::game::PartyNavEntry> nav{{3, 2, 100, 87, 6}};
    const auto arrows = app::party::nav_arrows(members, nav, player);
    ASSERT_EQ(arrows.size(), 6u);
    EXPECT_FALSE(arrows[0]);  // 12 squares
    ASSERT_TRUE(arrows[1]);
    EXPECT_EQ(arrows[1]->direction, 0);
    EXPECT_EQ(arrows[1]->colour, 4);
    ASSERT_TRUE(arrows[2]);
    EXPECT_EQ(arrows[2]->direction, 6);
    EXPECT_EQ(arrows[2]->floor_diff, 1);
    EXPECT_EQ(arrows[2]->colour, 2);
    ASSERT_TRUE(arrows[3]);
    EXPECT_EQ(arrows[3]->floor_diff, -1);
    EXPECT_FALSE(arrows[4]);  // the fourth far member: three is the most
    EXPECT_EQ(app::party::distance_text(*arrows[2]), "13 sqm +1F");
    EXPECT_EQ(app::party::distance_text(*arrows[3]), "20 sqm -1F");
    EXPECT_EQ(app::party::distance_text(*arrows[1]), "13 sqm");

    // Ring arrows: every far entry but the player's, with no limit.
    const std::vector<kemu::game::PartyNavEntry> ring{{9, 1, 100, 87, 7}, {10, 9, 112, 100, 7}, {11, 4, 130, 130, 7}, {99, 1, 0, 0, 7}};
    const auto darts = app::party::ring_arrows(ring, 99, player);
    ASSERT_EQ(darts.size(), 2u);
    EXPECT_FLOAT_EQ(darts[0].angle, static_cast<float>(-std::numbers::pi / 2));
    EXPECT_EQ(darts[0].arrow.colour, 1);
    EXPECT_EQ(darts[1].arrow.direction, 1);
    EXPECT_EQ(darts[1].arrow.colour, 0);
}

TEST(PartyUi, ArrowArtTurnsByDirection) {
    const auto cells = [](std::uint8_t d) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out = app::party::arrow_cells(d);
        return out;
    };
    // Direction 6 (north): the straight picture unturned, its tip at the top.
    EXPECT_EQ(cells(6).front(), (std::pair<std::uint32_t, std::uint32_t>{4, 0}));
    // Direction 7 (north-east): the diagonal unturned; direction 1 turned once clockwise.
    EXPECT_EQ(cells(7).front(), (std::pair<std::uint32_t, std::uint32_t>{3, 0}));
    EXPECT_EQ(cells(1).front(), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(cells(1).back(), (std::pair<std::uint32_t, std::uint32_t>{8, 8}));
    // East: the tip on the right.
    const auto east = cells(0);
    EXPECT_TRUE(std::ranges::find(east, std::pair<std::uint32_t, std::uint32_t>{8, 4}) != east.end());
    EXPECT_EQ(east.size(), cells(6).size());
}

TEST(PartyUi, DartCells) {
    const auto pixels = app::party::dart_pixels(0, 14, 2);
    std::size_t body = 0, outline = 0;
    float tip = -100;
    for (const auto& p : pixels) {
        if (const auto* b = std::get_if<app::party::DartBody>(&p)) {
            ++body;
            EXPECT_GE(b->shade, 0);
            EXPECT_LE(b->shade, 1);
            tip = std::max(tip, b->x);
        } else {
            ++outline;
        }
    }
    EXPECT_GT(body, 0u);
    EXPECT_GT(outline, 0u);
    // Pointing east, the body reaches half the dart's length.
    EXPECT_EQ(tip, 6);
}

app::party::PartyView view_with(std::size_t members, std::vector<std::size_t> section_sizes, std::size_t invited = 0) {
    app::party::PartyView v;
    for (std::size_t i = 0; i < members; ++i) v.members.push_back(member(static_cast<std::uint32_t>(i + 1), "m", 0, 0));
    for (std::size_t i = 0; i < invited; ++i) v.invited.push_back("x");
    for (std::size_t n : section_sizes) {
        app::party::InviteSection s;
        s.leader_name = "L";
        s.leader_id = static_cast<std::uint32_t>(100 + n);
        s.members.resize(n);
        v.sections.push_back(s);
    }
    return v;
}

TEST(PartyPanel, LayoutExpandedAndCompact) {
    // A first section at the very top starts at 0 and counts 24 in the expanded height.
    const auto top = app::party::party_layout(view_with(0, {2}), 56, 0);
    EXPECT_EQ(top.rows[0].y, 0);
    EXPECT_EQ(top.rows.size(), 3u);
    EXPECT_EQ(top.content, 56);
    // One px short: every section goes compact (20 px heads, 2 px gaps, no member rows).
    const auto compact = app::party::party_layout(view_with(1, {1, 3}), 24 + 30 + 16 + 30 + 48 - 1, 0);
    ASSERT_EQ(compact.rows.size(), 3u);
    EXPECT_EQ(compact.rows[1].y, 26);
    EXPECT_EQ(compact.rows[2].y, 48);
    EXPECT_EQ(compact.content, 68);
    const auto expanded = app::party::party_layout(view_with(1, {1, 3}), 24 + 30 + 16 + 30 + 48, 0);
    EXPECT_EQ(expanded.rows.size(), 7u);
    EXPECT_EQ(expanded.rows[1].y, 30);
    // Invited players follow the members under a header; the scroll shifts rows and pins.
    const auto invited = app::party::party_layout(view_with(2, {0}, 2), 1000, 10);
    EXPECT_EQ(invited.rows[2].kind, app::party::RowKind::InvitedHeader);
    EXPECT_EQ(invited.rows[2].y, 38);
    EXPECT_EQ(invited.rows[4].y, 72);
    EXPECT_EQ(invited.pins[0].first, 102 - 10);
}

class PartyApp : public testing::AppFixture {};

TEST_F(PartyApp, InvitationsBecomeBannerLinesAndJoinSendsTheLeader) {
    make_app(true);
    app->in_world = true;
    kemu::game::GameState state;
    state.player_id = 0x10000001;
    state.world.emplace(Position{100, 100, 7});
    kemu::game::PartyState inviting;
    inviting.key = 5;
    inviting.members = {member(0x10000005, "Kara", 100, 100, 7, true), member(0x10000006, "Tom", 101, 100)};
    inviting.invitations = {{0x10000001, "Hero"}};
    state.social.edit().parties[5] = inviting;
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
    app->feature<app::party::PartyFeature>().refresh_panel();
    EXPECT_EQ(app::hud_frame::invite_banner_lines(*app->game, app->game->player_id),
              std::vector<std::string>{"Kara invited you to a party"});
    (void)fake_net.commands();
    app->feature<app::dock::DockFeature>().party_invite_hits = {{{10, 10, 48, 16}, 0x10000005}};
    app->route_click({}, 20, 15);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::JoinParty>(sent[0]).creature, 0x10000005u);
}

}  // namespace
}  // namespace vandel
