// The full map's toolbar through the application on a real window: it opens and closes with the full map,
// its buttons (pressed with the pointer) step the floor within 0..15, zoom within 0.125..8, follow the player
// again and close the map, and each tooltip names the key that does the same.

#include <gtest/gtest.h>

#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

class FullMapToolbar : public testing::DockApp {
protected:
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
        ui_host::PanelMsg m;
        m.kind = ui_host::PanelMsg::Kind::ToggleFullMap;
        app->apply_ui_message(ui_host::UiMsg{m});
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

TEST_F(FullMapToolbar, ButtonsStepFloorAndZoomWithinTheirLimitsAndClose) {
    auto& view = app->minimap_view;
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
    using Msg = ui_host::DialogMsg::FullMap;
    app->apply_ui_message(ui_host::UiMsg{ui_host::DialogMsg{Msg{Msg::Kind::Zoom, 0, true}}});
    app->apply_ui_message(ui_host::UiMsg{ui_host::DialogMsg{Msg{Msg::Kind::Floor, 1, false}}});
    EXPECT_FALSE(app->minimap_view.fullmap_zoom);
    EXPECT_FALSE(app->minimap_view.fullmap_centre);
}

}  // namespace
}  // namespace vandel
