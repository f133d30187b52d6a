// The Map View's well under the wheel and Alt with the arrows, through the application's input entry on a
// real window: the wheel zooms or (with Ctrl) steps the floor only over the well, Shift and Alt wheels change
// nothing, and Alt with an arrow pans by whole squares of the zoom.

#include <gtest/gtest.h>

#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"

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
        const auto panel = app->header_panel_rect(dock::map_view_panel);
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
    float well_x = 0, well_y = 0;
};

TEST_F(MapViewInput, TheWheelZoomsOrStepsTheFloorOnlyOverTheWell) {
    auto& view = app->minimap_view;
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
    auto& view = app->minimap_view;
    app->apply_map_view_message([] {
        ui_host::PanelMsg m;
        m.kind = ui_host::PanelMsg::Kind::MinimapZoom;
        m.flag = false;
        return m;
    }());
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

}  // namespace
}  // namespace vandel
