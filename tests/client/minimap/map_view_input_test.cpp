// The Map View's well under the wheel and Alt with the arrows, through the application's input entry on a
// real window with the panel's root laid out over the well: the wheel zooms or (with Ctrl) steps the floor
// only over the well, Shift and Alt wheels change nothing, Alt with an arrow pans by whole squares of the
// zoom, and a drag in the well moves the map with the pointer by whole squares, carrying the remainder.

#include <gtest/gtest.h>

#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
using kemu::platform::Key;
using kemu::platform::Modifiers;

class MapViewInput : public testing::DockApp {
protected:
    void SetUp() override {
        DockApp::SetUp();
        if (IsSkipped()) return;
        start();
        app->live_panels.minimap = true;
        testing::SnapshotBuilder world({100, 100, 7}, 77);
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(world.build())});
        app->woken();
        app->redraw();
        // The panel's root is laid out as in a drawn frame: the events must pass it to reach the well.
        hud_frames(1);
        ASSERT_TRUE(app->ui.tree->is_open("hud/mapview"));
        const auto panel = app->header_panel_rect(dock_model::map_view_panel);
        ASSERT_TRUE(panel);
        well_x = panel->x + panel->w / 2;
        well_y = panel->y + 22 + (panel->h - 46) / 2;
    }
    void wheel(float x, float y, float dy, Modifiers m = {}) {
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseWheel{0, dy, m});
    }
    void alt(Key key, Modifiers m = {false, false, true}) {
        app->input(in::Key{key, m, true});
        app->input(in::Key{key, m, false});
    }
    void left(bool pressed) { app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, pressed, {}}); }
    float well_x = 0, well_y = 0;
};

TEST_F(MapViewInput, TheWheelZoomsOrStepsTheFloorOnlyOverTheWell) {
    auto& view = app->feature<app::minimap::MinimapFeature>().view;
    wheel(well_x, well_y, 1);
    EXPECT_EQ(view.panel_zoom, 2.0f);
    wheel(well_x, well_y, -1);
    wheel(well_x, well_y, -1);
    EXPECT_EQ(view.panel_zoom, 0.5f);
    // Ctrl alone steps the floor; Shift or Alt leave everything as it was.
    wheel(well_x, well_y, 1, {true, false, false});
    wheel(well_x, well_y, 1, {true, false, false});
    wheel(well_x, well_y, -1, {true, false, false});
    EXPECT_EQ(view.floor_offset, 1);
    wheel(well_x, well_y, 1, {false, true, false});
    wheel(well_x, well_y, 1, {false, false, true});
    EXPECT_EQ(view.panel_zoom, 0.5f);
    EXPECT_EQ(view.floor_offset, 1);
    // Away from the well the wheel leaves the view alone.
    wheel(5, 5, 1);
    EXPECT_EQ(view.panel_zoom, 0.5f);
}

TEST_F(MapViewInput, AltAndAnArrowPanByWholeSquaresOfTheZoom) {
    auto& view = app->feature<app::minimap::MinimapFeature>().view;
    app->apply_ui_message(ui_bridge::UiMsg{app::minimap::MapViewMsg{app::minimap::MapViewMsg::Kind::Zoom, 0, false}});
    ASSERT_EQ(view.panel_zoom, 0.5f);
    alt(Key::Right);
    alt(Key::Up);
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), std::pair(2, -2));
    // Ctrl or Shift with Alt is no pan; the pan holds over frames while the player stays.
    alt(Key::Left, {true, false, true});
    alt(Key::Left, {false, true, true});
    app->redraw();
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), std::pair(2, -2));
    // At zoom 4 a press moves one square.
    view.panel_zoom = 4;
    alt(Key::Down);
    EXPECT_EQ(view.pan_y, -1);
}

TEST_F(MapViewInput, ADragInTheWellMovesTheMapWithThePointer) {
    auto& view = app->feature<app::minimap::MinimapFeature>().view;
    view.panel_zoom = 4;
    app->input(in::MouseMoved{well_x, well_y});
    left(true);
    // 10 px right is two whole squares (the map follows: the view centre goes west); 2 px carry over.
    app->input(in::MouseMoved{well_x + 10, well_y - 3});
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), std::pair(-2, 0));
    // The carried 2 px and 2 more make the third square; up 5 px in all is one square north of the pointer.
    app->input(in::MouseMoved{well_x + 12, well_y - 5});
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), std::pair(-3, 1));
    left(false);
    // After the release a move pans nothing, and the pan holds over frames while the player stands still.
    app->input(in::MouseMoved{well_x + 40, well_y + 40});
    app->redraw();
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), std::pair(-3, 1));
    // A click without a drag walks instead of panning.
    const auto before = std::pair(view.pan_x, view.pan_y);
    app->input(in::MouseMoved{well_x, well_y});
    left(true);
    left(false);
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), before);
    // A press outside the well starts no pan.
    app->input(in::MouseMoved{5, 5});
    left(true);
    app->input(in::MouseMoved{45, 45});
    left(false);
    EXPECT_EQ(std::pair(view.pan_x, view.pan_y), before);
}

TEST_F(MapViewInput, AClickOnASquareOffTheMapIsAClickOnTheWorldBeneath) {
    // The player stands at the map's west edge.
    testing::SnapshotBuilder edge({2, 100, 7}, 77);
    fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(edge.build())});
    app->woken();
    app->feature<app::minimap::MinimapFeature>().view.panel_zoom = 1;

    // Two squares west of the player lies on the map: a click in the well walks there.
    app->input(in::MouseMoved{well_x - 2, well_y});
    left(true);
    left(false);
    EXPECT_EQ(app->feature<app::walk::WalkFeature>().state.goal, (kemu::game::world::Position{0, 100, 7}));

    // With the Map View over the game view, a square of the well that lies off the map (ten squares west) is
    // no minimap walk: the click is a click on the world square under the pointer.
    const auto area = app->hud(1280, 720).map;
    panel(dock_model::map_view_panel).floating = std::pair{area.x + area.w / 2 - 60, area.y + area.h / 2 - 60};
    hud_frames(1);
    const auto rect = app->header_panel_rect(dock_model::map_view_panel);
    ASSERT_TRUE(rect);
    const float cx = rect->x + rect->w / 2, cy = rect->y + 22 + (rect->h - 46) / 2;
    app->feature<app::walk::WalkFeature>().state.goal.reset();
    app->route_click({}, cx - 2, cy);
    ASSERT_TRUE(app->feature<app::walk::WalkFeature>().state.goal);
    EXPECT_EQ(app->feature<app::walk::WalkFeature>().state.goal->x, 0);
    app->feature<app::walk::WalkFeature>().state.goal.reset();
    app->route_click({}, cx - 10, cy);
    const auto beneath = app->tile_at_screen(cx - 10, cy);
    ASSERT_TRUE(beneath);
    EXPECT_EQ(app->feature<app::walk::WalkFeature>().state.goal, beneath);
}

}  // namespace
}  // namespace vandel
