// The Map View panel: its buttons' messages on the view (zoom and floor clamps, reset, the full map
// toggle), the zoom label, the well's rectangle, and the buttons' two layouts.

#include <gtest/gtest.h>

#include <functional>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/minimap/map_view_msg.hpp"
#include "client/app/minimap/mapview_root.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/minimap/minimap_view.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using Kind = app::minimap::MapViewMsg::Kind;

// The defaults let Reset and ToggleFullMap be sent by kind alone; Floor passes its signed step in
// `floors` and Zoom its direction in `zoom_in`.
ui_bridge::UiMsg msg(Kind kind, std::int32_t floors = 0, bool zoom_in = false) {
    return ui_bridge::UiMsg{app::minimap::MapViewMsg{kind, floors, zoom_in}};
}

TEST(MapView, ZoomLabelAndWell) {
    // From 1 up the label is the zoom itself; below 1 it is a fraction with 1 on top, so 0.125
    // reads 1/8x.
    const struct {
        float zoom;
        const char* text;
    } cases[] = {{4, "4x"}, {3, "3x"}, {1, "1x"}, {0.5f, "1/2x"}, {0.125f, "1/8x"}};
    for (const auto& c : cases) EXPECT_EQ(app::minimap::zoom_label_text(c.zoom), c.text);
    // At scale 1 the well lies 8 in from each side, 22 below the top and 24 above the bottom: x
    // 100 + 8, y 50 + 22, w 180 - 16, h 200 - 46. The live tests' well_from repeats these insets,
    // so a change here must be made there too.
    const auto well = app::minimap::mapview_well_at_scale({100, 50, 180, 200}, 1);
    EXPECT_EQ(well.x, 108);
    EXPECT_EQ(well.y, 72);
    EXPECT_EQ(well.w, 164);
    EXPECT_EQ(well.h, 154);
}

class MapViewApp : public testing::AppFixture {
protected:
    app::minimap::MinimapFeature& minimap() const { return app->feature<app::minimap::MinimapFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
        app->character = persist::CharacterKey{"Velka", "Hero"};
        app->in_world = true;
        testing::SnapshotBuilder b({100, 100, 7});
        app->on_world(std::make_unique<kemu::game::GameState>(b.build()));
    }
};

TEST_F(MapViewApp, TheFullMapTakesThePointerOnlyWhileNothingElseIsOpen) {
    minimap().view.fullmap_open = true;
    // This must hold first, or the refusals in the loop below would prove nothing.
    ASSERT_TRUE(app->map_view_at(640, 360));
    // The open full map counts for modal_open() but not for any_window_open().
    EXPECT_FALSE(app->any_window_open());
    // The full map is a modal of its own; any other window, dialog or menu stands over it.
    const std::pair<const char*, std::function<void(ClientApp&, bool)>> others[] = {
        {"a context menu",
         [](ClientApp& a, bool on) {
             if (on) {
                 a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows({}, 5, 5);
             } else {
                 a.feature<app::context_menu::ContextMenuFeature>().close_context_menu();
             }
         }},
        {"the top menu's overflow menu",
         [](ClientApp& a, bool on) { a.feature<app::hud_frame::HudFrameFeature>().more_menu_open = on; }},
        {"the add-hotkey capture",
         [](ClientApp& a, bool on) {
             // Cleared whichever way the switch goes, so `false` leaves no capture and `true`
             // starts a new one.
             a.feature<app::options::OptionsFeature>().hotkey_page.add_capture.reset();
             if (on) a.feature<app::options::OptionsFeature>().hotkey_page.add_capture.emplace();
         }},
        {"the store", [](ClientApp& a, bool on) { a.feature<app::store::StoreFeature>().window.open = on; }},
        {"the Options window",
         [](ClientApp& a, bool on) { a.feature<app::options::OptionsFeature>().window.open = on; }},
        {"the death dialog", [](ClientApp& a, bool on) { a.dead = on; }},
    };
    // The cases share one app, so each is closed again before the next; the check after closing
    // shows that this window alone held the pointer back.
    for (const auto& [name, open] : others) {
        open(*app, true);
        EXPECT_FALSE(app->map_view_at(640, 360)) << name;
        EXPECT_TRUE(app->any_window_open() || app->modal_open()) << name;
        open(*app, false);
        EXPECT_TRUE(app->map_view_at(640, 360)) << name;
    }
    // The full map itself is a modal: the docked Map View beneath it takes nothing.
    EXPECT_TRUE(app->modal_open());
    app->close_fullmap();
    EXPECT_FALSE(app->modal_open());
}

TEST_F(MapViewApp, ButtonsStepTheViewWithinItsLimits) {
    // More messages than the range needs, so the last ones push against the limit: from 8 down to
    // 0.5 is four halvings, and six are sent.
    for (int i = 0; i < 5; ++i) app->apply_ui_message(msg(Kind::Zoom, 0, true));
    EXPECT_EQ(minimap().view.panel_zoom, 8.0f);
    for (int i = 0; i < 6; ++i) app->apply_ui_message(msg(Kind::Zoom, 0, false));
    EXPECT_EQ(minimap().view.panel_zoom, 0.5f);
    for (int i = 0; i < 20; ++i) app->apply_ui_message(msg(Kind::Floor, -1));
    // The clamp is on the offset alone, not on the floor it leads to: the player is on floor 7,
    // and 15 floors either way from there is outside 0 to 15.
    EXPECT_EQ(minimap().view.floor_offset, -15);
    minimap().view.pan_x = 4;
    app->apply_ui_message(msg(Kind::Reset));
    EXPECT_EQ(minimap().view.floor_offset, 0);
    EXPECT_EQ(minimap().view.pan_x, 0);
    EXPECT_EQ(minimap().view.panel_zoom, 1.0f);
    // Reset saves the zoom as well. The record holds the power of two, and 1 is 2 to the power 0;
    // the 0.5 from before would read zoom=-1.
    EXPECT_EQ(app->char_blob_load("minimap"), "zoom=0\n");

    // The full map opens following the player with its last zoom, and closes again.
    minimap().view.fullmap_zoom = 0.25f;
    // A centre left over from an earlier look; opening must drop it, since no centre means the map
    // follows the player. The zoom of 0.25 is below the panel's lowest, 0.5, so it cannot have
    // come from the panel.
    minimap().view.fullmap_centre = kemu::game::world::Position{5, 5, 7};
    app->apply_ui_message(msg(Kind::ToggleFullMap));
    EXPECT_TRUE(minimap().view.fullmap_open);
    EXPECT_FALSE(minimap().view.fullmap_centre);
    EXPECT_EQ(minimap().view.fullmap_zoom, 0.25f);
    app->apply_ui_message(msg(Kind::ToggleFullMap));
    EXPECT_FALSE(minimap().view.fullmap_open);
}

}  // namespace
}  // namespace vandel
