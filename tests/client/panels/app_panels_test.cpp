// The HUD panels through the application: the combat buttons' messages (saved, sent, offline refused), the
// Stop button's three commands in order, the 700 ms Space hold, the record's parse, the skill-row toggle and
// the Store Inbox button.

#include <gtest/gtest.h>

#include "client/app/options/options_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "protocol/live.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using vandel::testing::read_file;
namespace ev = net::ev;
namespace cmd = net::cmd;
using Kind = chrome::dock_panel::PanelMsg::Kind;

// Fixture that drives the panels through the whole application. A test enters a world over the
// fake network, applies a panel message the way the UI bridge would, then checks three places: the
// application's state, the commands the fake network collected and the record saved on disk.
// Reading the collected commands also empties them, so each count covers only what was sent since
// the last read.
class PanelsApp : public vandel::testing::AppFixture {
protected:
    app::panels::PanelsFeature& panels() const { return app->feature<app::panels::PanelsFeature>(); }

    // Enters the world over the fake network; `online` false drops the connection afterwards.
    void enter(bool online = true) {
        make_app();
        // The identity has to stand before the world is entered; record() below looks for the
        // saved file under these same two names.
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        // The application is woken after each event, so entering is handled before the world state
        // arrives. Both carry the same player id, 77.
        fake_net.push(ev::EnteredWorld{77, false, false});
        app->woken();
        kemu::game::GameState state;
        state.player_id = 77;
        fake_net.push(ev::World{std::make_unique<kemu::game::GameState>(std::move(state))});
        app->woken();
        (void)fake_net.commands();
        // Dropped only now, so the offline tests have a character in the world and nothing to send
        // through.
        if (!online) app->net.reset();
    }
    void send(Kind kind, std::uint64_t value = 0) {
        app->apply_ui_message(ui_bridge::UiMsg{chrome::dock_panel::PanelMsg{kind, value}});
    }
    std::string record() const { return read_file(config / "blobs" / "char" / "Aurel" / "Bea" / "combat_modes.txt"); }
    // An empty status line reads as an empty string, so a test can compare the text directly.
    std::string status() const {
        const auto& m = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return m ? m->text : "";
    }
};

TEST_F(PanelsApp, CombatButtonsChangeSaveAndSendTheModes) {
    enter();
    struct Case {
        std::uint64_t button;
        app::world_merge::CombatModes after;
    };
    // Each row starts from the modes the row before it left. Buttons 0 to 2 set fight 1 to 3
    // directly, button 3 flips chase and button 4 flips secure: from {2, 0, 1}, button 3 gives {2,
    // 1, 1} and a second press gives {2, 0, 1} again.
    const Case cases[] = {
        {0, {1, 0, 1}}, {2, {3, 0, 1}}, {1, {2, 0, 1}}, {3, {2, 1, 1}}, {3, {2, 0, 1}}, {4, {2, 0, 0}}, {4, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        send(Kind::PressCombatButton, c.button);
        EXPECT_EQ(app->combat_modes, c.after) << c.button;
        const auto sent = fake_net.commands();
        ASSERT_EQ(sent.size(), 1u);
        const auto& modes = std::get<cmd::FightModes>(sent[0]);
        // The message carries all three modes even when one button changed only one of them.
        EXPECT_EQ((app::world_merge::CombatModes{modes.fight, modes.chase, modes.secure}), c.after);
        EXPECT_EQ(record(), app::world_merge::encode_combat_modes(c.after));
    }
    // A button past the five does nothing at all.
    send(Kind::PressCombatButton, 5);
    EXPECT_TRUE(fake_net.commands().empty());
}

// The first press turns chase on with a target set, which empties the route. The route is then
// laid again, and the second press, turning chase off, must leave both of its steps.
TEST_F(PanelsApp, ChasingATargetDropsTheWalkTurningChaseOffDoesNot) {
    enter();
    app->attack_target = 0x40000001;
    app->feature<app::walk::WalkFeature>().state.route = {{100, 100, 7}, {101, 100, 7}};
    send(Kind::PressCombatButton, 3);
    EXPECT_TRUE(app->feature<app::walk::WalkFeature>().state.route.empty());
    app->feature<app::walk::WalkFeature>().state.route = {{100, 100, 7}, {101, 100, 7}};
    send(Kind::PressCombatButton, 3);
    EXPECT_EQ(app->feature<app::walk::WalkFeature>().state.route.size(), 2u);
}

TEST_F(PanelsApp, OfflineTheModesStayAndThePlayerIsTold) {
    enter(false);
    // Taken after entering, so the test holds whatever modes the character started with.
    const auto before = app->combat_modes;
    send(Kind::PressCombatButton, 0);
    app->cycle_fight_mode();
    app->toggle_chase_mode();
    EXPECT_EQ(app->combat_modes, before);
    EXPECT_EQ(status(), app::not_sent_text);
}

// The cycle goes from 3 back to 1, and a 0, which is outside the 1 to 3 range, also lands on 1.
// Two cycles and one toggle make the three commands counted at the end.
TEST_F(PanelsApp, CyclingAndTogglingTheShortcutsWrapAround) {
    enter();
    app->combat_modes.fight = 3;
    app->cycle_fight_mode();
    EXPECT_EQ(app->combat_modes.fight, 1);
    app->combat_modes.fight = 0;
    app->cycle_fight_mode();
    EXPECT_EQ(app->combat_modes.fight, 1);
    app->toggle_chase_mode();
    EXPECT_EQ(app->combat_modes.chase, 1);
    EXPECT_EQ(fake_net.commands().size(), 3u);
}

TEST_F(PanelsApp, StopSendsStopWalkingThenAttackFollowAndStopAndForgetsTheTargets) {
    enter();
    app->attack_target = 0x40000001;
    app->follow_target = 0x40000002;
    send(Kind::StopActions);
    const auto sent = fake_net.commands();
    // The position in the list is the order of sending. Creature 0 in the attack and follow
    // commands means no target.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<cmd::StopWalk>(sent[0]));
    EXPECT_EQ(std::get<cmd::Attack>(sent[1]).creature, 0u);
    EXPECT_EQ(std::get<cmd::Follow>(sent[2]).creature, 0u);
    EXPECT_TRUE(std::holds_alternative<cmd::Stop>(sent[3]));
    EXPECT_FALSE(app->attack_target);
    EXPECT_FALSE(app->follow_target);
}

// The test clock moves only when advanced, so the limit is checked to the millisecond: 699 ms does
// nothing, 700 ms starts the chase.
TEST_F(PanelsApp, HoldingSpace700MillisecondsStartsTheChase) {
    enter();
    app->attack_target = 0x40000001;
    // A hold is two things together, the key in the held set and the time it went down; each part
    // of the test arms both anew.
    const auto press = [&] {
        app->held_keys.insert(kemu::platform::Key::Space);
        app->routing.space_press_at = clock.now();
    };
    press();
    clock.advance(699ms);
    panels().poll_space_chase(clock.now());
    EXPECT_EQ(app->combat_modes.chase, 0);
    clock.advance(1ms);
    panels().poll_space_chase(clock.now());
    EXPECT_EQ(app->combat_modes.chase, 1);
    // The press time is cleared once the chase starts, so a key that stays down does not fire
    // again on the next poll.
    EXPECT_FALSE(app->routing.space_press_at);
    EXPECT_EQ(fake_net.commands().size(), 1u);

    // Let go before the time: the hold ends and nothing changes.
    app->combat_modes.chase = 0;
    press();
    app->held_keys.erase(kemu::platform::Key::Space);
    clock.advance(800ms);
    panels().poll_space_chase(clock.now());
    EXPECT_EQ(app->combat_modes.chase, 0);
    EXPECT_FALSE(app->routing.space_press_at);

    // Without a target the hold ends without a change.
    app->attack_target.reset();
    // The key is down and past the limit again, so the missing target is the one reason left for
    // chase to stay off. The command list was last emptied after the first hold, so the final
    // check covers both later ones.
    press();
    clock.advance(800ms);
    panels().poll_space_chase(clock.now());
    EXPECT_EQ(app->combat_modes.chase, 0);
    EXPECT_TRUE(fake_net.commands().empty());
}

// Space held while a modal window opens starts no chase behind it, however many frames pass; once the window
// closes, the key still held turns the chase on.
TEST_F(PanelsApp, SpaceHeldStartsNoChaseWhileAModalWindowIsOpen) {
    enter();
    app->attack_target = 0x40000001;
    app->held_keys.insert(kemu::platform::Key::Space);
    app->routing.space_press_at = clock.now();
    // One message both opens and closes the window, so the second call below closes it.
    const auto options = [&] { app->apply_ui_message(ui_bridge::UiMsg{app::options::ToggleOptions{}}); };
    options();
    ASSERT_TRUE(app->modal_open());
    // Four frames of 500 ms make 2000 ms, well past the 700 ms limit. The frames run the poll
    // themselves here; the test never calls it.
    for (int frame = 0; frame < 4; ++frame) {
        clock.advance(500ms);
        hud_frames(1);
    }
    EXPECT_EQ(app->combat_modes.chase, 0) << "the chase started behind the Options window";
    EXPECT_TRUE(fake_net.commands().empty());
    // The clock does not move after closing: the time held behind the window already counts, so
    // the next frame starts the chase.
    options();
    hud_frames(1);
    EXPECT_EQ(app->combat_modes.chase, 1);
    EXPECT_EQ(fake_net.commands().size(), 1u);
}

TEST(CombatRecord, ParseTakesTheLastGoodValueOfEachKey) {
    struct Case {
        std::string_view text;
        app::world_merge::CombatModes modes;
    };
    // Missing or refused values leave the defaults {2, 0, 1}. In the second row chase=2 is out of
    // range and stays 0 while its neighbours are taken; -1, 256, an empty value and a lone plus
    // are refused too. Spaces, a leading plus and a carriage return are accepted, and of two good
    // values the later wins.
    const Case cases[] = {
        {"", {2, 0, 1}},
        {"fight=3\nchase=2\nsecure=0\n", {3, 0, 0}},
        {"  fight  =  +1 \n", {1, 0, 1}},
        {"fight=-1\nfight=256\nfight=\nfight=+\n", {2, 0, 1}},
        {"fight=1\r\nchase=1\r\n", {1, 1, 1}},
        {"fight=1\nfight=3\nnoequals\nsecure=1x\n", {3, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::world_merge::parse_combat_modes(c.text), c.modes) << c.text;
}

TEST_F(PanelsApp, SkillRowsToggleTheirBarOnlyWhenTheRowExists) {
    enter();
    // The one row that exists, with id {1, 0}. Toggling it twice hides and shows its bar; {8, 3}
    // matches no row and must not enter the hidden set.
    panels().skill_rows = {{"8", std::nullopt, 485, 30, app::panels::BarTone::Level, {1, 0}, false}};
    send(Kind::ToggleSkillRow, app::panels::SkillRowId{1, 0}.packed());
    EXPECT_TRUE(panels().hidden_skill_bars.contains({1, 0}));
    send(Kind::ToggleSkillRow, app::panels::SkillRowId{1, 0}.packed());
    EXPECT_TRUE(panels().hidden_skill_bars.empty());
    send(Kind::ToggleSkillRow, app::panels::SkillRowId{8, 3}.packed());
    EXPECT_TRUE(panels().hidden_skill_bars.empty());
}

// Runs the offline side: the request cannot go out, so the mark stays and the status line says so.
TEST_F(PanelsApp, TheStoreInboxButtonClearsTheMarkOnlyWhenSent) {
    enter(false);
    app->feature<app::store::StoreFeature>().window.inbox_hint = true;
    send(Kind::OpenStoreInbox);
    EXPECT_TRUE(app->feature<app::store::StoreFeature>().window.inbox_hint);
    EXPECT_EQ(status(), app::not_sent_text);
}

// After 0x90 comes the action, 2 to open and 0 to set, then the category. Setting adds the
// position and the item id, with 16-bit values low byte first: 2872 is 0x0B38 and goes out as
// 0x38, 0x0B.
TEST(LootCommands, OpenAndSetEncodeTheCategoryAndTheItemsPlace) {
    namespace live = kemu::protocol::live;
    EXPECT_EQ(live::open_loot_container(3), (std::vector<std::uint8_t>{0x90, 0x02, 3}));
    // From container 2, cell 4: y 0x42, z 4; from the backpack slot: y 3, z 0.
    EXPECT_EQ(live::set_loot_container(1, {0xFFFF, 0x42, 4}, 2872, 0),
              (std::vector<std::uint8_t>{0x90, 0x00, 1, 0xFF, 0xFF, 0x42, 0x00, 4, 0x38, 0x0B, 0}));
    EXPECT_EQ(live::set_loot_container(4, {0xFFFF, 3, 0}, 2854, 0),
              (std::vector<std::uint8_t>{0x90, 0x00, 4, 0xFF, 0xFF, 3, 0x00, 0, 0x26, 0x0B, 0}));
}

}  // namespace
}  // namespace vandel
