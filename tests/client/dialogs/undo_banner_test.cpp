// The undo banner: its texts, its place over a map, its 5 s life through the frame's synchronisation, and
// taking back each kind of removal (a newer removal replacing the chance; offline VIP undo used up).

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/undo/undo.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "platform/keys.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace dlg = app::dialogs::undo;
using namespace std::chrono_literals;
using UndoMsg = app::dialogs::undo::UndoMsg;

TEST(UndoBanner, TextsNameWhatWasRemoved) {
    const struct {
        dlg::Undone removed;
        dlg::UndoText want;
    } cases[] = {
        {dlg::RemovedVip{"Brisa"}, {607, "Brisa"}},
        {dlg::RemovedIgnored{"Spammer"}, {608, "Spammer"}},
        {dlg::RemovedMark{"Depot", {1, 2, 7}, 3}, {609, "Depot"}},
        {dlg::RemovedMark{"", {1, 2, 7}, 3}, {610, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(dlg::undo_text(c.removed), c.want) << c.want.key;
}

TEST(UndoBanner, OverAMapItShrinksToTheAreaAndSitsCentredAboveTheBottom) {
    const struct {
        float area_w, area_h, left, bottom, w, h;
        dlg::BannerPlace want;
    } cases[] = {
        // A map view panel 184 px wide at x 1000: area 168, a 200 px banner shrinks to 160 at x 1012.
        {168, 200, 1008, 500, 200, 30, {1012, 466, 160, 30}},
        // A banner that fits keeps its size and is centred.
        {400, 300, 0, 720, 200, 30, {100, 686, 200, 30}},
        // An area under 8 px gives a banner of no size.
        {6, 4, 10, 50, 200, 30, {13, 46, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dlg::place_over_map(c.area_w, c.area_h, c.left, c.bottom, c.w, c.h), c.want) << c.area_w;
    }
}

class UndoApp : public testing::AppFixture {
protected:
    dlg::UndoFeature& undo_feature() const { return app->feature<dlg::UndoFeature>(); }
    void enter(bool with_net) {
        link_system_fonts();
        make_app(with_net);
        app->screen = Screen::InGame;
        app->in_world = true;
        app->character = persist::CharacterKey{"Velka", "Hero"};
        testing::SnapshotBuilder b;
        auto state = b.build();
        state.social.edit().vip = {{"Friend", 7, 1}, {"Other", 8, 1}};
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
        (void)fake_net.commands();
    }
    bool banner_open() {
        bool open = false;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { open = tree.is_open("undo"); });
        return open;
    }
    void undo() { app->apply_ui_message(ui_bridge::UiMsg{UndoMsg{UndoMsg::Kind::Undo}}); }
};

TEST_F(UndoApp, TheBannerLivesFiveSecondsAndANewerRemovalReplacesTheChance) {
    enter(true);
    app->feature<app::vip::VipFeature>().remove(7);
    app->sync_undo_root();
    EXPECT_TRUE(banner_open());
    clock.advance(4900ms);
    app->sync_undo_root();
    EXPECT_TRUE(banner_open());
    clock.advance(100ms);
    app->sync_undo_root();
    EXPECT_FALSE(undo_feature().state.pending);
    EXPECT_FALSE(banner_open());

    // Two removals within 5 s: undo takes back only the second.
    (void)fake_net.commands();
    undo_feature().offer(dlg::RemovedVip{"Friend"});
    clock.advance(1s);
    app->feature<app::vip::VipFeature>().remove(8);
    app->sync_undo_root();
    undo();
    EXPECT_FALSE(undo_feature().state.pending);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<net::cmd::RemoveVip>(sent[0]).id, 8u);
    EXPECT_EQ(std::get<net::cmd::AddVip>(sent[1]).name, "Other");
    app->sync_undo_root();
    EXPECT_FALSE(banner_open());
    undo();  // nothing left to undo
    EXPECT_TRUE(fake_net.commands().empty());
}

// A press on the banner counts by when the player made it: one made within the 5 s takes the removal back
// though the frame that reads it comes after the chance; one made later does nothing.
TEST_F(UndoApp, APressOnTheBannerCountsByWhenItWasMadeNotWhenASlowFrameReadsIt) {
    namespace in = kemu::platform::input;
    using Kind = kemu::platform::MouseButton::Kind;
    struct Case {
        std::uint32_t vip;
        std::string name;
        std::chrono::milliseconds pressed_after;
        bool undone;
    };
    enter(true);
    for (const Case& c : {Case{7, "Friend", 3s, true}, Case{8, "Other", 5500ms, false}}) {
        SCOPED_TRACE(c.name);
        (void)fake_net.commands();
        app->feature<app::vip::VipFeature>().remove(c.vip);
        const auto removed_at = clock.now();
        app->frame_ui(removed_at);
        ASSERT_TRUE(banner_open());
        const auto r = app->ui.tree->rect("undo/undo");
        ASSERT_TRUE(r);
        // The frame that reads the press comes 6 s after the removal.
        clock.advance(6s);
        app->input(in::MouseMoved{r->x + r->w / 2, r->y + r->h / 2});
        app->input(in::MouseButton{{Kind::Left, 0}, true, {}, removed_at + c.pressed_after});
        app->input(in::MouseButton{{Kind::Left, 0}, false, {}, removed_at + c.pressed_after + 80ms});
        app->frame_ui(clock.now());
        const auto sent = fake_net.commands();
        ASSERT_EQ(sent.size(), c.undone ? 2u : 1u);
        EXPECT_EQ(std::get<net::cmd::RemoveVip>(sent[0]).id, c.vip);
        if (c.undone) {
            EXPECT_EQ(std::get<net::cmd::AddVip>(sent[1]).name, c.name);
        }
        EXPECT_FALSE(undo_feature().state.pending);
        EXPECT_FALSE(banner_open());
    }
}

TEST_F(UndoApp, IgnoredNamesAndMapMarksComeBackAndOfflineVipUndoIsUsedUp) {
    enter(true);
    // An ignored name that was added again meanwhile stays once; the list is saved either way.
    app->feature<app::chat::ChatFeature>().panel.ignore.add_ignored("Spammer");
    undo_feature().offer(dlg::RemovedIgnored{"Spammer"});
    undo();
    EXPECT_TRUE(app->feature<app::chat::ChatFeature>().panel.ignore.is_ignored("Spammer"));
    EXPECT_EQ(app->char_blob_load("ignore"), app->feature<app::chat::ChatFeature>().panel.ignore.encode());
    const auto once = app->feature<app::chat::ChatFeature>().panel.ignore.encode();
    undo_feature().offer(dlg::RemovedIgnored{"Spammer"});
    undo();
    EXPECT_EQ(app->feature<app::chat::ChatFeature>().panel.ignore.encode(), once);

    // A deleted map mark comes back with its icon and text.
    app->feature<app::minimap::MinimapFeature>().marks.add({100, 200, 7}, 5, "Depot");
    undo_feature().delete_map_mark({100, 200, 7});
    EXPECT_TRUE(app->feature<app::minimap::MinimapFeature>().marks.marks.empty());
    ASSERT_TRUE(undo_feature().state.pending);
    undo();
    ASSERT_EQ(app->feature<app::minimap::MinimapFeature>().marks.marks.size(), 1u);
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().marks.marks[0],
              (mapmarks::MapMark{"Depot", 100, 200, 7, 5}));
    // Deleting where no mark is offers nothing.
    undo_feature().delete_map_mark({1, 1, 7});
    EXPECT_FALSE(undo_feature().state.pending);

    // Offline: the chance is used up and nothing is sent.
    undo_feature().offer(dlg::RemovedVip{"Friend"});
    app->net.reset();
    undo();
    EXPECT_FALSE(undo_feature().state.pending);
    EXPECT_TRUE(fake_net.commands().empty());
}

}  // namespace
}  // namespace vandel
