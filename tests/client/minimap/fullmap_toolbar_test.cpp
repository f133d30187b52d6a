// The full map's toolbar and pointer through the application on a real window: the toolbar opens and closes
// with the full map, its buttons (pressed with the pointer) step the floor within 0..15, zoom within 0.125..8,
// follow the player again and close the map. On the map a drag moves it by whole squares under the pointer, a
// press that stays within 4 px walks to the square clicked, and a right click opens the mark menu there; a
// pinned square shows its label until the map closes. Opened again, by its shortcut or the Map View's button, the
// map follows the player wherever it was dragged to, at the zoom it had.

#include <gtest/gtest.h>

#include <functional>

#include "client/app/context_menu/context_action.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

class FullMapToolbar : public testing::DockApp {
protected:
    app::minimap::MinimapFeature& minimap() const { return app->feature<app::minimap::MinimapFeature>(); }

    void SetUp() override {
        DockApp::SetUp();
        if (IsSkipped()) return;
        start();
        testing::SnapshotBuilder world({100, 100, 1}, 77);
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(world.build())});
        app->woken();
        app->redraw();
        app->frame_ui(clock.now());
    }
    void toggle() {
        app->apply_ui_message(ui_bridge::UiMsg{app::minimap::MapViewMsg{app::minimap::MapViewMsg::Kind::ToggleFullMap}});
        app->frame_ui(clock.now());
    }
    // A real press and release in the middle of the toolbar button `name`.
    void press(std::string_view name) {
        const auto r = app->ui.tree->rect(std::string("fullmap/") + std::string(name));
        ASSERT_TRUE(r) << name;
        const float x = r->x + r->w / 2, y = r->y + r->h / 2;
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
        app->frame_ui(clock.now());
    }
};

TEST_F(FullMapToolbar, TheActionBarsWaitBeneathTheFullMap) {
    app->feature<app::hotkeys::HotkeysFeature>().sync_action_bars_root();
    ASSERT_TRUE(app->ui.tree->is_open("hud/actionbars"));
    // The map covers the window: the bars are neither drawn over it nor clicked through it.
    toggle();
    app->feature<app::hotkeys::HotkeysFeature>().sync_action_bars_root();
    EXPECT_FALSE(app->ui.tree->is_open("hud/actionbars"));
    toggle();
    app->feature<app::hotkeys::HotkeysFeature>().sync_action_bars_root();
    EXPECT_TRUE(app->ui.tree->is_open("hud/actionbars"));
}

TEST_F(FullMapToolbar, ButtonsStepFloorAndZoomWithinTheirLimitsAndClose) {
    auto& view = minimap().view;
    EXPECT_FALSE(app->ui.tree->is_open("fullmap"));
    toggle();
    ASSERT_TRUE(app->ui.tree->is_open("fullmap"));
    for (const auto* name : {"floor_up", "floor_down", "zoom_in", "zoom_out", "level", "center", "close"}) {
        EXPECT_TRUE(app->ui.tree->rect(std::string("fullmap/") + name)) << name;
    }

    // Floor up from floor 1 twice stops at 0 and fixes the centre; "Center on me" follows the player again.
    press("floor_up");
    press("floor_up");
    ASSERT_TRUE(view.fullmap_centre);
    EXPECT_EQ(*view.fullmap_centre, (kemu::game::world::Position{100, 100, 0}));
    press("floor_down");
    EXPECT_EQ(view.fullmap_centre->z, 1);
    press("center");
    EXPECT_FALSE(view.fullmap_centre);

    // Zoom from the default 4: up to 8 and no further, down to 0.125 and no further.
    press("zoom_in");
    press("zoom_in");
    EXPECT_EQ(view.fullmap_zoom, 8.0f);
    for (int i = 0; i < 7; ++i) press("zoom_out");
    EXPECT_EQ(view.fullmap_zoom, 0.125f);

    press("close");
    EXPECT_FALSE(view.fullmap_open);
    EXPECT_FALSE(app->ui.tree->is_open("fullmap"));
    // Opened again it keeps its zoom and rebuilds its toolbar.
    toggle();
    EXPECT_TRUE(app->ui.tree->is_open("fullmap"));
    EXPECT_EQ(view.fullmap_zoom, 0.125f);
}

TEST_F(FullMapToolbar, MessagesAreIgnoredWhileTheMapIsClosed) {
    using Msg = app::minimap::FullMapMsg;
    app->apply_ui_message(ui_bridge::UiMsg{Msg{Msg::Kind::Zoom, 0, true}});
    app->apply_ui_message(ui_bridge::UiMsg{Msg{Msg::Kind::Floor, 1, false}});
    EXPECT_FALSE(minimap().view.fullmap_zoom);
    EXPECT_FALSE(minimap().view.fullmap_centre);
}

using FullMapPointer = FullMapToolbar;

TEST_F(FullMapPointer, ADragMovesTheMapByWholeSquaresAClickWalksAndARightClickMarks) {
    using kemu::game::world::Position;
    using Kind = kemu::platform::MouseButton::Kind;
    auto& view = minimap().view;
    const auto button = [&](Kind kind, bool pressed) { app->input(in::MouseButton{{kind, 0}, pressed, {}}); };
    const auto to = [&](float x, float y) { app->input(in::MouseMoved{x, y}); };
    toggle();
    ASSERT_TRUE(view.fullmap_open);
    (void)fake_net.commands();

    // 1. At the default 4 px a square: 3 px of travel is still a click, which walks to the square under it.
    const auto clicked = app->fullmap_view()->tile_at(403, 402);
    ASSERT_TRUE(clicked);
    to(400, 400);
    button(Kind::Left, true);
    to(403, 402);
    button(Kind::Left, false);
    EXPECT_FALSE(view.fullmap_centre);
    EXPECT_EQ(app->feature<app::walk::WalkFeature>().state.goal, clicked);

    // 2. Past 4 px it is a drag: the map follows the pointer by whole squares and keeps the rest of a square
    //    for the next move (10 px: 2 squares west, 5 px more: the carried 2 and 3 make a third); up 8 px is
    //    2 squares south. The release walks nowhere.
    app->feature<app::walk::WalkFeature>().state.goal.reset();
    to(400, 400);
    button(Kind::Left, true);
    to(410, 400);
    EXPECT_EQ(view.fullmap_centre, (Position{98, 100, 1}));
    to(415, 400);
    EXPECT_EQ(view.fullmap_centre, (Position{97, 100, 1}));
    to(415, 392);
    EXPECT_EQ(view.fullmap_centre, (Position{97, 102, 1}));
    button(Kind::Left, false);
    EXPECT_FALSE(app->feature<app::walk::WalkFeature>().state.goal);
    // After the release moves drag nothing.
    to(480, 480);
    EXPECT_EQ(view.fullmap_centre, (Position{97, 102, 1}));

    // 3. A right click opens the one-row mark menu for the square under it; a second right click closes it.
    const auto marked = app->fullmap_view()->tile_at(300, 300);
    ASSERT_TRUE(marked);
    to(300, 300);
    button(Kind::Right, true);
    button(Kind::Right, false);
    ASSERT_TRUE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    ASSERT_EQ(app->feature<app::context_menu::ContextMenuFeature>().menu->rows.size(), 1u);
    EXPECT_EQ(app->feature<app::context_menu::ContextMenuFeature>().menu->rows[0].action,
              app::context_menu::ContextAction::at(app::context_menu::ContextKind::CreateMark, *marked, 0));
    to(200, 500);
    button(Kind::Right, true);
    button(Kind::Right, false);
    EXPECT_FALSE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    EXPECT_TRUE(view.fullmap_open);
}

TEST_F(FullMapPointer, ThePinsSquareShowsItsLabelAndClosingTheMapDropsIt) {
    minimap().view.pin = app::minimap::State::Pin{{103, 100, 1}, "Harbour Street 4"};
    toggle();
    // The pin's square, three squares east of the player in the middle of the window, and the one beside it.
    std::optional<float> pin_x;
    for (float x = 640; x < 720 && !pin_x; x += 1) {
        if (app->fullmap_view()->tile_at(x, 360) == minimap().view.pin->at) pin_x = x;
    }
    ASSERT_TRUE(pin_x);
    EXPECT_EQ(app->band_tooltip(*pin_x, 360), (std::pair<std::string, bool>{"Harbour Street 4", false}));
    const auto beside = app->band_tooltip(*pin_x + 4, 360);
    EXPECT_TRUE(!beside || beside->first != "Harbour Street 4");
    app->input(in::Key{kemu::platform::Key::Escape, {}, true});
    app->input(in::Key{kemu::platform::Key::Escape, {}, false});
    EXPECT_FALSE(minimap().view.fullmap_open);
    EXPECT_FALSE(minimap().view.pin);
}

TEST_F(FullMapPointer, OpenedAgainTheMapFollowsThePlayerWhetherByItsShortcutOrTheMapViewButton) {
    using kemu::platform::Key;
    using Kind = kemu::platform::MouseButton::Kind;
    auto& view = minimap().view;
    const auto shortcut = [&] {
        app->input(in::Key{Key::M, {true, true, false}, true});
        app->input(in::Key{Key::M, {true, true, false}, false});
        app->frame_ui(clock.now());
    };
    struct Opener {
        const char* name;
        std::function<void()> toggle;
    };
    const Opener openers[] = {{"Ctrl+Shift+M", shortcut}, {"the Map View's button", [&] { toggle(); }}};
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.name);
        opener.toggle();
        ASSERT_TRUE(view.fullmap_open);
        press("zoom_in");
        // Dragged 10 px west at zoom 8: a square off the player.
        app->input(in::MouseMoved{400, 400});
        app->input(in::MouseButton{{Kind::Left, 0}, true, {}});
        app->input(in::MouseMoved{410, 400});
        app->input(in::MouseButton{{Kind::Left, 0}, false, {}});
        ASSERT_EQ(view.fullmap_centre, (kemu::game::world::Position{99, 100, 1}));
        opener.toggle();
        ASSERT_FALSE(view.fullmap_open);

        opener.toggle();
        EXPECT_TRUE(view.fullmap_open);
        EXPECT_FALSE(view.fullmap_centre) << "reopened where it was dragged to";
        EXPECT_EQ(view.fullmap_zoom, 8.0f);
        opener.toggle();
        view.fullmap_zoom.reset();
    }
}

}  // namespace
}  // namespace vandel
