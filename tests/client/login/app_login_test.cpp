// The login form: its defaults, the submission, the error places, the remember boxes and typing.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/login/login.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using app::login::ConnectStep;
using kemu::base::Secret;
using kemu::platform::Key;
using kemu::platform::Modifiers;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace login = app::login;

// The fixture adds nothing of its own; the tests work on its app, fake_net, config, assets(),
// clipboard, device_id and start_settings. make_app() starts the application from the files and
// settings found at that moment, so a test puts them in place first and calls make_app() again to
// stand for a restart.
class AppLogin : public vandel::testing::AppFixture {};

// Takes a login from the typed form to the character list, reads back the file this leaves, then
// starts once more to see the form filled from that file.
TEST_F(AppLogin, AFirstLoginFromAnEmptyConfigurationIsOnTheFormAtTheNextStart) {
    // Nothing remembered yet: both boxes are ticked, so the first character list keeps what was typed, the
    // password owner-only (no keyring answers here).
    make_app();
    // The pointer reaches into the running application, so it is good only until the next
    // make_app().
    auto* form = &app->feature<app::login::LoginFeature>().form;
    form->account = "42";
    form->password = Secret("pw");
    app->submit_login();
    // The event is queued here and handled in woken(). The arriving list is what moves the screen
    // on to CharSelect and has the typed login saved.
    fake_net.push(net::ev::CharacterList{{{{"Ann", "Aurel", std::nullopt, 0x0100007F, 7172}}, std::nullopt, 0}});
    app->woken();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(read_file(config / "credentials.cfg"), "save_account=1\nsave_password=1\naccount=42\npassword=pw\n");
    struct stat st {};
    ASSERT_EQ(::stat((config / "credentials.cfg").c_str(), &st), 0);
    // The mask takes off the file type but keeps the setuid, setgid and sticky bits, so the file
    // must have exactly owner read and write.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // The next start shows the account and the password with both boxes still ticked.
    make_app();
    // The second start made a new application, so the form has to be looked up again.
    form = &app->feature<app::login::LoginFeature>().form;
    EXPECT_EQ(form->account, "42");
    EXPECT_EQ(form->password.expose(), "pw");
    EXPECT_TRUE(form->remember.save_account);
    EXPECT_TRUE(form->remember.save_password);
}

TEST_F(AppLogin, TheFormStartsFromServerCfgAndCredentialsCfg) {
    // No files: the built-in login, both boxes ticked, the default server.
    make_app();
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "1");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.password.expose(), "qorv");
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.remember.save_account);
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.remember.save_password);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_host, "127.0.0.1");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_port, "7171");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.version_label, "v0.12.5 \u2014 25/10/2026");
    EXPECT_EQ(app->screen, Screen::Login);

    // Without credentials.cfg the default account and password come from the settings.
    start_settings.default_account = "77";
    start_settings.default_password = kemu::base::Secret("s3cret");
    make_app();
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "77");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.password.expose(), "s3cret");
    // Back to plain settings, so that the starts below are judged by their files and not by the
    // account 77.
    start_settings = {};

    // The installation's server.cfg is copied once and wins over the configuration directory's copy.
    write_file(assets() / "server.cfg", " 10.0.0.5 \n 7300\n");
    // With save_password=0 the file has no password line. The form must then show an empty
    // password and not fall back on the built-in one, which is for a start without the file.
    write_file(config / "credentials.cfg", "save_account=1\nsave_password=0\naccount=42\n");
    make_app();
    EXPECT_EQ(read_file(config / "server.cfg"), " 10.0.0.5 \n 7300\n");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_host, "10.0.0.5");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_port, "7300");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "42");
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.password.empty());
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.remember.save_account);
    EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.remember.save_password);

    // A file with the host line alone leaves the port at its default, 7171.
    write_file(config / "server.cfg", "192.168.1.1\n");
    // The installation's file has to go, or it would win over the address just written.
    std::filesystem::remove(assets() / "server.cfg");
    make_app();
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_host, "192.168.1.1");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.server_port, "7171");
}

// Each case fills the form by hand and submits it. It ends either in an error with nothing sent,
// or in exactly one Login command whose parsed parts are compared.
TEST_F(AppLogin, SubmissionsAreCheckedAndSentAsOneLoginCommand) {
    // The first four texts are what is typed. For a refused case ip and port_number are not looked
    // at, for a sent one error is not.
    struct Case {
        std::string account, host, port, code;
        std::optional<std::uint32_t> sent_account;  // none: refused with `error`
        std::string ip;
        std::uint16_t port_number;
        std::string error;
    };
    // The account must fit 32 unsigned bits: 4294967295 is sent, 4294967296 is refused. Blanks
    // around a field and a leading plus are accepted, a minus or a lone plus is not. The host must
    // be a literal address, so "localhost" fails, and IPv6 needs its brackets: "[::1]" is sent as
    // "::1", the bare form is refused. Port 65536 is one above what 16 bits hold.
    const std::vector<Case> cases = {
        {"+42", "127.0.0.1", "7171", "", 42, "127.0.0.1", 7171, ""},
        {"  7  ", " 127.0.0.1 ", " 7171 ", "", 7, "127.0.0.1", 7171, ""},
        {"4294967295", "[::1]", "80", "123456", 4294967295u, "::1", 80, ""},
        {"-1", "127.0.0.1", "7171", "", {}, "", 0, "Account must be a number"},
        {"4294967296", "127.0.0.1", "7171", "", {}, "", 0, "Account must be a number"},
        {"1a", "127.0.0.1", "7171", "", {}, "", 0, "Account must be a number"},
        {"", "127.0.0.1", "7171", "", {}, "", 0, "Account must be a number"},
        {"+", "127.0.0.1", "7171", "", {}, "", 0, "Account must be a number"},
        {"1", "localhost", "7171", "", {}, "", 0, "Server must be an IP:port"},
        {"1", "127.0.0.1", "65536", "", {}, "", 0, "Server must be an IP:port"},
        {"1", "::1", "7171", "", {}, "", 0, "Server must be an IP:port"},
        {"1", "127.0.0.1", "", "", {}, "", 0, "Server must be an IP:port"},
    };
    make_app();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + " " + c.host + ":" + c.port);
        // One application serves all cases, so a fresh form clears the error and the connecting
        // flag left by the case before.
        app->feature<app::login::LoginFeature>().form = {};
        app->feature<app::login::LoginFeature>().form.account = c.account;
        app->feature<app::login::LoginFeature>().form.password = Secret("pw");
        app->feature<app::login::LoginFeature>().form.server_host = c.host;
        app->feature<app::login::LoginFeature>().form.server_port = c.port;
        app->feature<app::login::LoginFeature>().form.two_factor = Secret(c.code);
        app->submit_login();
        // Reading the commands also takes them out, which is why each accepted case finds one
        // command and not those of earlier cases as well.
        const auto sent = fake_net.commands();
        if (!c.sent_account) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(app->feature<app::login::LoginFeature>().form.error, c.error);
            EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.connecting);
            // A refused case ends here; the checks below need a command to look into.
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // std::get throws if the command is of another kind, so a wrong command fails the test
        // too.
        const auto& command = std::get<net::cmd::Login>(sent[0]);
        EXPECT_EQ(command.account, *c.sent_account);
        EXPECT_EQ(command.address, (net::SocketAddress{c.ip, c.port_number}));
        // Password, code and device id travel as one text joined by the byte 0x1f. For the third
        // case that is pw, 123456 and the device id. Without a code both separators stay, with
        // nothing between them, so the device id remains the third part.
        EXPECT_EQ(command.password.expose(), "pw\x1f" + c.code + "\x1f" + device_id);
        EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.connecting);
        EXPECT_EQ(app->feature<app::login::LoginFeature>().form.connect_step, ConnectStep::Account);
        // The code leaves the form once it is sent, while the password kept for a later login is
        // the whole joined text, equal to the one in the command.
        EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.two_factor.empty());
        EXPECT_EQ(app->relogin->password, command.password);
        // pending_two_factor is set only if a code was typed; an empty field must not leave an
        // empty code pending.
        EXPECT_EQ(app->pending_two_factor.has_value(), !c.code.empty());
    }
}

// The form is left as it starts, with a valid account and address, so the refusal can come only
// from the device id that submit_login() needs for the password text.
TEST_F(AppLogin, AFailingRandomSourceFailsTheLoginInsteadOfSendingItWithoutTheDeviceId) {
    device_id = "";
    make_app();
    app->submit_login();
    EXPECT_TRUE(fake_net.commands().empty());
    // The form must not be left connecting, since no command went out that could bring an answer
    // to end it.
    EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.connecting);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.error, login::no_random_text);
    // This error is neither about a field nor a rejection by the server, so it belongs to the
    // modal place.
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.modal_error(), login::no_random_text);
}

// Two separate blocks are tried in turn, and the one check of the commands at the end covers both
// submissions.
TEST_F(AppLogin, NothingIsSubmittedWhileTheAssetsFailedOrTheClientWasRefusedAsTooOld) {
    make_app();
    app->feature<app::login::LoginFeature>().state.asset_error =
        login::asset_error_message("a/Velka.dat", std::nullopt);
    app->submit_login();
    // The asset error is cleared so that the second submission can be stopped by the refused
    // version alone.
    app->feature<app::login::LoginFeature>().state.asset_error.reset();
    // The text of the rejection is what raises the update box; no other state is set for it here.
    app->on_login_failed("login rejected: Your client is too old.");
    EXPECT_TRUE(app->update_box_up());
    app->submit_login();
    EXPECT_TRUE(fake_net.commands().empty());
}

// Where an error shows follows from its text alone. Each text is put to the two predicates and to
// the three places, and just one place may answer.
TEST_F(AppLogin, ErrorTextsAreSortedIntoTheirThreePlaces) {
    enum Place { Inline, Modal, Rejection };
    struct Case {
        // What is_credentials_error() and is_two_factor_error() must say about the text; shown is
        // the text as its place gives it, with the prefix removed where the server rejected the
        // login.
        std::string text;
        bool credentials, two_factor;
        Place place;
        std::string shown;
    };
    // The prefix "login rejected: " is matched by case: with a capital L the text is no rejection
    // and goes to the modal place whole. "two-factor" is found in capitals too. "Account must be a
    // number" is inline although neither predicate claims it, since it concerns a field of the
    // form.
    const std::vector<Case> cases = {
        {"login rejected: Account number or password is not correct.", true, false, Inline,
         "Account number or password is not correct."},
        {"login rejected: Invalid account.", true, false, Inline, "Invalid account."},
        {"login rejected: Missing TWO-FACTOR code or password", false, true, Inline,
         "Missing TWO-FACTOR code or password"},
        {"Account must be a number", false, false, Inline, "Account must be a number"},
        {"Login rejected: Account number or password is not correct.", false, false, Modal,
         "Login rejected: Account number or password is not correct."},
        {"Server must be an IP:port", false, false, Modal, "Server must be an IP:port"},
        {"connection timed out", false, false, Modal, "connection timed out"},
        {"login rejected: The server is full.", false, false, Rejection, "The server is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(login::is_credentials_error(c.text), c.credentials);
        EXPECT_EQ(login::is_two_factor_error(c.text), c.two_factor);
        // A bare form is enough, because the sorting reads nothing of the application.
        login::LoginScreen form;
        form.error = c.text;
        const auto line = form.message({});
        // The pair from message() holds text and tone. Only the text is compared here, and an
        // absent line must match a place other than Inline.
        EXPECT_EQ(line ? std::optional(line->first) : std::nullopt,
                  c.place == Inline ? std::optional(c.shown) : std::nullopt);
        if (line) {
            EXPECT_EQ(line->second, login::tone_error);
        }
        EXPECT_EQ(form.modal_error(), c.place == Modal ? std::optional(c.shown) : std::nullopt);
        EXPECT_EQ(form.rejection(), c.place == Rejection ? std::optional(c.shown) : std::nullopt);
        // Forgetting the field error must drop an inline text and leave the other two, which have
        // windows of their own.
        form.forget_field_error();
        EXPECT_EQ(form.error.has_value(), c.place != Inline);
    }
}

// The same rejection text arrives twice and only the state around it differs: first during the
// account login, then during a world entry.
TEST_F(AppLogin, ACredentialsRejectionEmptiesTheFormAndTheSavedLoginButNotDuringAWorldEntry) {
    write_file(config / "credentials.cfg", "save_account=1\nsave_password=1\naccount=42\npassword=pw\n");
    make_app();
    app->submit_login();
    app->on_login_failed("login rejected: Account number or password is not correct.");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "");
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.password.empty());
    // Focus 0 is the account field, 1 the password and 2 the two-factor code. The emptied form
    // puts the user back at its start.
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.focus, 0);
    // The two flags keep their 1 and just the values are emptied, so the next accepted login can
    // be remembered again.
    EXPECT_EQ(read_file(config / "credentials.cfg"), "save_account=1\nsave_password=1\naccount=\npassword=\n");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message({})->first,
              "Account number or password is not correct.");

    // While entering the world with a list on screen: fields, file and screen stay.
    write_file(config / "credentials.cfg", "save_account=1\nsave_password=1\naccount=42\npassword=pw\n");
    // The first rejection emptied the field, so it is filled again to show that the second one
    // leaves it alone.
    app->feature<app::login::LoginFeature>().form.account = "42";
    app->feature<app::charlist::CharListFeature>().characters = {{"Ann", "Aurel", {}, 0x0100007F, 7172}};
    app->set_screen(Screen::CharSelect);
    // With a list loaded, its screen up and the step at World, the account has already been
    // accepted, so the saved login must survive the same words.
    app->feature<app::login::LoginFeature>().form.connect_step = ConnectStep::World;
    app->on_login_failed("login rejected: Account number or password is not correct.");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "42");
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(read_file(config / "credentials.cfg"), "save_account=1\nsave_password=1\naccount=42\npassword=pw\n");

    // A two-factor rejection empties only the code and focuses it.
    app->feature<app::login::LoginFeature>().form.two_factor = Secret("12");
    // The words here are in lower case, while the sorting test has them in capitals; both count as
    // a two-factor error.
    app->on_login_failed("login rejected: two-factor code required");
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.two_factor.empty());
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.focus, 2);
}

// The steps build on each other: each toggles one box from the state the step before left, and the
// file is read after each one.
TEST_F(AppLogin, RememberBoxesRewriteCredentialsCfgOwnerOnly) {
    write_file(config / "credentials.cfg", "save_account=1\nsave_password=1\naccount=42\npassword=pw\n");
    make_app();
    struct Step {
        // Box 0 is the account and box 1 the password; the two bools are the state of both after
        // the toggle.
        std::uint8_t box;
        bool account, password;
        std::string file;
    };
    // A password is not kept without its account. Unticking the password drops its line, unticking
    // the account then drops both values, and ticking the password brings the account box back
    // with it: from 0 and 0 one toggle leads to 1 and 1.
    const std::vector<Step> steps = {
        {1, true, false, "save_account=1\nsave_password=0\naccount=42\n"},
        {0, false, false, "save_account=0\nsave_password=0\n"},
        {1, true, true, "save_account=1\nsave_password=1\naccount=\npassword=\n"},  // what was dropped stays dropped
    };
    for (const auto& step : steps) {
        app->feature<app::login::LoginFeature>().toggle_remember(step.box);
        EXPECT_EQ(app->feature<app::login::LoginFeature>().form.remember.save_account, step.account);
        EXPECT_EQ(app->feature<app::login::LoginFeature>().form.remember.save_password, step.password);
        EXPECT_EQ(read_file(config / "credentials.cfg"), step.file);
        // The mode is checked after each rewrite, as a newly written file could come out with
        // wider rights than the one it replaces.
        struct stat st{};
        ASSERT_EQ(::stat((config / "credentials.cfg").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Goes through the three fields in turn, with focus deciding which one receives the paste or the
// typed character.
TEST_F(AppLogin, PastedTextObeysTheRulesOfTypedText) {
    make_app();
    app->feature<app::login::LoginFeature>().form.focus = 2;
    app->feature<app::login::LoginFeature>().form.two_factor = Secret("12");
    // Added to "12", the clipboard gives 3, 4, 5 and 6. The letter, line break and blank are
    // skipped, and 7 and 8 no longer fit.
    clipboard = "3a4\n5 678";
    app->login_field_key(Key::V, Modifiers{true, false, false});
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.two_factor.expose(), "123456");  // digits only, six at most
    // A typed digit meets the same limit of six as a pasted one.
    app->feature<app::login::LoginFeature>().type_char(U'7');
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.two_factor.expose(), "123456");

    app->feature<app::login::LoginFeature>().form.focus = 0;
    app->feature<app::login::LoginFeature>().form.account = "";
    // The bytes c2 85 are U+0085 in UTF-8, a single control character. Tab, DEL, that character,
    // CR and LF drop out and "123x" is left. The x stays: letters are refused at submission, not
    // while typing.
    clipboard = "12\t3\x7f\xc2\x85x\r\n";
    app->login_field_key(Key::V, Modifiers{true, false, false});
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account,
              "123x");                                           // control characters out, C1 controls too
    app->login_field_key(Key::V, Modifiers{true, true, false});  // Ctrl+Shift+V is no paste
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "123x");
    app->feature<app::login::LoginFeature>().type_char(U'\u00e9');
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "123x\u00e9");
    // The accented letter takes two bytes, and Backspace must remove both, or half a character
    // would stay behind.
    app->login_field_key(Key::Backspace, {});
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "123x");
    app->feature<app::login::LoginFeature>().form.account = std::string(64, '1');
    // At 64 characters the field is full, and a further one is dropped without changing what is
    // there.
    app->feature<app::login::LoginFeature>().type_char(U'2');
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account.size(), 64u);

    // The password pastes but never copies or cuts.
    app->feature<app::login::LoginFeature>().form.focus = 1;
    app->feature<app::login::LoginFeature>().form.password = Secret("pw");
    clipboard = "!";
    app->login_field_key(Key::V, Modifiers{true, false, false});
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.password.expose(), "pw!");
    // Neither key hands out any text, and the checks after them make sure that the cut removed
    // nothing and that the clipboard still holds what was pasted.
    EXPECT_EQ(app->login_field_key(Key::C, Modifiers{true, false, false}), std::nullopt);
    EXPECT_EQ(app->login_field_key(Key::X, Modifiers{true, false, false}), std::nullopt);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.password.expose(), "pw!");
    EXPECT_EQ(clipboard, "!");

    // Editing clears an inline error, and only that.
    app->feature<app::login::LoginFeature>().form.error = "Account must be a number";
    app->feature<app::login::LoginFeature>().type_char(U'x');
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.error, std::nullopt);
    // This text belongs to the modal place, so typing into a field does not take it away.
    app->feature<app::login::LoginFeature>().form.error = "connection timed out";
    app->feature<app::login::LoginFeature>().type_char(U'x');
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.error, "connection timed out");
}

// The password is held in three places after a submission: the command, the form and the relogin
// data. Formatting them together shows that none of them prints it.
TEST_F(AppLogin, PasswordsFormatRedacted) {
    make_app();
    app->feature<app::login::LoginFeature>().form.password = Secret("hunter2");
    app->submit_login();
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    // The whole command is formatted, not just its password, since a command printed to a log
    // would carry the secret inside it.
    const std::string shown = fmt::format("{} {} {}", sent[0], app->feature<app::login::LoginFeature>().form.password,
                                          app->relogin->password);
    EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;
    EXPECT_EQ(fmt::format("{}", app->feature<app::login::LoginFeature>().form.password), "<redacted>");
}

// Cancels once with nothing under way and once during a login, and compares what goes to the
// network.
TEST_F(AppLogin, CancelWhileConnectingSendsCancelAndMarksLateResultsStale) {
    make_app();
    app->feature<app::login::LoginFeature>().cancel();  // nothing under way: only the error goes
    EXPECT_TRUE(fake_net.commands().empty());
    app->submit_login();
    (void)fake_net.commands();
    // A character waiting to enter the world must be forgotten with the attempt, or it would
    // outlive the login it belonged to.
    app->pending_character = "Ann";
    app->feature<app::login::LoginFeature>().cancel();
    EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.connecting);
    EXPECT_EQ(app->pending_character, std::nullopt);
    // The answer to the cancelled login may already be on its way, so results are marked stale as
    // well as Cancel being sent.
    EXPECT_TRUE(app->net->stale_results);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::Cancel>(sent[0]));
}

TEST(LoginTexts, AssetErrorsAndVersion) {
    // With no file missing the result is empty, not an empty text, so having a value is itself the
    // sign of a failure.
    EXPECT_EQ(login::asset_error_message(std::nullopt, std::nullopt), std::nullopt);
    // The line for the dat file comes before that for the spr file, separated by one line break.
    // asset_error_rows() takes these lines apart again, so the wording of the two belongs
    // together.
    EXPECT_EQ(login::asset_error_message("d", "s"),
              "Unable to load dat file, please place a valid dat in 'd'\n"
              "Unable to load spr file, please place a valid spr in 's'");
    // The plain version only; the form's version_label adds a dash and a date to it.
    EXPECT_EQ(app::login::build_version(), "v0.12.5");
}

}  // namespace
}  // namespace vandel
