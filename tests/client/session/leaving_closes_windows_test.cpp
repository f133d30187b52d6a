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
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace ev = net::ev;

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

    // Every window the features declare, at once, as each opens in the world (the window check sees each open
    // on its own); but for the character list over the game and the reconnect banner, which take the player out
    // of the world themselves.
    for (const auto& opening : app->features.window_roots()) {
        if (opening.login_side || opening.root == "charlist" || opening.root == "reconnect") continue;
        opening.open();
        settle();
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
