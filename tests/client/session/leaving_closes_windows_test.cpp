// Leaving the game world closes every window, dialog and menu the player had open: after a logout the
// character list shows what it showed before the world was entered, the host knows of no open window, and the
// next character enters a world with nothing left over from the one before.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/dialogs/loot_help/loot_help_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/game_windows.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

namespace ev = net::ev;

// The windows that the layout audit does not lay out, with what opens each.
std::vector<testing::OpenedWindow> more_windows() {
    return {
        {"vip edit",
         [](ClientApp& a) {
             a.feature<app::vip::VipFeature>().edit_dialog = app::vip::VipEditDialog{"Friend", "", 7, 0};
         }},
        {"quest log", [](ClientApp& a) { a.feature<app::quests::QuestsFeature>().windows.show_log(); }},
        {"full map", [](ClientApp& a) { a.feature<app::minimap::MinimapFeature>().view.fullmap_open = true; }},
        {"hotkey assign", [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().windows.assign_open = true; }},
        {"cell key capture",
         [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().open_cell_key_capture(0, 3); }},
        {"item picker", [](ClientApp& a) { a.open_item_selector_on(0, 0); }},
        {"server dialog",
         [](ClientApp& a) { a.feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog = app::dialogs::modal_dialog::ModalDialogUi{}; }},
        {"undo banner",
         [](ClientApp& a) {
             a.feature<app::dialogs::undo::UndoFeature>().state.pending =
                 app::dialogs::undo::Undo{app::dialogs::undo::RemovedVip{"Friend"}, a.clock.now()};
         }},
        {"loot help", [](ClientApp& a) { a.feature<app::dialogs::loot_help::LootHelpFeature>().toggle(); }},
        {"crosshair",
         [](ClientApp& a) {
             a.feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::UseWith;
         }},
        {"context menu",
         [](ClientApp& a) {
             a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows(
                 {app::context_menu::MenuRow{"Look", {}}}, 400, 300);
         }},
        // Last: the crosshair hides under these two.
        {"quit question", [](ClientApp& a) { a.quit_dialog.mode = app::session::QuitKind::Logout; }},
        {"death", [](ClientApp& a) { a.dead = true; }},
    };
}

class LeavingTheWorld : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
    }
    // Frames as the client draws them: in the game world the frame build hands over to the interface (the UI
    // pass, the HUD and the band), elsewhere the redraw runs the UI pass. (No input event comes between them:
    // the first would end a cell's key capture under an open report composer, whose keys they are.)
    void settle() {
        if (app->screen == Screen::InGame) return hud_frames(3);
        for (int i = 0; i < 3; ++i) app->redraw();
    }
    std::set<std::string> open_roots() {
        std::set<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            for (const auto& r : tree.roots()) out.insert(r.key);
        });
        return out;
    }
    void enter(std::string name) {
        app->pending_identity = persist::CharacterKey{"Aurel", std::move(name)};
        fake_net.push(ev::EnteredWorld{77, true, false});
        app->woken();
        settle();
    }
};

TEST_F(LeavingTheWorld, NoWindowOutlivesTheSession) {
    app->feature<app::charlist::CharListFeature>().characters = {{"Bea", "Aurel", std::nullopt, 1, 7172},
                                                                 {"Cai", "Aurel", std::nullopt, 2, 7172}};
    app->set_screen(Screen::CharSelect);
    settle();
    const auto list_roots = open_roots();
    enter("Bea");
    const auto world_roots = open_roots();

    // Every window at once. Those the layout audit lays out are seen to open there; each of the others is seen
    // to open its own root here.
    for (const auto& w : testing::game_windows()) w.open(*app);
    settle();
    for (const auto& w : more_windows()) {
        const auto before = open_roots();
        w.open(*app);
        settle();
        const auto after = open_roots();
        EXPECT_TRUE(std::ranges::any_of(after, [&](const std::string& key) { return !before.contains(key); }))
            << w.name << " did not open";
    }
    ASSERT_TRUE(app->modal_open() && app->any_window_open());

    // Back to the character list, as the death dialog's choice or a completed logout leads there.
    app->back_to_char_list();
    settle();
    ASSERT_EQ(app->screen, Screen::CharSelect);
    EXPECT_FALSE(app->modal_open());
    EXPECT_FALSE(app->any_window_open());
    EXPECT_EQ(open_roots(), list_roots);

    // The next character starts with the world's own roots and nothing else.
    enter("Cai");
    EXPECT_FALSE(app->modal_open());
    EXPECT_FALSE(app->any_window_open());
    EXPECT_EQ(open_roots(), world_roots);
}

}  // namespace
}  // namespace vandel
