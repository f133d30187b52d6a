// The side panels' bodies as the real frame mounts them: every part a body builds is in the tree (the battle
// list's filter strip, the Map View's well and buttons, the loot panel's help mark), not only the last one added.
// The battle rows are tried in the live client (battle/battle_live_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/dock/dock_feature.hpp"
#include "client/app/minimap/mapview_root.hpp"
#include "client/dock/dock_app_support.hpp"
#include "support/button_overlap.hpp"
#include "support/recording_canvas.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using kemu::graphics::Rect;
using PanelBodies = vandel::testing::DockApp;

TEST_F(PanelBodies, EveryPartOfTheBattleAndMapViewBodiesIsMounted) {
    start();
    app->feature<app::dock::DockFeature>().dock_frame_step();
    app->frame_ui(clock.now());
    auto& tree = *app->ui.tree;
    for (const auto* path : {"hud/battle/body/players", "hud/battle/body/party", "hud/battle/body/filters",
                             "hud/mapview/body/well",
                             "hud/mapview/body/floor_up", "hud/mapview/body/zoom_out", "hud/mapview/body/full_map",
                             "hud/mapview/body/zoom", "hud/mapview/body/center"}) {
        const auto r = tree.logical_rect(path);
        ASSERT_TRUE(r) << path;
        EXPECT_GT(r->w, 0) << path;
    }
}

// The loot panel's help button in its title strip paints its "?" (text size 10, grey (140, 140, 144)) centred in
// the button, at every text size.
TEST_F(PanelBodies, TheLootPanelsHelpButtonShowsItsQuestionMark) {
    start();
    app->feature<app::dock::DockFeature>().dock_frame_step();
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        kemu::ui::scale::set_text_zoom(zoom);
        app->frame_ui(clock.now());
        auto& tree = *app->ui.tree;
        const auto button = tree.rect("hud/loot/help");
        ASSERT_TRUE(button) << zoom;
        vandel::testing::RecordingCanvas canvas;
        kemu::ui::paint::NoSprites none;
        tree.paint_root("hud/loot", canvas, none);
        const auto mark = std::ranges::find(canvas.texts, std::string("?"), &vandel::testing::RecordedText::text);
        ASSERT_NE(mark, canvas.texts.end()) << zoom;
        EXPECT_EQ(mark->size, kemu::ui::scale::TextSize{10}.px()) << zoom;
        EXPECT_EQ(mark->colour, kemu::graphics::Color::from_srgb8(140, 140, 144, 1.0f)) << zoom << ": not seen";
        // Centred: as far from the left edge as from the right, but for the pixel the halves are rounded by.
        const float width = tree.metrics.measure("?", mark->size);
        EXPECT_NEAR(mark->x - button->x, button->x + button->w - (mark->x + width), 2.0f) << zoom;
    }
    kemu::ui::scale::set_text_zoom(1.0f);
}

// A Map View the player made tall, in a window made low: fitting shrinks it no lower than its buttons need. At
// that height, at every text size, the floor, zoom and full map buttons lie inside the well and the Center
// button under it, all inside the panel, none over another nor over the zoom label; a pixel lower, the well
// could not hold them.
TEST_F(PanelBodies, TheMapViewAtItsLeastHeightKeepsEveryButtonInItsPlace) {
    start(1280, 900);
    // The frame loop fits the dock; the interface pass lays out the panel roots (this world has no map to draw).
    const auto frame = [&] {
        app->redraw();
        app->frame_ui(clock.now());
    };
    const auto window = [&](std::uint32_t height) {
        resize(1280, height);
        app->resized(1280, height);
        frame();
    };
    window(900);
    panel(dock_model::map_view_panel).height = 300;
    panel(dock_model::map_view_panel).sized_by_user = true;
    window(560);
    const float least = panel(dock_model::map_view_panel).height;
    ASSERT_LT(least, 300) << "the column did not give way";
    EXPECT_GT(least, 100);

    const auto inside = [](const Rect& in, const Rect& r) {
        return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
    };
    for (const std::uint8_t ui_scale : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "text size " << int(ui_scale));
        app->settings.ui_scale = ui_scale;
        frame();
        const auto& tree = *app->ui.tree;
        const auto panel_rect = tree.logical_rect("hud/mapview");
        const auto well = tree.logical_rect("hud/mapview/body/well");
        const auto zoom = tree.logical_rect("hud/mapview/body/zoom");
        ASSERT_TRUE(panel_rect && well && zoom);
        EXPECT_EQ(panel_rect->h, least);
        const auto buttons = testing::buttons_under(tree, "hud/mapview/body");
        ASSERT_EQ(buttons.size(), 6u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto& b = buttons[i];
            EXPECT_TRUE(inside(*panel_rect, b.rect)) << b.path << " " << testing::rect_text(b.rect);
            if (!b.path.ends_with("/center")) {
                EXPECT_TRUE(inside(*well, b.rect)) << b.path << " " << testing::rect_text(b.rect) << " off the well";
            }
            EXPECT_FALSE(testing::overlap(b.rect, *zoom)) << b.path << " over the zoom label";
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(testing::overlap(b.rect, buttons[j].rect)) << b.path << " over " << buttons[j].path;
            }
        }
    }

    // One pixel lower (as the player's grip may leave it) the well no longer holds every button on it.
    panel(dock_model::map_view_panel).height = least - 1;
    frame();
    const auto& tree = *app->ui.tree;
    const auto well = tree.logical_rect("hud/mapview/body/well");
    ASSERT_TRUE(well);
    bool off_the_well = false;
    for (const auto& b : testing::buttons_under(tree, "hud/mapview/body")) {
        if (!b.path.ends_with("/center")) off_the_well |= !inside(*well, b.rect);
    }
    EXPECT_TRUE(off_the_well) << "the least height is more than the buttons need";
}

}  // namespace
}  // namespace vandel
