// Input routing through ClientApp::input as the platform layer calls it: the login form's keys, the
// character list's keys, walking and turning by keys in the game world with the redraw's poll, and the key
// releases that reach the mapper even when something earlier took the key.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/menu_window.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/map_pick/crosshair_root.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/field.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace in = kemu::platform::input;

class AppInputRouting : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        opens_own_root("note");  // the window of one field that some tests open
    }
    bool press(Key code, Modifiers m = {}) { return app->input(in::Key{code, m, true}); }
    bool release(Key code, Modifiers m = {}) { return app->input(in::Key{code, m, false}); }
    void type(std::u32string_view text) {
        for (char32_t c : text) app->input(in::Text{c});
    }
    void enter_world() {
        app->on_entered_world(1, false, false);
        fake_net.commands();
    }
    // The walk and turn packets the client sent since the last call, as step numbers (turns as 10 + d).
    std::vector<int> moves() {
        std::vector<int> out;
        for (const auto& c : fake_net.commands()) {
            if (const auto* w = std::get_if<net::cmd::Walk>(&c)) out.push_back(w->direction);
            if (const auto* t = std::get_if<net::cmd::Turn>(&c)) out.push_back(10 + t->direction);
        }
        return out;
    }
    // Redraws for `span`, one every 10 ms.
    void run_frames(std::chrono::milliseconds span) {
        for (auto t = 0ms; t < span; t += 10ms) {
            app->redraw();
            clock.advance(10ms);
        }
    }
};

TEST_F(AppInputRouting, UnhandledTypingIsLoggedWithoutItsCharacters) {
    enter_world();
    vandel::testing::LogCapture log;
    type(U"zq");
    press(Key::Q);
    release(Key::Q);
    const std::string text = log.text();
    EXPECT_NE(text.find("input event=Key(character, pressed=false)"), std::string::npos) << text;
    for (const std::string secret : {"U+007A", "U+0071", "Key(Q", "Text(z", "Text(q"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    }
}

TEST_F(AppInputRouting, TheLoginFormTypesTabsAndSubmits) {
    app->feature<app::login::LoginFeature>().form.account.clear();
    app->feature<app::login::LoginFeature>().form.password.clear();
    type(U"12");
    press(Key::Backspace);
    type(U"1");
    press(Key::Tab);
    type(U"qorv");
    press(Key::Tab);
    // The two-factor code takes digits only, at most six.
    type(U"12a34567");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "11");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.password.expose(), "qorv");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.two_factor.expose(), "123456");
    // Tab from the code goes back to the account, where typing goes on at the end.
    press(Key::Tab);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.focus, 0);
    type(U"5");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "115");

    // Releases on the login screen never reach the mapper: an arrow released here walks nowhere later.
    press(Key::Up);
    release(Key::Up);
    EXPECT_FALSE(app->mapper.pending_step());

    press(Key::Enter);
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto* login = std::get_if<net::cmd::Login>(&commands[0]);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->account, 115u);
    EXPECT_TRUE(app->feature<app::login::LoginFeature>().form.connecting);

    // While the connect window stands over the form, keys and text are swallowed.
    press(Key::Enter);
    type(U"9");
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.account, "115");
}

TEST_F(AppInputRouting, AnInlineErrorGoesWhenTheFieldChanges) {
    app->feature<app::login::LoginFeature>().form.account = "x";
    press(Key::Enter);
    ASSERT_EQ(app->feature<app::login::LoginFeature>().form.error,
              std::optional<std::string>(app::login::account_not_number_text));
    press(Key::Backspace);
    EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.error);
}

TEST_F(AppInputRouting, TheCharacterListMovesWithinItsRowsEntersAndLeaves) {
    app->relogin = app::session::Relogin{1, Secret("qorv")};
    app->feature<app::charlist::CharListFeature>().characters = {{"Aldric", "Vandel", std::nullopt, 0x0100007F, 7172},
                       {"Brisa", "Corvanne", std::nullopt, 0x0100007F, 7172}};
    app->set_screen(Screen::CharSelect);
    struct Step {
        Key key;
        std::size_t selected;
    };
    for (const auto& s : std::vector<Step>{{Key::Up, 0}, {Key::Down, 1}, {Key::Down, 1}, {Key::Up, 0}}) {
        press(s.key);
        EXPECT_EQ(app->feature<app::charlist::CharListFeature>().selected, s.selected)
            << kemu::platform::key_text(s.key);
    }
    // A release here is not given to the mapper.
    release(Key::Down);
    EXPECT_FALSE(app->mapper.pending_step());

    press(Key::Enter);
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto* enter = std::get_if<net::cmd::EnterWorld>(&commands[0]);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->character, "Aldric");

    // Escape outside the world goes back to the login form and forgets the list.
    app->feature<app::login::LoginFeature>().form.connecting = false;
    press(Key::Escape);
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_TRUE(app->feature<app::charlist::CharListFeature>().characters.empty());
}

TEST_F(AppInputRouting, EscapeOnTheListOverALiveSessionReturnsToTheGame) {
    enter_world();
    app->feature<app::charlist::CharListFeature>().characters = {{"Aldric", "Vandel", std::nullopt, 0x0100007F, 7172}};
    app->set_screen(Screen::CharSelect);
    press(Key::Escape);
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_FALSE(app->feature<app::charlist::CharListFeature>().characters.empty());
}

TEST_F(AppInputRouting, HeldArrowsWalkAtTheStepPaceAndCombineIntoDiagonals) {
    enter_world();
    press(Key::Up);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{0});
    // Held: the next step goes when this one has lasted its 250 ms, not on the platform's auto-repeat.
    press(Key::Up);
    run_frames(240ms);
    EXPECT_TRUE(moves().empty());
    run_frames(20ms);
    EXPECT_EQ(moves(), std::vector<int>{0});

    // Right joins Up: north-east, a diagonal step lasting three times as long.
    clock.advance(250ms);
    press(Key::Right);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{4});
    release(Key::Up);
    run_frames(740ms);
    EXPECT_TRUE(moves().empty());
    run_frames(20ms);
    EXPECT_EQ(moves(), std::vector<int>{1});

    // Released: no more steps.
    release(Key::Right);
    run_frames(1s);
    EXPECT_TRUE(moves().empty());
}

TEST_F(AppInputRouting, ATappedKeyStillStepsOnceAndTheLaterVerticalWins) {
    enter_world();
    press(Key::Left);
    release(Key::Left);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{3});
    run_frames(1s);
    EXPECT_TRUE(moves().empty());

    press(Key::Up);
    press(Key::Down);
    run_frames(5ms);
    EXPECT_EQ(moves(), std::vector<int>{2});
    release(Key::Down);
    run_frames(300ms);
    EXPECT_EQ(moves(), std::vector<int>{0});
}

TEST_F(AppInputRouting, TurningSendsATurnAndHoldsWalkingBack) {
    enter_world();
    const Modifiers ctrl{true, false, false};
    press(Key::Left, ctrl);
    EXPECT_EQ(moves(), std::vector<int>{13});
    // Auto-repeat within 150 ms of the press sends nothing, later at most one turn per 100 ms.
    clock.advance(140ms);
    press(Key::Left, ctrl);
    EXPECT_TRUE(moves().empty());
    clock.advance(20ms);
    press(Key::Left, ctrl);
    EXPECT_EQ(moves(), std::vector<int>{13});
    // Letting go of the turn and holding the arrow walks only after 200 ms.
    release(Key::Left);
    press(Key::Left);
    run_frames(190ms);
    EXPECT_TRUE(moves().empty());
    run_frames(20ms);
    EXPECT_EQ(moves(), std::vector<int>{3});
}

TEST_F(AppInputRouting, AKeyReleasedWhileADialogTakesItStillStopsTheWalk) {
    enter_world();
    press(Key::Down);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{2});
    kemu::game::ModalDialog question;
    question.dialog_id = 9;
    question.buttons = {{1, "Ok"}};
    question.enter_button = 1;
    question.escape_button = 1;
    app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().open(question);
    run_frames(500ms);
    EXPECT_TRUE(moves().empty());
    // The dialog takes the release, and the mapper hears it too.
    release(Key::Down);
    EXPECT_FALSE(app->mapper.held_step());
    press(Key::Enter);
    fake_net.commands();
    run_frames(500ms);
    EXPECT_TRUE(moves().empty());
}

TEST_F(AppInputRouting, FocusLossAndScreenChangesForgetHeldKeys) {
    enter_world();
    press(Key::W);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{0});
    app->input(in::FocusLost{});
    EXPECT_FALSE(app->mapper.pending_step());
    EXPECT_TRUE(app->held_keys.empty());

    press(Key::D);
    EXPECT_TRUE(app->held_keys.contains(Key::D));
    app->set_screen(Screen::CharSelect);
    EXPECT_FALSE(app->mapper.pending_step());
    EXPECT_TRUE(app->held_keys.empty());
}

TEST_F(AppInputRouting, LettersWalkOnlyWithLetterWalkingOn) {
    app->settings.wasd_walking = false;
    enter_world();
    press(Key::W);
    run_frames(300ms);
    EXPECT_TRUE(moves().empty());
    release(Key::W);
    press(Key::Escape);  // the W opened the chat line; Escape closes it

    // Switched on: the first letter waits out a short lock, then walks.
    app->settings.wasd_walking = true;
    press(Key::A);
    app->redraw();
    EXPECT_TRUE(moves().empty());
    run_frames(110ms);
    EXPECT_EQ(moves(), std::vector<int>{3});
}

TEST_F(AppInputRouting, AFieldHoldingTheKeyboardKeepsKeysFromTheWorldButNotReleasesFromTheMapper) {
    namespace ku = kemu::ui;
    link_system_fonts();
    app->settings.wasd_walking = true;
    enter_world();
    // Without a map the redraw draws no world, so the frame's UI pass runs here.
    app->frame_ui(clock.now());
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    // A window holding one text field at (100, 100), 100 x 20.
    app->with_ui([](ClientApp&, ku::tree::Ui& tree) {
        ku::layout::Layout at;
        at.width = ku::layout::Size::fixed(100);
        at.height = ku::layout::Size::fixed(20);
        ku::tree::RootSpec root_spec{ku::widgets::field::Field().text(std::string("")).with_layout(at).named("note"),
                                {}, ku::tree::RootKind::window(), {}, {}, {}, {}};
        root_spec.placement = ku::layout::RootPlacement::at({100, 100, 100, 20});
        tree.open(std::move(root_spec));
    });
    app->frame_ui(clock.now());

    // Walking west before the field takes the keyboard; the release while it holds it still stops the walk.
    press(Key::Left);
    app->redraw();
    EXPECT_EQ(moves(), std::vector<int>{3});
    app->input(in::MouseMoved{150, 110});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    ASSERT_TRUE(app->ui.tree->input_state.focus);
    release(Key::Left);
    EXPECT_FALSE(app->mapper.held_step());
    fake_net.commands();

    // Arrows, letters that walk, the numeric pad and Escape's neighbours: none walks or turns.
    for (const Key key : {Key::Up, Key::Down, Key::Right, Key::D, Key::Numpad9}) {
        press(key);
        run_frames(300ms);
        release(key);
    }
    press(Key::Up, Modifiers{.ctrl = true});
    release(Key::Up, Modifiers{.ctrl = true});
    type(U"wasd");
    run_frames(300ms);
    EXPECT_TRUE(moves().empty());
}

// A window holding one text field at (100, 100), 100 x 20, in the window bands or in the docked panels' band.
void open_field_root(ClientApp& app, kemu::ui::tree::RootKind kind) {
    namespace ku = kemu::ui;
    app.with_ui([&](ClientApp&, ku::tree::Ui& tree) {
        ku::layout::Layout at;
        at.width = ku::layout::Size::fixed(100);
        at.height = ku::layout::Size::fixed(20);
        ku::tree::RootSpec root_spec{ku::widgets::field::Field().text(std::string("")).with_layout(at).named("note"),
                                     {}, kind, {}, {}, {}, {}};
        root_spec.placement = ku::layout::RootPlacement::at({100, 100, 100, 20});
        tree.open(std::move(root_spec));
    });
    app.frame_ui(app.clock.now());
}

TEST_F(AppInputRouting, AFieldOfTheDockedPanelsHoldsNoKeysBackFromTheWorld) {
    link_system_fonts();
    enter_world();
    app->frame_ui(clock.now());
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    open_field_root(*app, kemu::ui::tree::RootKind::base());
    // Clicked, the field has the toolkit's focus; the arrows still walk.
    app->input(in::MouseMoved{150, 110});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    ASSERT_TRUE(app->ui.tree->input_state.focus);
    fake_net.commands();
    press(Key::Left);
    app->redraw();
    release(Key::Left);
    EXPECT_EQ(moves(), std::vector<int>{3});
}

TEST_F(AppInputRouting, AClickAWindowTakesClosesTheContextMenuItLeftOpen) {
    link_system_fonts();
    enter_world();
    app->frame_ui(clock.now());
    open_field_root(*app, kemu::ui::tree::RootKind::window());
    app->feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows(
        {app::context_menu::MenuRow{"Look", {}}}, 400, 400);
    app->sync_context_menu_root();
    app->input(in::MouseMoved{150, 110});
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    EXPECT_TRUE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    EXPECT_FALSE(app->feature<app::context_menu::ContextMenuFeature>().menu);
}

TEST_F(AppInputRouting, EachEventInTheWorldMeetsTheRootsOfTheStateAsItIsNow) {
    link_system_fonts();
    enter_world();
    app->frame_ui(clock.now());
    ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    // Each change comes between two frames, as a world update or a message does; the next pointer move already
    // meets the roots it asks for.
    struct Case {
        const char* name;
        std::function<void(ClientApp&)> change;
        std::string_view root;
        bool open;
    };
    const Case cases[] = {
        {"the console hidden", [](ClientApp& a) { a.live_panels.chat = false; }, "hud/chat", false},
        {"a context menu opened",
         [](ClientApp& a) {
             a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows(
                 {app::context_menu::MenuRow{"Look", {}}}, 400, 300);
         },
         app::context_menu::root_name, true},
        {"the use-with crosshair taken up",
         [](ClientApp& a) {
             a.feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::UseWith;
         },
         app::map_pick::root_name, true},
    };
    float x = 200;
    for (const auto& c : cases) {
        ASSERT_NE(app->ui.tree->is_open(c.root), c.open) << c.name;
        c.change(*app);
        app->input(in::MouseMoved{x += 10, 150});
        EXPECT_EQ(app->ui.tree->is_open(c.root), c.open) << c.name;
    }
    // The crosshair follows the pointer at every move, not only at the next frame: its cross is centred on it.
    app->input(in::MouseMoved{300, 200});
    const auto cross = app->ui.tree->rect(app::map_pick::root_name);
    ASSERT_TRUE(cross);
    EXPECT_EQ(std::pair(cross->x, cross->y), std::pair(291.0f, 191.0f));
}

TEST_F(AppInputRouting, FocusLossEndsEveryDragAndSavesWhatTheirReleaseWouldHave) {
    enter_world();
    app->feature<app::options::OptionsFeature>().pending_slider_save = 2;  // an Options slider held
    app->feature<app::chat::ChatFeature>().grip_drag = true;      // the console's top edge
    app->spell_drag = 4;                // a spell carried from the cyclopedia
    app->feature<app::chat::ChatFeature>().selection.press = chat_model::console::Point{1, 2};
    app->feature<app::minimap::MinimapFeature>().view.fullmap_drag = std::pair{10.0f, 10.0f};
    app->routing.crosshair_press = true;
    const auto settings_file = config / "settings.cfg";
    std::filesystem::remove(settings_file);

    app->input(in::FocusLost{});
    EXPECT_FALSE(app->feature<app::options::OptionsFeature>().pending_slider_save);
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().grip_drag);
    EXPECT_FALSE(app->spell_drag);
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().selection.press);
    EXPECT_FALSE(app->feature<app::minimap::MinimapFeature>().view.fullmap_drag);
    EXPECT_FALSE(app->routing.crosshair_press);
    EXPECT_TRUE(std::filesystem::exists(settings_file)) << "the slider's value was not saved";
}

TEST_F(AppInputRouting, EscapeInTheWorldStopsAttackFollowAndWalk) {
    enter_world();
    press(Key::Escape);
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::Attack>(commands[0]));
    EXPECT_TRUE(std::holds_alternative<net::cmd::Follow>(commands[1]));
    EXPECT_TRUE(std::holds_alternative<net::cmd::Stop>(commands[2]));
}

}  // namespace
}  // namespace vandel
