// Scripted batches of network events through the real drain entry (the lifecycle's wake handler).

#include <gtest/gtest.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using kemu::protocol::login::Character;
using kemu::protocol::login::CharacterList;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace ev = net::ev;

// Every character of the list is on the same world and port and takes the next address value, so
// entries differ in address as well as name. The names are moved out of the by-value parameter.
CharacterList list_of(std::vector<std::string> names, std::uint16_t premium = 0) {
    CharacterList list;
    std::uint32_t ip = 0x0100007F;
    for (auto& name : names) list.characters.push_back({std::move(name), "Aurel", std::nullopt, ip++, 7172});
    list.premium_days = premium;
    return list;
}

// Filters one drained batch down to a single command type, in the order sent, for batches where
// other commands may stand beside the one being counted.
template <typename T>
std::vector<T> of_kind(const std::vector<net::NetCommand>& commands) {
    std::vector<T> out;
    for (const auto& c : commands) {
        if (const auto* x = std::get_if<T>(&c)) out.push_back(*x);
    }
    return out;
}

class AppNetEvents : public vandel::testing::AppFixture {
protected:
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    app::charlist::CharListFeature& charlist() const { return app->feature<app::charlist::CharListFeature>(); }

    // The record is on disk before the application is built. Its second line, Bea, is the
    // character that a list of Ann, Bea and Cid is expected to select, at index 1.
    void SetUp() override {
        AppFixture::SetUp();
        write_file(config / "blobs" / "client" / "last_used_character.txt", "Aurel\nBea\n");
        make_app();
    }
    // Logs in and applies a first list; the player is on the character list.
    void logged_in() {
        // The list is pushed as the answer to a submitted login and applied by the wake. The
        // commands are drained at the end, so a test that calls logged_in() counts only what it
        // sends itself.
        app->submit_login();
        fake_net.push(ev::CharacterList{list_of({"Ann", "Bea", "Cid"})});
        app->woken();
        (void)fake_net.commands();
    }
};

TEST_F(AppNetEvents, AWakeWithoutEventsChangesNothing) {
    app->woken();
    EXPECT_EQ(app->batch_time, std::nullopt);
    EXPECT_EQ(app->screen, Screen::Login);
}

// One session carried through six steps: each starts from the state the one before left, and every
// commands() call takes what was sent so far, so the steps cannot be reordered or cut out alone.
TEST_F(AppNetEvents, ListSelectionPlayFailureReloginAndEntry) {
    // 1. The list arrives: saved login (both boxes ticked), last used character selected, the list screen.
    login().form.remember.save_account = login().form.remember.save_password = true;
    app->submit_login();
    EXPECT_EQ(of_kind<net::cmd::Login>(fake_net.commands()).size(), 1u);
    fake_net.push(ev::Connected{});
    fake_net.push(ev::CharacterList{list_of({"Ann", "Bea", "Cid"}, 12)});
    app->woken();
    EXPECT_FALSE(fake_net.wake_pending());
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(charlist().selected, 1u);
    EXPECT_EQ(charlist().premium_days, 12);
    EXPECT_FALSE(login().form.connecting);
    EXPECT_EQ(read_file(config / "credentials.cfg"), "save_account=1\nsave_password=1\naccount=1\npassword=qorv\n");

    // 2. Play: one enter-world command and no login.
    app->play_selected();
    auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::EnterWorld>(sent[0]).character, "Bea");

    // 3. The entry fails: the list stays.
    fake_net.push(ev::LoginFailed{"game server: connection refused"});
    app->woken();
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(login().form.modal_error(), "game server: connection refused");

    // 4. Playing again logs in first, with what was sent the first time.
    app->play_selected();
    // The entry in step 2 used up the login, so playing again sends a Login and no EnterWorld; its
    // password is the one kept in app->relogin.
    sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::Login>(sent[0]).password, app->relogin->password);

    // 5. Two lists in one batch; the first finds the character (letter case aside): one entry, after the batch.
    fake_net.push(ev::CharacterList{list_of({"Ann", "BEA"})});
    fake_net.push(ev::CharacterList{list_of({"Zed", "bea", "Ann"})});
    app->woken();
    sent = fake_net.commands();
    const auto entries = of_kind<net::cmd::EnterWorld>(sent);
    // The first list already holds the awaited name, but the entry waits for the end of the batch
    // and takes its spelling from the last list: "bea", not "BEA" from the first or "Bea" as first
    // chosen.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].character, "bea");
    EXPECT_EQ(charlist().characters.size(), 3u);

    // 6. The world is entered.
    fake_net.push(ev::EnteredWorld{77, true, false});
    fake_net.push(ev::Ping{31});
    app->woken();
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_TRUE(app->in_world);
    EXPECT_EQ(app->player_id, 77u);
    // The identity joins the list entry's world with its spelling of the name, and the record
    // folder checked below is built from the same pair.
    EXPECT_EQ(app->character, (persist::CharacterKey{"Aurel", "bea"}));
    EXPECT_EQ(app->last_ping, 31);
    EXPECT_TRUE(std::filesystem::exists(config / "blobs" / "char" / "Aurel" / "bea" / "interface.txt"));
}

TEST_F(AppNetEvents, AReloginNeverReplaysAOneTimeCode) {
    login().form.two_factor = Secret("123456");
    app->submit_login();
    const auto first = std::get<net::cmd::Login>(fake_net.commands().at(0));
    // The secret is the password, the code and the device id joined by byte 1F. The literal is
    // split after \x1f because a hex escape takes every hex digit that follows, and the digits of
    // the code would become part of it.
    EXPECT_EQ(first.password.expose(), "qorv\x1f" "123456\x1f" + device_id);
    fake_net.push(ev::CharacterList{list_of({"Ann", "Bea"})});
    app->woken();
    // The entry right after that login carries the code the server has just seen.
    app->play_selected();
    EXPECT_EQ(std::get<net::cmd::EnterWorld>(fake_net.commands().at(0)).password, first.password);
    fake_net.push(ev::LoginFailed{"game server: connection refused"});
    app->woken();

    // Playing again needs a new login: the form asks for a fresh code instead of sending the old one.
    app->play_selected();
    // No Login goes out here, unlike the replay of a login without a code: the stored secret
    // contains the spent code, so the form is shown instead.
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_EQ(login().form.focus, 2);
    EXPECT_EQ(login().form.message(clock.now())->first, app::login::fresh_code_text);

    // The fresh code's list enters the character that was chosen.
    login().form.two_factor = Secret("654321");
    app->submit_login();
    EXPECT_EQ(std::get<net::cmd::Login>(fake_net.commands().at(0)).password.expose(),
              "qorv\x1f" "654321\x1f" + device_id);
    fake_net.push(ev::CharacterList{list_of({"Ann", "Bea"})});
    app->woken();
    const auto sent = fake_net.commands();
    // The arrival of the list alone triggers the entry; no further play_selected() is needed, and
    // the entry carries the new code.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::EnterWorld>(sent[0]).character, "Bea");
    EXPECT_EQ(std::get<net::cmd::EnterWorld>(sent[0]).password.expose(), "qorv\x1f" "654321\x1f" + device_id);
}

TEST_F(AppNetEvents, AMissingAwaitedCharacterOnlyWarns) {
    logged_in();
    // Set by hand to put the play on the path that logs in first and then waits for the character,
    // here Cid at index 2.
    app->needs_relogin = true;
    charlist().selected = 2;
    app->play_selected();
    (void)fake_net.commands();
    LogCapture log;
    fake_net.push(ev::CharacterList{list_of({"Ann"})});
    app->woken();
    EXPECT_TRUE(log.contains("warning the character is no longer in the list name=Cid")) << log.text();
    EXPECT_TRUE(of_kind<net::cmd::EnterWorld>(fake_net.commands()).empty());
    EXPECT_EQ(app->screen, Screen::CharSelect);
}

TEST_F(AppNetEvents, ServerTextsCannotForgeALogLine) {
    // Each outside text carries a line break that would start a forged line, and an escape sequence.
    const std::string forged = "no\nerror forged line \x1b[2J";
    LogCapture log;
    app->submit_login();
    fake_net.push(ev::LoginFailed{forged});
    app->woken();
    app->submit_login();
    auto list = list_of({"Ann"});
    list.motd = forged;
    fake_net.push(ev::CharacterList{list});
    fake_net.push(ev::WaitingList{forged, 5});
    fake_net.push(ev::SessionEnded{forged});
    app->woken();
    const std::string text = log.text();
    // The search includes the line break, so it matches only when the text got into the log
    // unescaped and began a line of its own.
    EXPECT_EQ(text.find("\nerror forged"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    for (const std::string line : {"login failed reason=", "motd motd=", "waiting list message=", "session ended by the server reason="}) {
        EXPECT_NE(text.find(line + "no\\nerror forged line \\u{1b}[2J"), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(AppNetEvents, EventsBehindACancelledInTheSameBatchApplyAndThoseBeforeItAreDropped) {
    app->submit_login();
    // From the cancel until the network side answers with Cancelled, results still arriving belong
    // to the abandoned login and are stale.
    login().cancel();
    (void)fake_net.commands();
    LogCapture log;
    fake_net.push(ev::CharacterList{list_of({"Ann"})});
    fake_net.push(ev::WaitingList{"busy", 5});
    fake_net.push(ev::Reconnecting{3});
    fake_net.push(ev::Ping{9});  // connection state still applies
    // The divider of the batch: the list, the waiting list and the reconnect in front of it are
    // dropped, the ping is not, and the failure behind it reaches the form.
    fake_net.push(ev::Cancelled{});
    fake_net.push(ev::LoginFailed{"connection timed out"});
    app->woken();
    EXPECT_TRUE(charlist().characters.empty());
    EXPECT_EQ(login().state.waiting, std::nullopt);
    EXPECT_EQ(app->reconnect_attempt, std::nullopt);
    EXPECT_TRUE(log.contains("info net: stale reconnect after a cancel, ignored attempt=3")) << log.text();
    EXPECT_EQ(app->last_ping, 9);
    EXPECT_FALSE(app->net->stale_results);
    EXPECT_EQ(login().form.error, "connection timed out");

    // The reverse order: a list behind the Cancelled is applied.
    app->net->stale_results = true;
    // The flag was set by hand above in place of another cancelled login; this event clears it
    // before the list behind it is reached.
    fake_net.push(ev::Cancelled{});
    fake_net.push(ev::CharacterList{list_of({"Ann"})});
    app->woken();
    EXPECT_EQ(charlist().characters.size(), 1u);
}

TEST_F(AppNetEvents, AWaitingListCountsDownAndRetriesOnARedraw) {
    // Without a list the screen stays, but the waiting state is kept.
    fake_net.push(ev::WaitingList{"Too many players.", 3});
    app->woken();
    EXPECT_EQ(app->screen, Screen::Login);
    ASSERT_TRUE(login().state.waiting);

    logged_in();
    app->play_selected();
    (void)fake_net.commands();
    app->reconnect_attempt = 1;
    fake_net.push(ev::WaitingList{"Too many players.", 75});
    app->woken();
    EXPECT_FALSE(login().form.connecting);
    EXPECT_EQ(app->reconnect_attempt, std::nullopt);
    EXPECT_EQ(app->screen, Screen::CharSelect);
    // The wait is measured against the fixture's clock: 75 seconds read as 1m 15s now, and 74
    // seconds later 1s is left.
    EXPECT_EQ(login().state.waiting->time_text(clock.now()), "Trying to reconnect in 1m 15s.");

    clock.advance(74s);
    app->redraw();
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(login().state.waiting->time_text(clock.now()), "Trying to reconnect in 1s.");
    clock.advance(1s);
    // The redraw is what notices that the 75 seconds are over; it clears the waiting state and
    // sends the retry.
    app->redraw();
    EXPECT_EQ(login().state.waiting, std::nullopt);
    // The entry was sent once, so the retry logs in first and enters when the list arrives.
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::Login>(sent[0]));
    EXPECT_EQ(app->pending_character, "Bea");
}

TEST_F(AppNetEvents, AReconnectThatGivesUpReturnsToTheLoginScreen) {
    logged_in();
    app->play_selected();
    fake_net.push(ev::EnteredWorld{5, false, false});
    app->woken();
    ASSERT_EQ(app->screen, Screen::InGame);
    (void)fake_net.commands();

    LogCapture log;
    fake_net.push(ev::ConnectionFailing{true});
    fake_net.push(ev::Reconnecting{1});
    app->woken();
    // The Reconnecting behind the warning in the same batch supersedes it: the player is out of
    // the world and the failing flag is cleared, but the game screen stays while attempts go on.
    EXPECT_FALSE(app->in_world);
    EXPECT_FALSE(app->connection_failing);
    EXPECT_EQ(app->reconnect_attempt, 1u);
    EXPECT_EQ(app->screen, Screen::InGame);

    fake_net.push(ev::ConnectionFailing{false});
    fake_net.push(ev::ReconnectFailed{"the server did not answer"});
    app->woken();
    EXPECT_TRUE(log.contains("warning net: connection failing failing=false")) << log.text();
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_EQ(app->reconnect_attempt, std::nullopt);
    EXPECT_EQ(app->character, std::nullopt);
    EXPECT_EQ(login().form.modal_error(), "the server did not answer");
    EXPECT_EQ(of_kind<net::cmd::Disconnect>(fake_net.commands()).size(), 1u);
}

TEST_F(AppNetEvents, ASessionEndedByTheServerShowsTheListWithTheReason) {
    logged_in();
    app->play_selected();
    fake_net.push(ev::EnteredWorld{5, false, false});
    fake_net.push(ev::World{std::make_unique<kemu::game::GameState>()});
    app->woken();
    EXPECT_NE(app->game, nullptr);
    // Set by hand so the check below can tell that a session ended by the server also ends a
    // pending logout.
    app->logout_pending = true;

    fake_net.push(ev::SessionEnded{net::connection_lost_text});
    app->woken();
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_FALSE(app->in_world);
    EXPECT_FALSE(app->logout_pending);
    EXPECT_EQ(app->game, nullptr);
    EXPECT_EQ(login().form.modal_error(), net::connection_lost_text);
}

TEST_F(AppNetEvents, AnAcceptedLogoutForASwitchEntersTheOtherCharacter) {
    logged_in();
    app->play_selected();
    fake_net.push(ev::EnteredWorld{5, false, false});
    app->woken();
    app->set_screen(Screen::CharSelect);
    charlist().selected = 2;
    // In the world, playing another character sends a Logout first; the entry waits for the
    // server's answer.
    app->play_selected();
    EXPECT_EQ(of_kind<net::cmd::Logout>(fake_net.commands()).size(), 1u);

    // A refusal keeps the player in the world.
    fake_net.push(ev::LogoutRefused{});
    app->woken();
    // The refusal drops the switch target along with the pending logout, so a later disconnect
    // cannot start the switch; the player has to ask again, as the next play does.
    EXPECT_FALSE(app->logout_pending);
    EXPECT_EQ(app->switch_target, std::nullopt);
    EXPECT_TRUE(app->in_world);

    app->play_selected();
    (void)fake_net.commands();
    clock.advance(4s);
    fake_net.push(ev::Disconnected{});
    app->woken();
    EXPECT_FALSE(app->in_world);
    EXPECT_EQ(charlist().selected, 2u);
    // Disconnected is the accepted logout here. The old connection is closed with one Disconnect,
    // and Cid stays pending until the list of the new login arrives.
    const auto sent = fake_net.commands();
    EXPECT_EQ(of_kind<net::cmd::Disconnect>(sent).size(), 1u);
    ASSERT_EQ(of_kind<net::cmd::Login>(sent).size(), 1u);  // the entry logs in again first
    EXPECT_EQ(app->pending_character, "Cid");
}

}  // namespace
}  // namespace vandel
