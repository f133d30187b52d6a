// The VIP add and edit dialogs through the application's input and messages: the add field's limit and
// keys, commit and cancel with and without a connection, the refusal that reopens the dialog (and resizes
// its window) only while it is closed; the edit dialog's description, marker, save and cancel.

#include <gtest/gtest.h>

#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
using kemu::game::VipEntry;
using kemu::platform::Key;
using EditMsg = app::vip::VipEditMsg;
using AddMsg = app::vip::VipAddMsg;
using app::vip::OpenVipAdd;
using namespace std::chrono_literals;

class VipDialogs : public testing::AppFixture {
protected:
    app::vip::VipFeature& vip() const { return app->feature<app::vip::VipFeature>(); }
    void enter(bool with_net, std::vector<VipEntry> list = {}) {
        link_system_fonts();
        make_app(with_net);
        app->screen = Screen::InGame;
        app->in_world = true;
        app->character = persist::CharacterKey{"Velka", "Hero"};
        testing::SnapshotBuilder b;
        auto state = b.build();
        state.social.edit().vip = std::move(list);
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
        (void)fake_net.commands();
    }
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    }
    void press(Key key, kemu::platform::Modifiers m = {}) { app->input(in::Key{key, m, true}); }
    void message(ui_bridge::UiMsg msg) { app->apply_ui_message(std::move(msg)); }
    // The refusal texts arrive as a world update.
    void refuse(std::string text) {
        testing::SnapshotBuilder b;
        auto state = b.build();
        state.text_messages.push_back({23, std::move(text)});
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
    }
    auto root_rect(std::string_view name) {
        decltype(std::declval<kemu::ui::tree::Ui&>().logical_rect("")) r;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { r = tree.logical_rect(name); });
        return r;
    }
    std::optional<kemu::ui::tree::NodeId> root_node(std::string_view name) {
        std::optional<kemu::ui::tree::NodeId> node;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            if (const auto* r = tree.root(name)) node = r->node;
        });
        return node;
    }
};

TEST_F(VipDialogs, TheAddFieldTakesThirtyTwoCharactersAndEnterSendsTheTrimmedName) {
    enter(true);
    message({OpenVipAdd{}});
    type(U"  ");
    type(std::u32string(30, U'a'));
    type(U"bc");  // the 33rd character does nothing
    EXPECT_EQ(vip().add_dialog->name, "  " + std::string(30, 'a'));
    press(Key::Backspace);
    press(Key::Backspace);
    clipboard = "Zqr";  // only what fits the 32 characters is pasted
    press(Key::V, {.ctrl = true});
    EXPECT_EQ(vip().add_dialog->name, "  " + std::string(28, 'a') + "Zq");
    press(Key::Enter);
    EXPECT_FALSE(vip().add_dialog);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::AddVip>(sent[0]).name, std::string(28, 'a') + "Zq");
    ASSERT_TRUE(vip().pending_add);

    // Escape and Cancel close without sending; a blank name closes and sends nothing.
    for (const auto close : {0, 1, 2}) {
        message({OpenVipAdd{}});
        type(close == 2 ? U"   " : U"Brisa");
        if (close == 0) press(Key::Escape);
        if (close == 1) message({AddMsg{AddMsg::Kind::Cancel}});
        if (close == 2) message({AddMsg{AddMsg::Kind::Commit}});
        EXPECT_FALSE(vip().add_dialog) << close;
    }
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(VipDialogs, OfflineTheTypedNameStaysInTheDialog) {
    enter(false);
    message({OpenVipAdd{}});
    type(U"Brisa");
    press(Key::Enter);
    ASSERT_TRUE(vip().add_dialog);
    EXPECT_EQ(vip().add_dialog->name, "Brisa");
    EXPECT_FALSE(vip().pending_add);
}

TEST_F(VipDialogs, ARefusalReopensTheClosedDialogTallerAndTypingTakesItAway) {
    enter(true);
    message({OpenVipAdd{}});
    type(U"Nobody");
    press(Key::Enter);
    app->sync_vip_add_root();
    EXPECT_FALSE(root_rect("vip_add"));

    clock.advance(2900ms);
    refuse("This player is already in your list.");
    ASSERT_TRUE(vip().add_dialog);
    EXPECT_EQ(vip().add_dialog->name, "Nobody");
    EXPECT_EQ(vip().add_dialog->error, "This player is already in your list.");
    app->sync_vip_add_root();
    const auto refused = root_rect("vip_add");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->h, 86);
    EXPECT_EQ(refused->w, 240);

    // One typed character removes the refusal; the window goes back to 70 px.
    type(U"x");
    EXPECT_FALSE(vip().add_dialog->error);
    app->sync_vip_add_root();
    EXPECT_EQ(root_rect("vip_add")->h, 70);
    // Typing on never rebuilds it.
    const auto node = root_node("vip_add");
    type(U"yz");
    app->sync_vip_add_root();
    EXPECT_EQ(root_node("vip_add"), node);

    // A refusal of an addition sent while the dialog is open is dropped; the dialog keeps its text.
    vip().pending_add = app::vip::PendingVipAdd{"Other", clock.now()};
    refuse("A player with this name does not exist.");
    EXPECT_EQ(vip().add_dialog->name, "Nobodyxyz");
    EXPECT_FALSE(vip().add_dialog->error);
    EXPECT_FALSE(vip().pending_add);
}

TEST_F(VipDialogs, TheEditDialogStoresDescriptionAndMarkerForTheVip) {
    enter(true, {{"Friend", 7, 1}});
    vip().set_marker(7, "old", 4);
    vip().open_edit(7);
    ASSERT_TRUE(vip().edit_dialog);
    EXPECT_EQ(vip().edit_dialog->name, "Friend");
    EXPECT_EQ(vip().edit_dialog->description, "old");
    EXPECT_EQ(vip().edit_dialog->marker, 4);
    vip().open_edit(8);  // one at a time
    EXPECT_EQ(vip().edit_dialog->vip_id, 7u);

    // Backspace three times, then a description with a control character; marker 9; Enter saves.
    for (int i = 0; i < 3; ++i) press(Key::Backspace);
    type(U" guild\u0085 mate ");
    message({EditMsg{EditMsg::Kind::SetMarker, 9}});
    message({EditMsg{EditMsg::Kind::SetMarker, 11}});  // no such marker
    press(Key::Enter);
    EXPECT_FALSE(vip().edit_dialog);
    EXPECT_EQ(app->char_blob_load("vipinfo"), "7\t9\tguild mate\n");

    // The description stops at 128 characters; Escape leaves the stored entry alone.
    vip().open_edit(7);
    type(std::u32string(200, U'd'));
    EXPECT_EQ(vip().edit_dialog->description.size(), 128u);
    press(Key::Escape);
    EXPECT_EQ(app->char_blob_load("vipinfo"), "7\t9\tguild mate\n");

    // Cell 0 clears the marker; with an empty description the entry goes.
    vip().open_edit(7);
    vip().edit_dialog->description.clear();
    message({EditMsg{EditMsg::Kind::SetMarker, 0}});
    message({EditMsg{EditMsg::Kind::Commit}});
    EXPECT_EQ(app->char_blob_load("vipinfo"), "");
}

TEST_F(VipDialogs, TheEditWindowIsRebuiltOnlyForAnotherVip) {
    enter(true, {{"Friend", 7, 1}, {"Other", 8, 0}});
    vip().open_edit(7);
    app->sync_vip_edit_root();
    const auto first = root_node("vip_edit");
    ASSERT_TRUE(first);
    EXPECT_EQ(root_rect("vip_edit")->w, 252);
    EXPECT_EQ(root_rect("vip_edit")->h, 130);
    type(U"abc");
    message({EditMsg{EditMsg::Kind::SetMarker, 2}});
    app->sync_vip_edit_root();
    EXPECT_EQ(root_node("vip_edit"), first);
    message({EditMsg{EditMsg::Kind::Close}});
    vip().open_edit(8);
    app->sync_vip_edit_root();
    EXPECT_TRUE(root_node("vip_edit"));
    EXPECT_NE(root_node("vip_edit"), first);
    message({EditMsg{EditMsg::Kind::Close}});
    app->sync_vip_edit_root();
    EXPECT_FALSE(root_node("vip_edit"));
}

}  // namespace
}  // namespace vandel
