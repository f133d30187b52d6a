// The small world's parties, own channel and rule-violation reports, played by the network thread: "party" near
// Irvela brings her invitation, Join makes the player the third member and leaving ends it; the player's own
// invitation to Irvela stands for a tick and is then taken up; the channel list offers a channel of one's own, created,
// invited to and excluded from; and the world's gamemaster opens the pending reports, a player's among them,
// and takes one.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "small_world_support.hpp"
#include "testserver/small_world.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
namespace ts = kemu::testserver;
using kemu::game::GameState;
using kemu::game::world::Creature;

constexpr std::uint32_t player = 0x10000001;

ts::Script social_script(std::chrono::milliseconds tick) {
    auto script = one_account();
    ts::CharacterEntry gamemaster;
    gamemaster.name = ts::SmallWorld::gamemaster_name;
    gamemaster.gamemaster = true;
    script.accounts[0].characters.push_back(gamemaster);
    script.live.world = ts::SmallWorld::sessions();
    script.live.world_tick = tick;
    return script;
}

// Snapshots until one that `wanted` accepts; none when 10 s pass first.
std::unique_ptr<GameState> until(Ui& ui, const std::function<bool(const GameState&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        auto event = ui.next();
        if (!event) continue;
        if (auto* world = std::get_if<ev::World>(&*event); world && world->snapshot && wanted(*world->snapshot)) {
            return std::move(world->snapshot);
        }
    }
    return nullptr;
}

// The names of the party the player is in, in wire order, with their leader flags; and the shield the map shows.
std::vector<std::pair<std::string, bool>> members(const GameState& s) {
    std::vector<std::pair<std::string, bool>> out;
    if (const auto* party = s.party()) {
        for (const auto& m : party->members) out.emplace_back(m.name, m.leader);
    }
    return out;
}
std::uint8_t shield_of(const GameState& s, std::uint32_t id) {
    std::uint8_t shield = 0;
    s.world->find_tile([&](auto, const kemu::game::world::TileView& tile) {
        for (const auto& thing : tile) {
            if (const auto* c = std::get_if<Creature>(&thing); c && c->id == id) {
                shield = c->shield;
                return true;
            }
        }
        return false;
    });
    return shield;
}

TEST(SmallWorldSocial, IrvelasInvitationIsJoinedAndLeftAndHerOwnJoinsTheNextTick) {
    TestServer server(social_script(std::chrono::milliseconds(300)));
    Ui ui(fast_config(), generated_things());
    GameState state = *enter(ui, server);
    const auto apply = [&](const GameState& s) { state = s; };
    const auto parties_changed = [&](std::uint64_t before) {
        return [before](const GameState& s) { return s.party_revision > before; };
    };

    // 1. "party" beside Irvela (the start is two squares from her): her party of two invites the player.
    auto before = state.party_revision;
    ui.net.send(cmd::Say{"party"});
    auto s = until(ui, parties_changed(before));
    ASSERT_TRUE(s);
    apply(*s);
    const auto inviting = state.invitations_to(player);
    ASSERT_EQ(inviting.size(), 1u);
    EXPECT_EQ(inviting[0]->members.size(), 2u);
    EXPECT_EQ(shield_of(state, ts::SmallWorld::trader_id), 1) << "her shield says she invites the player";

    // 2. Join: the player is the third member, his own entry marked; Irvela leads.
    before = state.party_revision;
    ui.net.send(cmd::JoinParty{ts::SmallWorld::trader_id});
    s = until(ui, parties_changed(before));
    ASSERT_TRUE(s);
    apply(*s);
    EXPECT_EQ(members(state), (std::vector<std::pair<std::string, bool>>{{"Irvela", true}, {"Hollis", false}, {"Aldric", false}}));
    ASSERT_NE(state.party(), nullptr);
    EXPECT_TRUE(std::ranges::any_of(state.party()->members, [](const auto& m) { return m.self_mark && m.id == player; }));
    EXPECT_EQ(shield_of(state, player), 3);
    EXPECT_EQ(shield_of(state, ts::SmallWorld::trader_id), 4);

    // 3. Leaving ends the party in the player's sight; the shields go.
    before = state.party_revision;
    ui.net.send(cmd::LeaveParty{});
    s = until(ui, parties_changed(before));
    ASSERT_TRUE(s);
    apply(*s);
    EXPECT_EQ(state.party(), nullptr);
    EXPECT_TRUE(state.social->parties.empty());
    EXPECT_EQ(shield_of(state, player), 0);

    // 4. The player invites Irvela: his party lists her as invited, and two ticks later she joins it.
    before = state.party_revision;
    ui.net.send(cmd::InviteToParty{ts::SmallWorld::trader_id});
    s = until(ui, parties_changed(before));
    ASSERT_TRUE(s);
    apply(*s);
    ASSERT_NE(state.party(), nullptr);
    EXPECT_EQ(state.party()->invitations, (std::vector<kemu::game::PartyInvitation>{{ts::SmallWorld::trader_id, "Irvela"}}));
    EXPECT_EQ(shield_of(state, ts::SmallWorld::trader_id), 2);
    before = state.party_revision;
    s = until(ui, parties_changed(before));
    ASSERT_TRUE(s);
    apply(*s);
    EXPECT_EQ(members(state), (std::vector<std::pair<std::string, bool>>{{"Aldric", true}, {"Irvela", false}}));
    EXPECT_TRUE(state.party()->invitations.empty());
}

TEST(SmallWorldSocial, AChannelOfOnesOwnIsCreatedInvitedToAndExcludedFrom) {
    TestServer server(social_script(std::chrono::hours(1)));
    Ui ui(fast_config(), generated_things());
    enter(ui, server);
    ui.net.send(cmd::RequestChannels{});
    auto s = until(ui, [](const GameState& g) { return !g.channel_list.empty(); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channel_list.back(), (kemu::game::ChannelEntry{0xFFFF, "Private Chat Channel"}));
    EXPECT_TRUE(std::ranges::none_of(s->channel_list, [](const auto& c) { return c.name == "Rule Violations"; }))
        << "only the gamemaster is offered the reports";

    ui.net.send(cmd::CreatePrivateChannel{});
    s = until(ui, [](const GameState& g) { return g.own_private_channel.has_value(); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->own_private_channel->name, "Aldric's Channel");
    const std::uint16_t own = s->own_private_channel->id;

    struct Case {
        net::NetCommand command;
        std::string text;
    };
    const Case cases[] = {
        {cmd::InviteToChannel{"irvela"}, "Irvela has been invited."},
        {cmd::InviteToChannel{"Nobody"}, "A player with this name does not exist."},
        {cmd::ExcludeFromChannel{"Irvela"}, "Irvela has been excluded."},
        {cmd::ExcludeFromChannel{"Hollis"}, "Hollis has not been invited."},
    };
    for (const auto& c : cases) {
        ui.net.send(c.command);
        s = until(ui, [](const GameState& g) { return !g.text_messages.empty(); });
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->text_messages.back().text, c.text);
    }
    // What the player says in his channel comes back in it.
    ui.net.send(cmd::SayChannel{own, "welcome"});
    s = until(ui, [](const GameState& g) { return !g.talk_lines.empty(); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->talk_lines.back(), (kemu::game::TalkLine{"Aldric", "welcome", own, 1, 5}));
}

TEST(SmallWorldSocial, TheGamemasterOpensThePendingReportsAPlayersAmongThemAndTakesOne) {
    TestServer server(social_script(std::chrono::hours(1)));
    {
        // Aldric reports first; his report waits with the world's two.
        Ui reporter(fast_config(), generated_things());
        enter(reporter, server);
        reporter.net.send(cmd::ReportRuleViolation{"Brute blocks the stairs"});
        ASSERT_TRUE(until(reporter, [](const GameState& g) { return !g.text_messages.empty(); }));
    }
    Ui ui(fast_config(), generated_things());
    ui.login(server);
    ui.expect<ev::CharacterList>();
    ui.enter(server, ts::SmallWorld::gamemaster_name);
    EXPECT_TRUE(ui.expect<ev::EnteredWorld>().is_gm);
    ui.net.send(cmd::RequestChannels{});
    auto s = until(ui, [](const GameState& g) { return !g.channel_list.empty(); });
    ASSERT_TRUE(s);
    ASSERT_EQ(s->channel_list.front().name, "Rule Violations");
    const std::uint16_t channel = s->channel_list.front().id;

    ui.net.send(cmd::OpenChannel{channel});
    s = until(ui, [](const GameState& g) { return g.reports->rule_violation_channel.open; });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->reports->rule_violation_channel.channel_id, channel);
    std::vector<std::string> reporters;
    for (const auto& r : s->reports->rule_violation_reports) reporters.push_back(r.name);
    EXPECT_EQ(reporters, (std::vector<std::string>{"Wren", "Hollis", "Aldric"}));
    EXPECT_EQ(s->reports->rule_violation_reports.back().message, "Brute blocks the stairs");
    EXPECT_EQ(s->pending_reports, 0u);

    // Taking Wren's report takes it off the list, and Wren speaks in the conversation.
    ui.net.send(cmd::ProcessRuleViolation{"Wren"});
    s = until(ui, [](const GameState& g) { return !g.removed_reports.empty(); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->removed_reports, std::vector<std::string>{"Wren"});
    EXPECT_EQ(s->reports->rule_violation_reports.size(), 2u);
    ASSERT_FALSE(s->talk_lines.empty());
    EXPECT_EQ(s->talk_lines.back().speaker, "Wren");
    EXPECT_EQ(s->talk_lines.back().speak_type, 8);
    // Closing one takes it off too; a reporter no longer pending changes nothing.
    ui.net.send(cmd::CloseRuleViolation{"Hollis"});
    s = until(ui, [](const GameState& g) { return !g.removed_reports.empty(); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->removed_reports, std::vector<std::string>{"Hollis"});
    EXPECT_EQ(s->reports->rule_violation_reports.size(), 1u);
}

}  // namespace
}  // namespace vandel::net
