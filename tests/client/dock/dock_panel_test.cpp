// The side-panel roots: the four cases of keeping a root in step with its key, the panel roots the real frame
// pass opens, and the white mask made from rectangles.

#include <gtest/gtest.h>

#include "client/app/dock/dock_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/dock/dock_app_support.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

using chrome::dock_panel::PanelKey;
using DockPanels = vandel::testing::DockApp;

TEST_F(DockPanels, ARootFollowsItsKeyInEachOfTheFourCases) {
    opens_own_root("hud/probe");
    start();
    app->frame_ui(clock.now());
    auto& tree = *app->ui.tree;
    const kemu::ui::AppRef ref(std::as_const(*app));
    const auto build = [](const PanelKey& k) {
        chrome::dock_panel::DockPanel panel;
        panel.key = "probe";
        panel.frame = k.frame;
        return std::pair{std::move(panel).element(), k.frame};
    };
    const PanelKey key{0, {10, 10, 184, 100}, false, true, false, 0};
    std::optional<PanelKey> stored;
    const auto sync = [&](std::optional<PanelKey> fresh) {
        return chrome::dock_panel::sync_root(tree, ref, "hud/probe", fresh, stored, build, clock.now());
    };
    EXPECT_FALSE(sync(std::nullopt));  // both absent, nothing open
    EXPECT_TRUE(sync(key));            // appears
    EXPECT_TRUE(tree.is_open("hud/probe"));
    EXPECT_FALSE(sync(key));           // unchanged and open
    tree.close("hud/probe");
    EXPECT_TRUE(sync(key));            // unchanged but closed by something else: built again
    EXPECT_TRUE(tree.is_open("hud/probe"));
    EXPECT_TRUE(sync(std::nullopt));   // gone
    EXPECT_FALSE(tree.is_open("hud/probe"));
    tree.close("hud/probe");
    auto again = build(key);
    chrome::dock_panel::open_panel_root(tree, ref, "hud/probe", std::move(again.first), key.frame, clock.now());
    EXPECT_TRUE(sync(std::nullopt));   // both absent but a root is open: it closes
    EXPECT_FALSE(tree.is_open("hud/probe"));
}

TEST_F(DockPanels, TheFramePassOpensTheShownPanelsAndACollapsedOneHasNoGrip) {
    start();
    app->feature<app::dock::DockFeature>().dock_frame_step();
    panel(dock_model::vip_panel).collapsed = true;
    app->frame_ui(clock.now());
    auto& tree = *app->ui.tree;
    for (const auto* id : {"hud/skills", "hud/vip", "hud/vitals", "hud/mapview", "hud/equipment", "hud/loot",
                           "hud/battle", "hud/dock"}) {
        EXPECT_TRUE(tree.is_open(id)) << id;
    }
    EXPECT_FALSE(tree.is_open("hud/party"));  // nothing to show
    EXPECT_TRUE(tree.logical_rect("hud/skills/grip"));
    EXPECT_FALSE(tree.logical_rect("hud/vip/grip"));
    EXPECT_FALSE(tree.logical_rect("hud/vitals/grip"));
    EXPECT_EQ(tree.logical_rect("hud/vip")->h, kemu::ui::widgets::window::title_strip_height());  // 18 px at 100 %
    // The dock root's column buttons: one column a side, so both add one.
    EXPECT_TRUE(tree.logical_rect("hud/dock/left_column"));
    EXPECT_EQ(app->feature<app::dock::DockFeature>().dock_root_key->grips.size(),
              7u);  // every shown docked panel: party and the tracker are not shown
}

// A panel whose body changes (the equipment panel when a condition comes or goes) is built again in place: its
// controls keep the time the player first saw them, so a press made between the rebuild and the next presented
// frame still acts.
TEST_F(DockPanels, APanelBuiltAgainForItsContentKeepsItsControlsSeen) {
    start();
    const auto conditions = [&](std::uint16_t bits) {
        kemu::game::GameState snapshot;
        snapshot.stats.emplace();
        snapshot.icons = bits;
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(std::move(snapshot))});
        app->woken();
        app->frame_ui(clock.now());
    };
    conditions(0x41);
    auto& tree = *app->ui.tree;
    const auto seen_at = clock.now();
    tree.presented(seen_at);
    const auto before = tree.find("hud/equipment/store");
    ASSERT_TRUE(before);
    ASSERT_TRUE(tree.accepts_press(*before, seen_at));

    clock.advance(std::chrono::milliseconds(100));
    conditions(0x42);  // the panel's body is built from the condition bits: the root is built again
    const auto after = tree.find("hud/equipment/store");
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before) << "the panel was not built again";
    EXPECT_TRUE(tree.accepts_press(*after, clock.now()));
}

TEST(DockPanelMask, RectanglesBecomeWhiteCellsInsideTheArt) {
    EXPECT_EQ(chrome::dock_panel::mask_art({}).width, 0u);
    EXPECT_TRUE(chrome::dock_panel::mask_art({}).pixels.empty());
    const auto art = chrome::dock_panel::mask_art({{0, 0, 2, 1}, {1, 0, 1, 2}});
    EXPECT_EQ(art.width, 2u);
    EXPECT_EQ(art.height, 2u);
    EXPECT_EQ(art.pixels.size(), 4u);  // the overlapping cell twice
    // Sums past a byte wrap: the art is small and nothing lands outside it.
    const auto wrapped = chrome::dock_panel::mask_art({{250, 250, 10, 10}, {0, 0, 3, 3}});
    EXPECT_EQ(wrapped.width, 4u);
    for (const auto& p : wrapped.pixels) {
        EXPECT_LT(p.x, wrapped.width);
        EXPECT_LT(p.y, wrapped.height);
    }
}

}  // namespace
}  // namespace vandel
