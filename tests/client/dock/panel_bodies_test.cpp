// The side panels' bodies as the real frame mounts them: every part a body builds is in the tree (the battle
// list's filter strip, the Map View's well and buttons), not only the last one added. The battle rows are
// tried in the live client (hud/battle/battle_live_test.cpp).

#include <gtest/gtest.h>

#include "client/app/dock/dock_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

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

}  // namespace
}  // namespace vandel
