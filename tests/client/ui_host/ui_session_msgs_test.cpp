// The login screens' and the session's messages as the dispatcher hands them to their features: the login
// form, site pages and the launcher, the character list's clicks and scrolling, the death and quit dialogs, the
// cancel paths, and the gate of the cyclopedia's messages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/charlist/charlist_msg.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/death/death_msg.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_msg.hpp"
#include "client/app/quit/quit_confirm_msg.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/update_gate/update_gate_msg.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/support/log_capture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using Login = app::login::LoginMsg;
using CharList = app::charlist::CharListMsg;
using Update = app::update_gate::UpdateGateMsg;
using Death = app::death::DeathMsg;
using Quit = app::quit::QuitConfirmMsg;
using app::session::QuitAction;
using app::session::QuitKind;

// A message type private to these tests, so no feature can have a handler for it. Its static
// ui_message, a group and a name, is all it carries.
struct Unclaimed {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "unclaimed"};
};

// Entries differ by name alone. The other fields are fixed, so a test tells rows apart by their
// names.
kemu::protocol::login::Character character(std::string name) {
    return {std::move(name), "Aurel", std::nullopt, 0x0100007F, 7172};
}

// Each test pushes messages through the dispatcher and then looks at the features' state, at the
// processes recorded in `started`, or at the network commands. The commands have to be fetched:
// call take_commands() after apply() and before sent(), which otherwise counts an older snapshot.
class SessionMsgs : public testing::AppFixture {
protected:
    // Looked up at each call instead of being stored, because a test may call make_app() again and
    // has to see the features of the current app.
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    app::charlist::CharListFeature& charlist() const { return app->feature<app::charlist::CharListFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        // Records the start instead of running anything and reports success, so the code under
        // test goes on as if the process were running. Every argv is kept, but just the latest
        // directory.
        app->services.start_process_in = [this](const std::vector<std::string>& argv, const std::filesystem::path& dir)
            -> std::expected<void, std::string> {
            started.push_back(argv);
            started_in = dir;
            return {};
        };
    }
    void apply(ui_bridge::UiMsg msg) { app->apply_ui_message(std::move(msg)); }
    // Counts the entries of type C in the last snapshot; each match adds one. Without a
    // take_commands() beforehand the answer is 0, whatever was sent.
    template <class C>
    std::size_t sent() {
        std::size_t n = 0;
        for (const auto& c : commands) n += std::holds_alternative<C>(c);
        return n;
    }
    // Replaces the snapshot rather than adding to it. Tests that expect exactly one Logout after
    // each of two steps rely on the earlier one being gone.
    void take_commands() { commands = fake_net.commands(); }
    // Row i gets the name "C" plus i, so n = 2 gives C0 and C1. The relogin data is filled as
    // well, since entering the world from the list needs more than a row. Selection and scroll
    // position are left as they were.
    void with_characters(std::size_t n) {
        charlist().characters.clear();
        for (std::size_t i = 0; i < n; ++i) charlist().characters.push_back(character("C" + std::to_string(i)));
        app->relogin = app::session::Relogin{42, kemu::base::Secret("pw")};
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before the next call reads it. An existing file is replaced.
    void write(const std::filesystem::path& p, std::string_view text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    std::vector<net::NetCommand> commands;
    std::filesystem::path started_in;
};

TEST_F(SessionMsgs, TheLoginFormsFieldsNoticeAndRememberBoxes) {
    apply(Login{Login::FocusField{2}});
    EXPECT_EQ(login().form.focus, 2);
    apply(Login{Login::FocusField{9}});  // no such field
    EXPECT_EQ(login().form.focus, 2);

    login().form.error = "Account must be a number";
    apply(Login{Login::DismissNotice{}});
    EXPECT_FALSE(login().form.error);

    // Both boxes start cleared, so the two that are set afterwards can come from this one toggle.
    login().form.remember = {};
    apply(Login{Login::ToggleRemember{7}});  // any value but 0 is the password box, which implies the account
    EXPECT_TRUE(login().form.remember.save_password);
    EXPECT_TRUE(login().form.remember.save_account);
    // The implication also works in reverse: clearing the account box takes the password box with
    // it, as a password is not remembered without its account.
    apply(Login{Login::ToggleRemember{0}});
    EXPECT_FALSE(login().form.remember.save_account);
    EXPECT_FALSE(login().form.remember.save_password);

    login().form.account = "12";
    login().form.password = kemu::base::Secret("pw");
    // Connecting is set as part of submitting, before any answer from the network; that flag is
    // what CancelConnect looks at in the next test.
    apply(Login{Login::Submit{}});
    take_commands();
    EXPECT_EQ(sent<net::cmd::Login>(), 1u);
    EXPECT_TRUE(login().form.connecting);
}

TEST_F(SessionMsgs, CancelConnectCancelsOnlyAnAttemptUnderWay) {
    login().form.error = "old";
    apply(Login{Login::CancelConnect{}});
    take_commands();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(login().form.error);
    // The flag goes up together with the Cancel command, as the second half shows, so it stays
    // down when no command was sent. The old error is cleared in either case.
    EXPECT_FALSE(app->net->stale_results);

    // The attempt is staged by hand rather than submitted, so no Login command mixes with the
    // Cancel that is counted.
    login().form.connecting = true;
    app->pending_character = "C0";
    apply(Login{Login::CancelConnect{}});
    take_commands();
    EXPECT_EQ(sent<net::cmd::Cancel>(), 1u);
    EXPECT_FALSE(login().form.connecting);
    EXPECT_FALSE(app->pending_character);
    EXPECT_TRUE(app->net->stale_results);
}

TEST_F(SessionMsgs, SitePagesOpenOnlyWithASiteAndAlwaysAsOneArgument) {
    apply(Login{Login::OpenSitePage{"/shop"}});
    EXPECT_TRUE(started.empty());
    login().form.site = "https://example.org//";
    apply(Login{Login::OpenSite{}});
    apply(Login{Login::OpenSitePage{"/shop"}});
    apply(CharList{CharList::OpenSite{}});  // the character list's Visit Website
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org"}));
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", "https://example.org/shop"}));
    EXPECT_EQ(started[2], started[0]);
}

TEST_F(SessionMsgs, TheUpdateButtonStartsTheInstallationsLauncherAndEndsTheRun) {
    // The expected argv and directory are compared as exact paths, so symbolic links in the
    // temporary root are resolved first.
    const auto install = std::filesystem::canonical(root);
    write(install / "launcher", "#!/bin/sh\n");
    apply(Update{Update::Kind::UpdateClient});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{(install / "launcher").string()}));
    EXPECT_EQ(started_in, install);
    EXPECT_TRUE(app->quit_requested);
    EXPECT_FALSE(app->feature<app::update_gate::UpdateGateFeature>().launcher_missing);
}

TEST_F(SessionMsgs, ALauncherOutsideTheInstallationIsRefusedAndTheDownloadPageOffered) {
    const auto install = std::filesystem::canonical(root);
    // The file sits beside the installation and carries the installation's directory name, which
    // keeps it apart from the files of tests that use another root.
    const auto outside = install.parent_path() / ("outside-launcher-" + install.filename().string());
    write(outside, "#!/bin/sh\n");
    struct Case {
        std::string path_line;
    };
    // Both spellings lead to the same existing file, one absolute and one climbing out with "..".
    // The refusal therefore comes from where the file lies, not from its absence.
    for (const Case& c : {Case{outside.string()}, Case{"../" + outside.filename().string()}}) {
        SCOPED_TRACE(c.path_line);
        write(install / "launcher.path", c.path_line + "\n");
        EXPECT_FALSE(app::update_gate::installed_launcher(install));
    }
    // Here the name is inside the installation but the link's target is not, so the check has to
    // follow links. The last launcher.path is still present and is refused too.
    std::filesystem::create_symlink(outside, install / "launcher");
    EXPECT_FALSE(app::update_gate::installed_launcher(install));

    login().form.site = "https://example.org/";
    // With no launcher accepted the run goes on, launcher_missing is set and the download page
    // opens at once. That flag is also what lets the explicit OpenDownloadPage below through.
    apply(Update{Update::Kind::UpdateClient});
    EXPECT_FALSE(app->quit_requested);
    EXPECT_TRUE(app->feature<app::update_gate::UpdateGateFeature>().launcher_missing);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/download"}));
    apply(Update{Update::Kind::OpenDownloadPage});
    EXPECT_EQ(started.size(), 2u);
    std::filesystem::remove(outside);
}

TEST_F(SessionMsgs, TheDownloadPageOpensOnlyOnceOffered) {
    // A site is set, so the one thing holding the page back is that no launcher has been found
    // missing yet.
    login().form.site = "https://example.org";
    apply(Update{Update::Kind::OpenDownloadPage});
    EXPECT_TRUE(started.empty());
}

TEST_F(SessionMsgs, TwoClicksOnOneRowWithin399MsEnterTheWorld) {
    struct Case {
        std::uint64_t first_row, second_row;
        std::chrono::milliseconds gap;
        bool enters;
    };
    // The limit is exclusive: 399 ms enters, 400 ms does not. A quick second click on another row
    // just moves the selection.
    for (const Case c : {Case{1, 1, 399ms, true}, Case{1, 1, 400ms, false}, Case{0, 1, 10ms, false}}) {
        SCOPED_TRACE(c.gap.count());
        // A fresh app for each case, so the last click of one case cannot pair with the first
        // click of the next.
        make_app();
        with_characters(3);
        app->set_screen(Screen::CharSelect);
        apply(CharList{CharList::ClickCharacter{c.first_row}});
        clock.advance(c.gap);
        apply(CharList{CharList::ClickCharacter{c.second_row}});
        take_commands();
        EXPECT_EQ(charlist().selected, c.second_row);
        EXPECT_EQ(sent<net::cmd::EnterWorld>(), c.enters ? 1u : 0u);
    }
    // The last case left row 1 of three selected. Row 99 does not exist, so the selection stays
    // there instead of being clamped to the end.
    apply(CharList{CharList::ClickCharacter{99}});  // past the list: nothing
    EXPECT_EQ(charlist().selected, 1u);
}

TEST_F(SessionMsgs, ScrollingKeepsTheListsSixRowsFull) {
    struct Case {
        std::size_t characters;
        std::int32_t delta;
        std::size_t scroll;
    };
    // The scroll position stays between 0 and the number of characters minus six. Ten characters
    // allow up to 4, so 3 stays 3, 30 becomes 4 and -30 becomes 0; four characters fit without
    // scrolling.
    for (const Case c : {Case{4, 3, 0}, Case{10, 3, 3}, Case{10, 30, 4}, Case{10, -30, 0}}) {
        with_characters(c.characters);
        // The position lives in the login feature's state although the message belongs to the
        // character list, and with_characters() does not reset it.
        login().state.char_scroll = 0;
        apply(CharList{CharList::Scroll{c.delta}});
        EXPECT_EQ(login().state.char_scroll, c.scroll) << c.characters << " " << c.delta;
    }
}

TEST_F(SessionMsgs, TheDeathDialogEntersAgainOrLogsOut) {
    app->in_world = true;
    app->dead = true;
    app->set_screen(Screen::InGame);
    apply(Death{Death::Kind::Ok});  // no characters to enter with: logged out
    EXPECT_FALSE(app->dead);
    EXPECT_EQ(app->screen, Screen::Login);

    with_characters(2);
    app->in_world = true;
    app->dead = true;
    app->set_screen(Screen::InGame);
    // Throws away what the first logout queued, so the snapshot below holds just the commands of
    // the second Ok.
    fake_net.commands();
    apply(Death{Death::Kind::Ok});
    take_commands();
    EXPECT_EQ(sent<net::cmd::EnterWorld>(), 1u);
    EXPECT_EQ(app->screen, Screen::CharSelect);

    app->dead = true;
    // Logging out leads to the login screen although characters were listed, where Ok went to the
    // character list.
    apply(Death{Death::Kind::LogOut});
    take_commands();
    EXPECT_EQ(sent<net::cmd::Logout>(), 1u);
    EXPECT_FALSE(app->dead);
    EXPECT_EQ(app->screen, Screen::Login);
}

TEST_F(SessionMsgs, TheQuitDialogsAnswers) {
    app->in_world = true;
    app->set_screen(Screen::CharSelect);
    app->quit_dialog.mode = QuitKind::Logout;
    app->quit_dialog.info = "You are muted.";
    apply(Quit{QuitAction::LogOut});
    take_commands();
    EXPECT_EQ(sent<net::cmd::Logout>(), 1u);
    EXPECT_TRUE(app->logout_pending);
    // A normal logout waits for the server: the game screen returns and logout_pending stays set.
    // The forced logout further down leaves the world at once.
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_EQ(app->quit_dialog.mode, QuitKind::Info);  // the pending info text shows next

    // The text has to go along with the mode, or the dialog would still have something pending to
    // show.
    apply(Quit{QuitAction::InfoOk});
    EXPECT_FALSE(app->quit_dialog.mode);
    EXPECT_FALSE(app->quit_dialog.info);

    app->quit_dialog.mode = QuitKind::Logout;
    apply(Quit{QuitAction::Cancel});
    EXPECT_FALSE(app->quit_dialog.mode);

    with_characters(2);
    // The forced logout finds the row by this name: C1 is row 1, which ends up selected.
    app->character_name = "C1";
    app->quit_dialog.mode = QuitKind::ForceLogout;
    apply(Quit{QuitAction::ForceLogout});
    take_commands();
    EXPECT_EQ(sent<net::cmd::Logout>(), 1u);
    EXPECT_FALSE(app->logout_pending);
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(charlist().selected, 1u);
    EXPECT_FALSE(app->in_world);

    apply(Quit{QuitAction::ForceExit});
    EXPECT_TRUE(app->quit_requested);
    EXPECT_TRUE(app->quit_dialog.force_exit);
}

TEST_F(SessionMsgs, LeavingTheCharacterList) {
    with_characters(2);
    app->in_world = true;
    app->set_screen(Screen::CharSelect);
    apply(CharList{CharList::Escape{}});
    EXPECT_EQ(app->screen, Screen::InGame);

    app->set_screen(Screen::CharSelect);
    // In the world, the logout first returns to the game, and logout_to_login remembers where to
    // go afterwards. Outside it, the last part shows the login screen at once and the character
    // list emptied.
    apply(CharList{CharList::LogOut{}});
    take_commands();
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_EQ(sent<net::cmd::Logout>(), 1u);
    EXPECT_TRUE(app->logout_to_login);

    app->in_world = false;
    app->set_screen(Screen::CharSelect);
    apply(CharList{CharList::LogOut{}});
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_TRUE(charlist().characters.empty());
}

TEST_F(SessionMsgs, CancellingAReconnectForgetsItsTargetsAndLeavesTheWorld) {
    with_characters(1);
    app->in_world = true;
    app->reconnect_attempt = 2;
    app->set_screen(Screen::InGame);
    apply(app::login::CancelReconnect{});
    take_commands();
    // Checked with ASSERT because the next lines index the first two entries. Further commands may
    // follow, but the reconnect targets must be forgotten before the attempt is cancelled.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::ForgetReconnect>(commands[0]));
    EXPECT_TRUE(std::holds_alternative<net::cmd::Cancel>(commands[1]));
    EXPECT_TRUE(app->net->stale_results);
    EXPECT_FALSE(app->reconnect_attempt);
    EXPECT_FALSE(app->in_world);
    EXPECT_EQ(app->screen, Screen::CharSelect);
}

TEST_F(SessionMsgs, OfflineTheLocalStepsStillRun) {
    // There is no network object to take commands, so the handlers must reach their local steps
    // without one. The test looks at the app's state and takes no commands.
    make_app(/*with_net=*/false);
    with_characters(1);
    app->in_world = true;
    app->reconnect_attempt = 1;
    apply(app::login::CancelReconnect{});
    EXPECT_FALSE(app->in_world);
    EXPECT_EQ(app->screen, Screen::CharSelect);
    app->dead = true;
    apply(Death{Death::Kind::LogOut});
    EXPECT_EQ(app->screen, Screen::Login);
}

TEST_F(SessionMsgs, NoticesAreDismissed) {
    login().state.waiting = app::login::WaitingList{"Too many players.", clock.now(), clock.now() + 10s};
    apply(Login{Login::LeaveWaitingList{}});
    EXPECT_FALSE(login().state.waiting);
    login().state.asset_error_shown = true;
    apply(Login{Login::DismissAssetError{}});
    EXPECT_FALSE(login().state.asset_error_shown);
    // A message that no feature claims changes nothing.
    apply(Unclaimed{});
    EXPECT_FALSE(login().state.waiting);
    EXPECT_FALSE(login().state.asset_error_shown);
}

TEST(CyclopediaGate, OnlyAnOpenWindowsMessagesPassAndUnderAFilterMenuOnlyItsPicks) {
    using Tag = app::cyclopedia::CyclopediaMsg::Tag;
    struct Case {
        Tag tag;
        bool open, menu, passes;
    };
    // A closed window lets nothing through, even with a menu flagged. With a filter menu open,
    // ClearItemFilters and SpellsVocation pass while SelectItem, accepted without the menu, is
    // held back.
    const Case cases[] = {
        {Tag::SelectItem, false, false, false},      {Tag::ClearItemFilters, false, true, false},
        {Tag::SelectItem, true, false, true},        {Tag::SelectItem, true, true, false},
        {Tag::ClearItemFilters, true, true, true},   {Tag::SpellsVocation, true, true, true},
        {Tag::ToggleVocationFilter, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::cyclopedia::cyclopedia_passes({c.tag, {}}, c.open, c.menu), c.passes)
            << static_cast<int>(c.tag) << " open=" << c.open << " menu=" << c.menu;
    }
    // Ties the count to the enum: DropHouseQuote must stay the last tag, so adding one behind it
    // and raising the count fails here.
    EXPECT_EQ(static_cast<int>(Tag::DropHouseQuote) + 1, app::cyclopedia::cyclopedia_tag_count);
}

}  // namespace
}  // namespace vandel
