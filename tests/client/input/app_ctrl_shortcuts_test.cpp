// The Ctrl shortcuts through the application's input entry: what each built one does, which act on the
// platform's key repeats, the overrides, and the windows and the chat line that keep them from firing.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/input/ctrl_shortcuts.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/world_merge/combat.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
using input_model::shortcuts::CtrlShortcut;
namespace in = kemu::platform::input;

constexpr Modifiers kCtrl{true, false, false};
constexpr Modifiers kCtrlShift{true, true, false};

class CtrlShortcutsApp : public vandel::testing::AppFixture {
protected:
    void enter() {
        make_app();
        app->in_world = true;
        app->screen = Screen::InGame;
        app->settings.wasd_walking = false;
    }
    void press(Key key, Modifiers m) { app->input(in::Key{key, m, true}); }
    void release(Key key, Modifiers m) { app->input(in::Key{key, m, false}); }
};

TEST_F(CtrlShortcutsApp, ZoomRepeatsWhileOneShotShortcutsActOncePerPress) {
    enter();
    // Held Ctrl+Equal steps the zoom on every repeat, up to 3; Ctrl+Minus back down to 0.
    for (int i = 0; i < 5; ++i) press(Key::Equal, kCtrl);
    EXPECT_EQ(app->scene.map_zoom_level, 3u);
    release(Key::Equal, kCtrl);
    for (int i = 0; i < 5; ++i) press(Key::Minus, kCtrl);
    EXPECT_EQ(app->scene.map_zoom_level, 0u);
    release(Key::Minus, kCtrl);

    // Held Ctrl+N cycles the displays once; each new press goes one step further.
    press(Key::N, kCtrl);
    press(Key::N, kCtrl);
    EXPECT_FALSE(app->settings.show_names);
    EXPECT_TRUE(app->settings.show_health_bars);
    release(Key::N, kCtrl);
    press(Key::N, kCtrl);
    EXPECT_FALSE(app->settings.show_health_bars);
    release(Key::N, kCtrl);

    // Ctrl+Shift+T hides the top menu; Ctrl+Shift+F asks for fullscreen; Ctrl+H opens the help channel.
    press(Key::T, kCtrlShift);
    EXPECT_TRUE(app->feature<app::hud_frame::HudFrameFeature>().top_menu_hidden);
    press(Key::F, kCtrlShift);
    EXPECT_TRUE(app->settings.fullscreen);
    (void)fake_net.commands();
    press(Key::H, kCtrl);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::OpenChannel>(sent[0]).channel, 7u);
}

TEST_F(CtrlShortcutsApp, OverridesWindowsAndTheChatLineDecideWhetherAShortcutFires) {
    enter();
    // Ctrl+Alt+Equal is no shortcut; an override moves zoom in to F9 and takes Ctrl+Equal away.
    press(Key::Equal, {true, false, true});
    EXPECT_EQ(app->scene.map_zoom_level, 0u);
    app->settings.shortcut_overrides[CtrlShortcut::ZoomIn] = hotkey_model::KeyCombo{0, 0, 0, Key::F9};
    press(Key::Equal, kCtrl);
    EXPECT_EQ(app->scene.map_zoom_level, 0u);
    press(Key::F9, {});
    EXPECT_EQ(app->scene.map_zoom_level, 1u);
    release(Key::F9, {});

    // While the chat line has the keyboard, or the server's dialog is open, nothing fires.
    app->feature<app::chat::ChatFeature>().state.input.open = true;
    press(Key::F9, {});
    release(Key::F9, {});
    app->feature<app::chat::ChatFeature>().state.input.open = false;
    app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog.emplace();
    press(Key::F9, {});
    release(Key::F9, {});
    EXPECT_EQ(app->scene.map_zoom_level, 1u);
}

TEST_F(CtrlShortcutsApp, CombatModesAndPanelTogglesFireFromTheirKeys) {
    enter();
    const auto fight_modes = [&] {
        std::vector<std::array<int, 3>> out;
        for (const auto& c : fake_net.commands()) {
            if (const auto* m = std::get_if<net::cmd::FightModes>(&c)) out.push_back({m->fight, m->chase, m->secure});
        }
        return out;
    };
    (void)fake_net.commands();
    // Held Ctrl+K cycles the fight mode on every repeat, 2 -> 3 -> 1; Ctrl+J flips the chase; each change is sent.
    press(Key::K, kCtrl);
    press(Key::K, kCtrl);
    release(Key::K, kCtrl);
    press(Key::J, {true, true, true});
    release(Key::J, {true, true, true});
    EXPECT_EQ(fight_modes(), (std::vector<std::array<int, 3>>{{3, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{1, 1, 1}));

    // Ctrl+B, Ctrl+P and Ctrl+M switch the battle list, the VIP list and the map view, once per press.
    const auto panels = [&] {
        return std::tuple{app->live_panels.battle, app->live_panels.vip, app->live_panels.minimap};
    };
    const auto before = panels();
    press(Key::B, kCtrl);
    press(Key::B, kCtrl);
    release(Key::B, kCtrl);
    press(Key::P, kCtrl);
    release(Key::P, kCtrl);
    press(Key::M, kCtrl);
    release(Key::M, kCtrl);
    EXPECT_EQ(panels(), std::tuple(!std::get<0>(before), !std::get<1>(before), !std::get<2>(before)));
    // Ctrl+Shift+M opens the full map, and closes it again while it is the open window.
    press(Key::M, kCtrlShift);
    release(Key::M, kCtrlShift);
    EXPECT_TRUE(app->feature<app::minimap::MinimapFeature>().view.fullmap_open);
    press(Key::M, kCtrlShift);
    release(Key::M, kCtrlShift);
    EXPECT_FALSE(app->feature<app::minimap::MinimapFeature>().view.fullmap_open);

    // Offline the modes stay as they were and nothing is sent.
    app->net.reset();
    press(Key::K, kCtrl);
    release(Key::K, kCtrl);
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{1, 1, 1}));
}

TEST_F(CtrlShortcutsApp, LogoutMapTextsAndTheChannelListFireFromTheirKeys) {
    struct Case {
        const char* name;
        Key key;
        Modifiers modifiers;
        std::function<bool(const ClientApp&)> done;
    };
    const auto logging_out = [](const ClientApp& a) { return a.logout_pending; };
    const std::vector<Case> cases = {
        {"Ctrl+L logs out", Key::L, kCtrl, logging_out},
        {"Ctrl+Shift+L logs out as well", Key::L, kCtrlShift, logging_out},
        {"Ctrl+Q logs out", Key::Q, kCtrl, logging_out},
        {"Ctrl+W clears the map texts", Key::W, kCtrl,
         [](const ClientApp& a) { return !a.screen_messages.at(chat_model::ScreenZone::StatusLine); }},
        {"Ctrl+O opens the channel list", Key::O, kCtrl,
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().channel_picker.open; }},
        {"Ctrl+G shows the character list over the session", Key::G, kCtrl,
         [](const ClientApp& a) { return a.screen == Screen::CharSelect; }},
        {"Ctrl+Z opens the bug report", Key::Z, kCtrl,
         [](const ClientApp& a) { return a.feature<app::reports::ReportsFeature>().state.bug.open; }},
    };
    for (const auto& c : cases) {
        enter();
        app->feature<app::charlist::CharListFeature>().characters = {kemu::protocol::login::Character{}};
        app->status_message("a map text");
        ASSERT_FALSE(c.done(*app)) << c.name;
        press(c.key, c.modifiers);
        release(c.key, c.modifiers);
        EXPECT_TRUE(c.done(*app)) << c.name;
    }
}

TEST(ToggleDisplays, CyclesThroughFourStates) {
    settings::Settings s;
    const auto state = [&] { return std::tuple{s.show_names, s.show_health_bars, s.display_mana}; };
    const std::tuple<bool, bool, bool> cycle[] = {
        {false, true, true}, {false, false, false}, {true, false, false}, {true, true, true}};
    for (const auto& want : cycle) {
        app::input::toggle_displays(s);
        EXPECT_EQ(state(), want);
    }
}

}  // namespace
}  // namespace vandel
