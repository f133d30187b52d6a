// The party panel on a drawn dock, through the client's input path: the Join button of an invitation, clicked
// with the pointer as a player clicks it, joins that leader's party (and nothing else: a click beside it, or on
// a member row, sends nothing); offline it sends nothing and says so. A party the player is in lists every
// member, the player's own row among them, and counts them in the title with the players it invited.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/app/dock/dock_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "dock/dock_app_support.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using kemu::game::PartyMember;
using kemu::game::PartyState;

constexpr std::uint32_t player = 77, kara = 0x10000005, tom = 0x10000006, zed = 0x10000009;

PartyMember in_party(std::uint32_t id, std::string name, bool leader = false, bool self = false) {
    PartyMember m;
    m.id = id;
    m.name = std::move(name);
    m.field_a = 20;
    m.field_b = 90;
    m.field_c = 60;
    m.leader = leader;
    m.self_mark = self;
    return m;
}

class PartyPanelPointer : public testing::DockApp {
protected:
    app::party::PartyFeature& party() const { return app->feature<app::party::PartyFeature>(); }

    void SetUp() override {
        DockApp::SetUp();
        if (IsSkipped()) return;
        start(1280, 1000);
    }
    // The server's parties as an update brings them, then two drawn frames: the panel is built and laid out.
    void show(std::vector<PartyState> parties) {
        auto snapshot = std::make_unique<kemu::game::GameState>();
        snapshot->player_id = player;
        for (auto& p : parties) snapshot->social.edit().parties[p.key] = std::move(p);
        fake_net.push(net::ev::World{std::move(snapshot)});
        app->woken();
        hud_frames(2);
        ASSERT_TRUE(app->ui.tree->is_open("hud/party"));
    }
    // The laid-out rectangle of row `i`'s part `part` ("" for the row itself).
    std::optional<kemu::graphics::Rect> row_rect(std::size_t i, std::string_view part = "") const {
        std::string path = "hud/party/body/rows/" + std::to_string(i);
        if (!part.empty()) path += "/" + std::string(part);
        return app->ui.tree->rect(path);
    }
    // Kara's party (Kara leads, Tom follows) inviting the player.
    static PartyState karas_invitation() {
        PartyState p;
        p.key = kara;
        p.members = {in_party(kara, "Kara", true), in_party(tom, "Tom")};
        p.invitations = {{player, "Bea"}};
        return p;
    }
};

TEST_F(PartyPanelPointer, TheJoinButtonClickedWithThePointerJoinsItsLeaderOnly) {
    show({karas_invitation()});
    ASSERT_EQ(party().layout->rows.front().kind, app::party::RowKind::Invitation);
    const auto join = row_rect(0, "join"), invitation = row_rect(0), tom_row = row_rect(2);
    ASSERT_TRUE(join && invitation && tom_row);
    ASSERT_GT(join->w, 0);
    struct Case {
        const char* where;
        float x, y;
        bool joins;
    };
    const Case cases[] = {
        {"the invitation's name, left of Join", invitation->x + 10, join->y + join->h / 2, false},
        {"an invited party's member row", tom_row->x + 30, tom_row->y + tom_row->h / 2, false},
        {"the middle of Join", join->x + join->w / 2, join->y + join->h / 2, true},
        {"Join's last pixel", join->x + join->w - 0.5f, join->y + join->h - 0.5f, true},
    };
    for (const auto& c : cases) {
        (void)fake_net.commands();
        click(c.x, c.y);
        std::vector<std::uint32_t> joined;
        for (const auto& command : fake_net.commands()) {
            if (const auto* j = std::get_if<net::cmd::JoinParty>(&command)) joined.push_back(j->creature);
        }
        EXPECT_EQ(joined, c.joins ? std::vector<std::uint32_t>{kara} : std::vector<std::uint32_t>{}) << c.where;
        hud_frames(1);
    }
}

TEST_F(PartyPanelPointer, OfflineJoinSendsNothingAndSaysSo) {
    show({karas_invitation()});
    const auto join = row_rect(0, "join");
    ASSERT_TRUE(join);
    fake_net.close_commands();
    click(join->x + join->w / 2, join->y + join->h / 2);
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, app::not_sent_text);
}

TEST_F(PartyPanelPointer, APartyOfThreeListsThePlayersOwnRowAndCountsEveryMember) {
    PartyState own;
    own.key = kara;
    own.members = {in_party(tom, "Tom"), in_party(player, "Bea", false, true), in_party(kara, "Kara", true)};
    own.invitations = {{zed, "Zed"}, {player, "Bea"}};
    show({own});
    // Leader first, then by name: Kara, Bea, Tom; the invited list leaves the player out.
    std::vector<std::string> names;
    for (const auto& m : party().view->members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kara", "Bea", "Tom"}));
    EXPECT_EQ(party().view->invited, std::vector<std::string>{"Zed"});
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(party().layout->rows[i].kind, app::party::RowKind::Member) << i;
        EXPECT_TRUE(row_rect(i)) << "member row " << i << " is built";
    }
    chrome::dock_panel::DockPanel frame;
    party().decorate_frame(frame);
    ASSERT_TRUE(frame.count);
    EXPECT_EQ(frame.count(kemu::ui::AppRef(std::as_const(*app))), "3 (+1)");
}

}  // namespace
}  // namespace vandel
