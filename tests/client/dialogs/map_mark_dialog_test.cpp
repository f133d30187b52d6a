// The map-mark dialog through the application: typed descriptions (control characters dropped), the icon
// picked in the window, Save and Cancel, the window rebuilt only for another square; and the loot help window
// toggled by the loot panel's help button.

#include <gtest/gtest.h>

#include <cmath>

#include "client/app/dialogs/loot_help/loot_help_msg.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"

namespace {

namespace in = kemu::platform::input;
using kemu::platform::Key;
using MarkMsg = vandel::app::dialogs::map_mark::MapMarkMsg;

// Drives the map-mark dialog and the loot help through a real application without a window or
// server of its own. A test puts a dialog into the feature's state, feeds it text, keys or
// messages, and calls sync_map_mark_root, which brings the on-screen root into line with that
// state. Results are read from the saved marks and from the UI tree, where an unchanged node id
// means the window was kept. Until that sync runs, the tree still shows the previous state.
class MarkDialogApp : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app(false);
        app->screen = vandel::Screen::InGame;
        app->in_world = true;
    }
    void create_at(kemu::game::world::Position p) {
        // Replaces any dialog already held, starting with an empty description and icon 0; the
        // window itself follows only at the next sync.
        app->feature<vandel::app::dialogs::map_mark::MapMarkFeature>().dialog = vandel::app::dialogs::map_mark::MarkDialog{"", p, 0};
    }
    void type(std::u32string_view text) {
        // One input event per code point, so a control character arrives as text and the dialog
        // has to drop it itself.
        for (const char32_t c : text) app->input(in::Text{c});
    }
    std::optional<kemu::ui::tree::NodeId> root_node(std::string_view name) {
        std::optional<kemu::ui::tree::NodeId> node;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) {
            // A closed root gives a null pointer, so the result stays empty and tests can use it
            // as an "is it open" check.
            if (const auto* r = tree.root(name)) node = r->node;
        });
        return node;
    }
    void message(MarkMsg::Kind kind, std::uint8_t icon = 0) {
        app->apply_ui_message(vandel::ui_bridge::UiMsg{MarkMsg{kind, icon}});
    }
    // The laid-out rectangle of the first element keyed `key` inside the open root `root`.
    std::optional<kemu::graphics::Rect> part(std::string_view root, std::string_view key) {
        std::optional<kemu::graphics::Rect> out;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) {
            const auto* r = tree.root(root);
            if (r == nullptr) return;
            // Depth-first walk with an explicit stack. The last child pushed is visited first, so
            // with duplicate keys the match nearest the end of a child list tends to win; keep the
            // keys looked up here unique within a root.
            std::vector<kemu::ui::tree::NodeId> stack{r->node};
            while (!stack.empty() && !out) {
                const auto& n = tree.node(stack.back());
                stack.pop_back();
                if (n.key && n.key->text() == key) out = n.rect;
                for (const auto c : n.children) stack.push_back(c);
            }
        });
        return out;
    }
};

bool overlap(const kemu::graphics::Rect& a, const kemu::graphics::Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap, so a button may
    // start exactly where the icons end.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// At every interface zoom the window grows with its text: the buttons stay below the icons, and the icons and
// the buttons inside the window.
TEST_F(MarkDialogApp, TheButtonsStayBelowTheIconsAtEveryZoom) {
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        kemu::ui::scale::set_text_zoom(zoom);
        // The zoom becomes the floor: 1.0, 1.25 and 1.5 give 4, 5 and 6. All are exact in binary,
        // so the cast loses nothing.
        create_at({100, 200, static_cast<std::uint8_t>(zoom * 4)});  // another square: a fresh window
        app->sync_map_mark_root();
        const auto window = part("map_mark", "map_mark");
        const auto icons = part("map_mark", "icon");
        const auto save = part("map_mark", "save");
        const auto cancel = part("map_mark", "cancel");
        // Stops here if a part is missing, since the optionals are dereferenced below.
        ASSERT_TRUE(window && icons && save && cancel) << zoom;
        EXPECT_FALSE(overlap(*icons, *save)) << zoom;
        EXPECT_FALSE(overlap(*icons, *cancel)) << zoom;
        EXPECT_LE(icons->y + icons->h, window->y + window->h) << zoom;
        EXPECT_LE(save->y + save->h, window->y + window->h) << zoom;
        // Clearing the dialog and syncing again closes this window before the next zoom is set, so
        // each pass lays out a new one.
        app->feature<vandel::app::dialogs::map_mark::MapMarkFeature>().dialog.reset();
        app->sync_map_mark_root();
    }
    // The zoom is set by a free function rather than on the application, so it is put back for the
    // tests that follow.
    kemu::ui::scale::set_text_zoom(1.0f);
}

TEST_F(MarkDialogApp, TypedTextAndPickedIconMakeTheMarkAndTypingNeverRebuildsTheWindow) {
    create_at({100, 200, 7});
    app->sync_map_mark_root();
    const auto first = root_node("map_mark");
    ASSERT_TRUE(first);
    // The tab sits mid-word: dropping it must join the halves into "Depot", not cut the text
    // short.
    type(U"Dep\tot");
    app->sync_map_mark_root();
    // The same node id after typing proves the edit went into the existing window.
    EXPECT_EQ(root_node("map_mark"), first);
    message(MarkMsg::Kind::SetIcon, 15);
    // Enter takes the same path to a saved mark as the Commit message used further down.
    app->input(in::Key{Key::Enter, {}, true});
    ASSERT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks.size(), 1u);
    EXPECT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks[0],
              (vandel::mapmarks::MapMark{"Depot", 100, 200, 7, 15}));
    app->sync_map_mark_root();
    EXPECT_FALSE(root_node("map_mark"));

    // The same square again, empty text: the mark is replaced; Cancel leaves the marks alone.
    create_at({100, 200, 7});
    // No icon is picked this time, so the replacement must carry icon 0; a leftover 15 would mean
    // the old mark or dialog leaked through.
    message(MarkMsg::Kind::Commit);
    ASSERT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks.size(), 1u);
    EXPECT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks[0].description, "");
    EXPECT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks[0].icon, 0);
    create_at({1, 2, 3});
    type(U"x");
    // Square (1, 2, 3) has no mark yet, so saving by mistake would raise the count to 2.
    message(MarkMsg::Kind::Close);
    EXPECT_FALSE(app->feature<vandel::app::dialogs::map_mark::MapMarkFeature>().dialog);
    EXPECT_EQ(app->feature<vandel::app::minimap::MinimapFeature>().marks.marks.size(), 1u);

    // Another square while open rebuilds the window.
    create_at({5, 5, 7});
    app->sync_map_mark_root();
    const auto before = root_node("map_mark");
    // Only x differs, which must be enough to count as another square.
    create_at({6, 5, 7});
    app->sync_map_mark_root();
    EXPECT_NE(root_node("map_mark"), before);
}

TEST_F(MarkDialogApp, TheHelpButtonOpensAndClosesTheLootHelp) {
    // One message serves both ways: the first application opens the window, the second closes it,
    // with no sync call in between.
    const vandel::ui_bridge::UiMsg toggle{vandel::app::dialogs::loot_help::LootHelpMsg{vandel::app::dialogs::loot_help::LootHelpMsg::Kind::Toggle}};
    app->apply_ui_message(toggle);
    EXPECT_TRUE(root_node("loot_help"));
    std::optional<kemu::graphics::Rect> rect;
    app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) { rect = tree.logical_rect("loot_help"); });
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->w, 320.0f);
    // The height must be 96 plus a whole number of 16-unit steps: 256 leaves 160 and passes, 250
    // leaves 154 and a remainder of 10.
    EXPECT_EQ(std::fmod(rect->h - 96.0f, 16.0f), 0.0f);
    app->apply_ui_message(toggle);
    EXPECT_FALSE(root_node("loot_help"));
}

}  // namespace
