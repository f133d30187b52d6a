// The login-side windows on a ClientApp without window or renderer: which roots the frame pass opens for the
// state, what they show, which of them a change rebuilds, and what their controls do through the input path.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/charlist/charlist_window.hpp"
#include "client/app/death/death.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_window.hpp"
#include "client/app/quit/quit_confirm_root.hpp"
#include "client/app/reports/rule_violations.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

namespace ev = kemu::platform::input;
namespace ku = kemu::ui;
using app::charlist::CharRowCells;
using app::session::QuitKind;
using kemu::platform::Key;
using kemu::platform::MouseButton;
using kemu::protocol::login::Character;

const MouseButton LEFT{MouseButton::Kind::Left, 0};

class LoginWindows : public testing::AppFixture {
protected:
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    app::charlist::CharListFeature& charlist() const { return app->feature<app::charlist::CharListFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
    }

    void frame() { app->frame_ui(clock.now()); }
    ku::tree::Ui& tree() { return *app->ui.tree; }

    std::vector<std::string> roots() {
        std::vector<std::string> out;
        for (const auto& r : tree().roots()) out.push_back(r.key);
        return out;
    }
    // Each open root's node: a root opened again gets a new one.
    std::map<std::string, ku::tree::NodeId> root_nodes() {
        std::map<std::string, ku::tree::NodeId> out;
        for (const auto& r : tree().roots()) out.emplace(r.key, r.node);
        return out;
    }
    std::optional<std::string> text_at(std::string_view path) {
        const auto id = tree().find(path);
        if (!id) return std::nullopt;
        return tree().node(*id).widget->state().text;
    }
    template <class W>
    W* widget_at(std::string_view path) {
        const auto id = tree().find(path);
        return id ? dynamic_cast<W*>(tree().node_mut(*id).widget.get()) : nullptr;
    }
    // A left click on the centre of the keyed widget, through the client's input entry.
    void click(std::string_view path) {
        const auto r = tree().rect(path);
        ASSERT_TRUE(r) << path;
        app->input(ev::MouseMoved{r->x + r->w / 2, r->y + r->h / 2});
        app->input(ev::MouseButton{LEFT, true, {}});
        last_input = app->input(ev::MouseButton{LEFT, false, {}});
    }
    void characters(std::vector<std::pair<std::string, std::string>> worlds_and_names) {
        charlist().characters.clear();
        for (auto& [world, name] : worlds_and_names)
            charlist().characters.push_back({name, world, std::nullopt, 0, 7172});
        app->set_screen(Screen::CharSelect);
    }

    bool last_input = false;
};

TEST(WidgetKey, KeepsLettersDigitsDashAndUnderscoreAndReplacesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ab 1-_x.y", "Ab_1-_x-y"}, {"", "-"}, {"Zoë", "Zo-"}, {"€uro", "-uro"}, {"a\tb", "a-b"}, {"  ", "__"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(app::login::widget_key(text), key) << text;
}

TEST(CharListKeys, RepeatedKeysGetTheirRunningNumber) {
    using V = std::vector<std::string>;
    EXPECT_EQ(app::charlist::world_group_keys(V{"A", "B", "A"}), (V{"A", "B", "A-2"}));
    EXPECT_EQ(app::charlist::world_group_keys(V{"A", "A", "B", "A", "B", "A"}), (V{"A", "B", "A-2", "B-2", "A-3"}));
    EXPECT_EQ(app::charlist::world_group_keys(V{}), V{});
    EXPECT_EQ(app::charlist::running_keys(V{"Zo-", "Zo-", "Ann"}), (V{"Zo-", "Zo--2", "Ann"}));
}

TEST(CharListStatus, PremiumTextAndToneFollowTheDays) {
    using kemu::ui::widgets::label::Tone;
    struct Case {
        std::optional<std::uint16_t> days;
        std::string text;
        Tone tone;
    };
    const Case cases[] = {
        {std::nullopt, "", Tone::Bright},
        {0, "Free Account", Tone::Bright},
        {1, "Premium Account, 1 days left", Tone::Red},
        {7, "Premium Account, 7 days left", Tone::Red},
        {8, "Premium Account, 8 days left", Tone::Bright},
        {65534, "Premium Account, 65534 days left", Tone::Bright},
        {65535, "Gratis Premium Account", Tone::Bright},
    };
    for (const auto& c : cases) {
        const auto status = app::charlist::premium_status(c.days);
        EXPECT_EQ(status.text, c.text) << c.days.value_or(9999);
        EXPECT_EQ(status.tone, c.tone) << c.days.value_or(9999);
    }
}

TEST(Ellipsize, CutsWholeCharactersAndKeepsWhatFits) {
    const auto measure = [](std::string_view s) { return static_cast<float>(s.size()); };  // one px a byte
    EXPECT_EQ(app::reports::ellipsize_with("short", 5, measure), "short");
    EXPECT_EQ(app::reports::ellipsize_with("longer text", 8, measure), "longe...");
    EXPECT_EQ(app::reports::ellipsize_with("x", 0, measure), "");
    EXPECT_EQ(app::reports::ellipsize_with("ab", 1.5f, measure), "");
    // "é" is two bytes: a cut never splits it.
    EXPECT_EQ(app::reports::ellipsize_with("aébcdef", 5, measure), "a...");
    EXPECT_EQ(app::reports::ellipsize_with("aébcdef", 6, measure), "aé...");
}

TEST(DeathText, ParagraphsFollowTheBlessingAndThePenalty) {
    EXPECT_EQ(app::death::death_paragraphs(false, 100).size(), 2u);
    const auto reduced = app::death::death_paragraphs(false, 70);
    ASSERT_EQ(reduced.size(), 3u);
    EXPECT_EQ(reduced[1], "This death penalty has been reduced by 30% because it was an unfair fight.");
    const auto blessed = app::death::death_paragraphs(true, 70);
    ASSERT_EQ(blessed.size(), 3u);
    EXPECT_EQ(blessed[0].rfind("Alas!", 0), 0u);
    EXPECT_EQ(blessed[2], "Simply click OK to resume your journeys!");
}

TEST_F(LoginWindows, TheLoginScreenShowsTheLoginWindowWithItsFormBoundToTheState) {
    frame();
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    EXPECT_EQ(roots(), std::vector<std::string>{"login"});
    EXPECT_EQ(text_at("login/server_address"), "127.0.0.1:7171");
    EXPECT_EQ(text_at("login/version"), login().form.version_label);
    // No attempt under way: the status bar claims no connection state at all.
    EXPECT_FALSE(tree().find("login/server_state"));

    // Typed through the client's input: the account field shows the text, Tab moves on, the password is masked.
    login().form.account.clear();
    login().form.password.clear();
    app->input(ev::Text{U'1'});
    app->input(ev::Text{U'2'});
    app->input(ev::Key{Key::Tab, {}, true});
    app->input(ev::Text{U'p'});
    frame();
    EXPECT_EQ(login().form.account, "12");
    EXPECT_EQ(login().form.password.expose(), "p");
    auto* account = widget_at<ku::widgets::field::FieldWidget>("login/account");
    auto* password = widget_at<ku::widgets::field::FieldWidget>("login/password");
    ASSERT_TRUE(account && password);
    EXPECT_EQ(account->state().text, "12");
    EXPECT_TRUE(password->password);
    // Only the focused field shows a caret, at the end of its text.
    EXPECT_EQ(account->app_edit->caret.get(), std::nullopt);
    EXPECT_EQ(password->app_edit->caret.get(), (std::optional<ku::widgets::field::Selection>{{1, 1}}));

    // A click on a field focuses it.
    click("login/two_factor");
    EXPECT_EQ(login().form.focus, 2);

    // While the attempt runs the bar says so and LOG IN is disabled.
    app->input(ev::Key{Key::Enter, {}, true});
    ASSERT_TRUE(login().form.connecting);
    frame();
    EXPECT_EQ(text_at("login/server_state"), "Connecting to the login server…");
    EXPECT_TRUE(widget_at<ku::widgets::button::ButtonWidget>("login/log_in")->is_disabled());
}

TEST_F(LoginWindows, TheFieldsEditAtTheCaretWithSelectionsAndShowWhereItStands) {
    using kemu::platform::Modifiers;
    using Selection = ku::widgets::field::Selection;
    frame();
    login().form.account.clear();
    login().form.password.clear();
    const Modifiers shift{false, true, false}, ctrl{true, false, false};
    auto key = [&](Key k, Modifiers m = {}) { app->input(ev::Key{k, m, true}); };
    auto type = [&](std::u32string_view s) {
        for (const char32_t c : s) app->input(ev::Text{c});
    };
    auto caret_of = [&](std::string_view path) {
        frame();
        return widget_at<ku::widgets::field::FieldWidget>(path)->app_edit->caret.get();
    };

    // Typing goes in at the caret, wherever the arrows, Home and End put it.
    type(U"13");
    key(Key::Left);
    type(U"2");
    EXPECT_EQ(caret_of("login/account"), (std::optional<Selection>{{2, 2}}));
    key(Key::Home);
    type(U"9");
    EXPECT_EQ(login().form.account, "9123");
    // Shift+Left twice from the end selects "23"; the field shows (other end, caret); typing replaces it.
    key(Key::End);
    key(Key::Left, shift);
    key(Key::Left, shift);
    EXPECT_EQ(caret_of("login/account"), (std::optional<Selection>{{4, 2}}));
    type(U"4");
    EXPECT_EQ(login().form.account, "914");
    // Delete takes the character after the caret, Backspace the one before it.
    key(Key::Home);
    key(Key::Delete);
    key(Key::Right);
    key(Key::Backspace);
    EXPECT_EQ(login().form.account, "4");
    // Ctrl+A selects everything and Ctrl+C copies the account.
    type(U"56");
    key(Key::A, ctrl);
    EXPECT_EQ(caret_of("login/account"), (std::optional<Selection>{{0, 3}}));
    key(Key::C, ctrl);
    EXPECT_EQ(clipboard, "564");
    type(U"7");
    EXPECT_EQ(login().form.account, "7");

    // The password edits the same way but is never copied; its caret counts characters, not stars.
    key(Key::Tab);
    type(U"qé");
    key(Key::Home);
    type(U"x");
    EXPECT_EQ(login().form.password.expose(), "xqé");
    EXPECT_EQ(caret_of("login/password"), (std::optional<Selection>{{1, 1}}));
    key(Key::A, ctrl);
    key(Key::C, ctrl);
    EXPECT_EQ(clipboard, "564");
    // The account keeps its own caret while another field is focused.
    EXPECT_EQ(caret_of("login/account"), std::nullopt);

    // The code takes digits at the caret up to six; a selection lets a digit in at the limit.
    key(Key::Tab);
    type(U"12456");
    key(Key::Left);
    key(Key::Left);
    key(Key::Left);
    type(U"a3");
    EXPECT_EQ(login().form.two_factor.expose(), "123456");
    type(U"0");
    EXPECT_EQ(login().form.two_factor.expose(), "123456");
    key(Key::End, shift);
    type(U"0");
    EXPECT_EQ(login().form.two_factor.expose(), "1230");
}

TEST_F(LoginWindows, ErrorsMarkTheirFieldsAndAnAssetErrorDisablesLogIn) {
    struct Case {
        std::optional<std::string> error;
        std::array<bool, 3> marked;
    };
    const Case cases[] = {
        {std::nullopt, {false, false, false}},
        {"Account must be a number", {true, false, false}},
        {"login rejected: Account name or password is not correct.", {true, true, false}},
        {"login rejected: Invalid two-factor token.", {false, false, true}},
        {"connection refused", {false, false, false}},
    };
    frame();
    for (const auto& c : cases) {
        login().form.error = c.error;
        frame();
        const char* paths[] = {"login/account", "login/password", "login/two_factor"};
        for (std::size_t i = 0; i < 3; ++i) {
            auto* field = widget_at<ku::widgets::field::FieldWidget>(paths[i]);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->invalid->get(), c.marked[i]) << c.error.value_or("none") << " field " << i;
        }
    }
    login().form.error.reset();
    frame();
    EXPECT_FALSE(widget_at<ku::widgets::button::ButtonWidget>("login/log_in")->is_disabled());
    // Without a site the links give way to an empty line; the website button stays enabled, and a click on it
    // says under the form why nothing opens.
    EXPECT_FALSE(tree().find("login/create_account"));
    click("login/visit_website");
    frame();
    EXPECT_EQ(text_at("login/message"), app::login::no_site_text);
    login().state.asset_error = "Unable to load the type file.";
    frame();
    EXPECT_TRUE(widget_at<ku::widgets::button::ButtonWidget>("login/log_in")->is_disabled());
}

TEST_F(LoginWindows, ADialogWhoseKeyChangesReopensWithEveryDialogAfterIt) {
    frame();
    login().form.connecting = true;
    login().state.waiting = app::login::WaitingList{"Too many players online.", clock.now(), clock.now()};
    frame();
    EXPECT_EQ(roots(), (std::vector<std::string>{"login", "connect", "waiting_list"}));
    const auto before = root_nodes();

    // The connect key changes: the connect window and the waiting list behind it both open again.
    login().form.connect_step = app::login::ConnectStep::World;
    frame();
    auto after = root_nodes();
    EXPECT_NE(after.at("connect"), before.at("connect"));
    EXPECT_NE(after.at("waiting_list"), before.at("waiting_list"));
    EXPECT_EQ(after.at("login"), before.at("login"));

    // Only the waiting list's message changes: only it opens again.
    const auto middle = after;
    login().state.waiting->message = "Still too many players online.";
    frame();
    after = root_nodes();
    EXPECT_EQ(after.at("connect"), middle.at("connect"));
    EXPECT_NE(after.at("waiting_list"), middle.at("waiting_list"));

    // The address check fails: the connect window's error form.
    login().form.connecting = false;
    login().form.error = app::login::bad_server_text;
    EXPECT_EQ(app->entry_modals_wanted().front(),
              (std::pair<std::string, std::string>{"connect", "error:Server must be an IP:port"}));

    // A dialog stands over the form and swallows its keys.
    frame();
    const std::string account = login().form.account;
    app->input(ev::Text{U'9'});
    EXPECT_EQ(login().form.account, account);
}

TEST_F(LoginWindows, AFrameInWhichNothingChangedBuildsNothing) {
    characters({{"Aurel", "Ann"}, {"Aurel", "Bea"}});
    login().form.connecting = true;
    frame();
    EXPECT_EQ(roots(), (std::vector<std::string>{"charlist", "connect"}));
    const auto nodes = root_nodes();
    const auto live = tree().live_nodes();
    for (int i = 0; i < 3; ++i) {
        app->sync_login_roots();
        frame();
    }
    EXPECT_EQ(root_nodes(), nodes);
    EXPECT_EQ(tree().live_nodes(), live);
    // The selection moves: rows repaint, the list is not rebuilt.
    charlist().selected = 1;
    frame();
    EXPECT_EQ(root_nodes(), nodes);
}

TEST_F(LoginWindows, TheCharacterListGroupsRowsByWorldAndShowsSixFromTheScroll) {
    characters({{"Aurel", "Ann"}, {"Brisa", "Ann"}, {"Aurel", "Cid"}, {"Aurel", "Zoë"}, {"Aurel", "Zoé"},
                {"Brisa", "Dag"}, {"Brisa", "Eli"}});
    charlist().premium_days = 5;
    frame();
    // Equal names in two worlds, a world met again and two names with one key all stay apart.
    for (const char* path : {"charlist/rows/Aurel/Ann", "charlist/rows/Brisa/Ann", "charlist/rows/Aurel-2/Cid",
                             "charlist/rows/Aurel-2/Zo-", "charlist/rows/Aurel-2/Zo--2", "charlist/rows/Brisa-2/Dag"}) {
        EXPECT_TRUE(tree().find(path)) << path;
    }
    EXPECT_FALSE(tree().find("charlist/rows/Brisa-2/Eli"));
    EXPECT_EQ(text_at("charlist/rows/Aurel-2/Zo--2/name"), "Zoé");
    EXPECT_EQ(text_at("charlist/account_status/value"), "Premium Account, 5 days left");

    // The wheel over the list scrolls by one row: entries 2 to 7 show.
    const auto well = tree().rect("charlist/rows/Aurel/Ann");
    ASSERT_TRUE(well);
    app->input(ev::MouseMoved{well->x + 4, well->y + 4});
    app->input(ev::MouseWheel{0, -1, {}});
    EXPECT_EQ(login().state.char_scroll, 1u);
    frame();
    EXPECT_FALSE(tree().find("charlist/rows/Aurel/Ann"));
    EXPECT_TRUE(tree().find("charlist/rows/Brisa-2/Eli"));

    // A click selects, PLAY plays the selection.
    click("charlist/rows/Brisa-2/Eli");
    EXPECT_EQ(charlist().selected, 6u);
}

TEST_F(LoginWindows, AnAccountWithoutCharactersSaysSo) {
    characters({});
    charlist().premium_days.reset();
    frame();
    EXPECT_TRUE(tree().find("charlist/header/name"));
    EXPECT_EQ(text_at("charlist/account_status/value"), "");
    const auto rows = tree().find("charlist/rows");
    ASSERT_TRUE(rows);
    EXPECT_EQ(tree().node(*rows).children.size(), 1u);
}

TEST_F(LoginWindows, TheListStartsBelowTheTitleBarInTheWindowFormAndBelowTheMarginOnTheScreen) {
    for (const bool in_world : {false, true}) {
        characters({{"Aurel", "Ann"}});
        app->in_world = in_world;
        frame();
        const auto header = tree().logical_rect("charlist/header");
        const auto log_out = tree().logical_rect("charlist/log_out");
        ASSERT_TRUE(header && log_out);
        const float k = in_world ? 22 : 16;
        EXPECT_EQ(log_out->y - header->y, 150) << in_world;
        if (in_world) {
            const auto window = tree().logical_rect("charlist");
            ASSERT_TRUE(window);
            EXPECT_EQ(window->h, 218 + kemu::ui::widgets::window::title_growth());
            EXPECT_EQ(header->y - window->y, k);
            EXPECT_EQ(tree().root("charlist")->kind, ku::tree::RootKind::window());
        } else {
            // The panel's top stands 88 px above the screen's vertical centre.
            EXPECT_EQ(header->y, tree().viewport.h / 2 - 88 + k);
            EXPECT_EQ(tree().root("charlist")->kind, ku::tree::RootKind::base());
        }
        app->set_screen(Screen::Login);
        frame();
        EXPECT_FALSE(tree().is_open("charlist"));
    }
}

TEST_F(LoginWindows, TheQuitQuestionShowsItsKindAndTextAndItsButtonsAnswerIt) {
    struct Case {
        QuitKind asked;
        bool failing;
        std::optional<std::string> info;
        std::string key;
        float width;
    };
    const Case cases[] = {
        {QuitKind::CloseWindow, false, {}, "CloseWindow|If you shut down the program", 360},
        {QuitKind::Logout, false, {}, "Logout|Are you sure you want to log out?", 260},
        {QuitKind::Logout, true, {}, "ForceLogout|Your connection is failing.", 260},
        {QuitKind::ForceLogout, false, {}, "ForceLogout|Your connection is failing.", 260},
        {QuitKind::Info, false, "Server restart in 5 minutes.", "Info|Server restart in 5 minutes.", 260},
        {QuitKind::Info, false, {}, "Info|", 260},
    };
    app->set_screen(Screen::InGame);
    for (const auto& c : cases) {
        app->quit_dialog.mode = c.asked;
        app->quit_dialog.info = c.info;
        app->connection_failing = c.failing;
        const auto wanted = app->entry_modals_wanted();
        ASSERT_EQ(wanted.size(), 1u);
        EXPECT_EQ(wanted[0].first, "quit");
        EXPECT_EQ(wanted[0].second.rfind(c.key, 0), 0u) << wanted[0].second;
        frame();
        const auto window = tree().logical_rect("quit");
        ASSERT_TRUE(window);
        EXPECT_EQ(window->w, c.width);
        const auto body = tree().logical_rect("quit/message");
        ASSERT_TRUE(body);
        // The body, the title strip above it (grown with the title's text, the body starting lower by as much) and
        // the button row below it.
        const float grown = body->y - (window->y + 22);
        EXPECT_GE(grown, 0.0f);
        EXPECT_EQ(window->h, body->h + 56 + grown) << wanted[0].second;
    }

    // The connection recovers: the logout question shows text 452 again, in a rebuilt dialog.
    app->quit_dialog.mode = QuitKind::Logout;
    app->quit_dialog.info.reset();
    app->connection_failing = true;
    frame();
    EXPECT_EQ(text_at("quit/message/0").value_or("").rfind("Your connection is failing.", 0), 0u);
    const auto failing = root_nodes().at("quit");
    app->connection_failing = false;
    frame();
    EXPECT_NE(root_nodes().at("quit"), failing);
    EXPECT_EQ(text_at("quit/message/0"), "Are you sure you want to log out?");

    // Cancel closes it at the next synchronisation.
    click("quit/cancel");
    EXPECT_FALSE(app->quit_dialog.mode);
    frame();
    EXPECT_FALSE(tree().is_open("quit"));
}

TEST_F(LoginWindows, InTheWorldWithoutATreeAQuitQuestionMakesTheTreeAndItsExitEndsTheRun) {
    app->in_world = true;
    app->set_screen(Screen::InGame);
    app->sync_login_roots();
    EXPECT_EQ(app->ui.state, ui_bridge::UiSlot::State::Absent);

    EXPECT_FALSE(app->close_requested());
    app->sync_login_roots();
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    frame();
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    EXPECT_EQ(roots(), (std::vector<std::string>{"quit", "hud", "hud/topmenu", "hud/chat"}));
    EXPECT_EQ(tree().logical_rect("quit")->w, 360);
    click("quit/force_exit");
    EXPECT_TRUE(last_input);
    EXPECT_TRUE(app->quit_confirmed);
}

TEST_F(LoginWindows, TheLogOutChoiceOfTheQuitDialogAsksTheServerToLogOut) {
    app->in_world = true;
    app->set_screen(Screen::InGame);
    app->quit_dialog.mode = QuitKind::CloseWindow;
    frame();
    (void)fake_net.commands();
    click("quit/log_out");
    EXPECT_TRUE(app->logout_pending);
    bool sent = false;
    for (const auto& c : fake_net.commands()) sent = sent || std::holds_alternative<net::cmd::Logout>(c);
    EXPECT_TRUE(sent);
}

TEST_F(LoginWindows, TheDeathDialogOpensOnceWithItsText) {
    app->in_world = true;
    app->set_screen(Screen::InGame);
    app->dead = true;
    app->death_notice = kemu::game::Death{0, 70};
    frame();
    // Over the HUD's in-game root and its console, nothing but the dialog.
    EXPECT_EQ(roots(), (std::vector<std::string>{"death", "hud", "hud/chat"}));
    EXPECT_EQ(tree().logical_rect("death")->w, 320);
    EXPECT_TRUE(tree().find("death/title"));
    EXPECT_EQ(app->entry_modals_wanted()[0].second, "false|70");
    const auto opened = root_nodes().at("death");
    frame();
    EXPECT_EQ(root_nodes().at("death"), opened);
}

}  // namespace
}  // namespace vandel
