// The context actions of the lists and bars and the ones that open windows: VIP rows, the rule-violation
// report, ignoring from the game view and the console, action-bar cells, map marks; and the VIP panel's
// menus opened by a right click.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/world_scene.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

namespace cmd = net::cmd;
namespace cm = app::context_menu;
using cm::ContextAction;
using K = cm::ContextKind;

constexpr std::uint32_t brisa = 0x10000005;  // a VIP
constexpr std::uint32_t bo = 0x10000002;     // another player on the map

// Runs context actions against an app with a fake network and a small built world. Tests call
// enter first, then read the outcome from the features' state, the clipboard, the status line or
// the commands sent.
class ListActions : public testing::AppFixture {
protected:
    app::context_menu::ContextMenuFeature& context_menu() const {
        return app->feature<app::context_menu::ContextMenuFeature>();
    }

    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }
    app::vip::VipFeature& vip() const { return app->feature<app::vip::VipFeature>(); }

    // Builds a new app on each call, so a test that loops over cases can call it again and start
    // clean. Brisa is only on the VIP list and Bo only on the map, which shows where an action
    // looks up the id it is given.
    void enter(bool online = true) {
        make_app(online);
        app->on_entered_world(1, false, false);
        app->character = persist::CharacterKey{"Velka", "Aldric"};
        app->character_name = "Aldric";
        testing::SnapshotBuilder b;
        auto p = testing::creature(bo);
        p.name = "Bo";
        b.creature({101, 100, 7}, p);
        b.state.social.edit().vip = {{"Brisa", brisa, 1}};
        app->game = std::make_shared<kemu::game::GameState>(b.build());
        // Reading the commands also empties the queue, so what entering the world sent is not
        // counted by the tests.
        fake_net.commands();
    }
    std::string status() const {
        const auto& m = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        // No message reads as an empty text, which lets tests compare against "" when nothing
        // should be said.
        return m ? m->text : "";
    }
    // Without an open menu the list is empty, the same value the right-click test expects for a
    // click that opens nothing.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        if (context_menu().menu) {
            for (const auto& r : context_menu().menu->rows) out.push_back(r.label);
        }
        return out;
    }
};

TEST_F(ListActions, VipRowsActOnTheEntryAndDoNothingWithoutIt) {
    enter();
    app->ensure_vip_prefs();  // the markers of the record, which the test then edits
    vip().list.markers[brisa] = {"healer", 4};
    // The action carries only an id. Brisa is not on the map, so her name has to come from the VIP
    // list.
    app->perform_context_action(ContextAction::creature(K::CopyVipName, brisa));
    EXPECT_EQ(clipboard, "Brisa");
    app->perform_context_action(ContextAction::creature(K::VipInviteToChat, brisa));
    app->perform_context_action(ContextAction::creature(K::VipExcludeFromChat, brisa));
    auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(std::get<cmd::InviteToChannel>(commands[0]).name, "Brisa");
    EXPECT_EQ(std::get<cmd::ExcludeFromChannel>(commands[1]).name, "Brisa");

    // The edit window starts from the entry's marker; a second edit leaves the open window alone.
    app->perform_context_action(ContextAction::creature(K::EditVip, brisa));
    ASSERT_TRUE(vip().edit_dialog);
    EXPECT_EQ(vip().edit_dialog->name, "Brisa");
    EXPECT_EQ(vip().edit_dialog->description, "healer");
    EXPECT_EQ(vip().edit_dialog->vip_id, brisa);
    EXPECT_EQ(vip().edit_dialog->marker, 4);
    // Stands for what the player has typed. If the second edit filled the window again, this would
    // go back to "healer".
    vip().edit_dialog->description = "typed";
    app->perform_context_action(ContextAction::creature(K::EditVip, brisa));
    EXPECT_EQ(vip().edit_dialog->description, "typed");

    // An id that is not on the list does nothing at all.
    vip().edit_dialog.reset();
    // The first copy left "Brisa" here, which would hide whether the unknown id copied something.
    clipboard.reset();
    for (const auto kind : {K::CopyVipName, K::VipInviteToChat, K::VipExcludeFromChat, K::EditVip}) {
        app->perform_context_action(ContextAction::creature(kind, 0x10000099));
    }
    EXPECT_FALSE(clipboard);
    EXPECT_FALSE(vip().edit_dialog);
    EXPECT_TRUE(fake_net.commands().empty());

    // A sort key past "type" changes nothing.
    app->perform_context_action(ContextAction::indexed(K::SetVipSort, 0));
    app->perform_context_action(ContextAction::indexed(K::SetVipSort, 3));
    // Key 0 chose the name order and key 3 was refused, so the name order is still in place.
    EXPECT_EQ(vip().list.sort, app::vip::sort_name);
}

TEST_F(ListActions, OfflineInvitationsAreNotNotedAndThePlayerIsTold) {
    enter(false);
    // With an own channel named, the empty member list below comes from the invitations not being
    // sent, not from a lack of a channel to note them in.
    chat().panel.own_channel_name = "Aldric";
    app->perform_context_action(ContextAction::creature(K::VipInviteToChat, brisa));
    // Covers the second way to invite, by a creature on the map, next to the one from the VIP
    // list.
    app->perform_context_action(ContextAction::creature(K::InviteToChat, bo));
    EXPECT_EQ(status(), app::not_sent_text);
    EXPECT_TRUE(chat().panel.members.empty());
}

TEST_F(ListActions, ReportRuleViolationOpensTheComposerOrShowsTheOwnReport) {
    struct Case {
        const char* name;
        // None means no report was filed. A default tab is one still pending, and one with closed
        // set is finished but its tab is still there.
        std::optional<chat_model::tabs::RvrReportTab> own;
        bool composer;
        std::string status;
    };
    chat_model::tabs::RvrReportTab finished;
    finished.closed = true;
    const Case cases[] = {
        {"no own report", std::nullopt, true, ""},
        {"pending", chat_model::tabs::RvrReportTab{}, false,
         "You already have a pending rule violation report. Close it before starting a new one."},
        {"finished", finished, false, "Close the finished report tab before filing a new one."},
    };
    for (const auto& c : cases) {
        // A new app for each case keeps the status text and the composer of the case before from
        // leaking into this one.
        enter();
        chat().panel.rvr_report = c.own;
        // Left over from an earlier composer: opening must clear it, while a refusal must leave it
        // alone.
        app->feature<app::reports::ReportsFeature>().state.rule_violation.text = "old";
        app->perform_context_action(ContextAction::plain(K::ReportRuleViolation));
        EXPECT_EQ(app->feature<app::reports::ReportsFeature>().state.rule_violation.open, c.composer) << c.name;
        EXPECT_EQ(app->feature<app::reports::ReportsFeature>().state.rule_violation.text, c.composer ? "" : "old")
            << c.name;
        EXPECT_EQ(status(), c.status) << c.name;
        if (c.own) {
            // A refusal also brings the player's own report tab to the front.
            EXPECT_EQ(chat().panel.active, (chat_model::tabs::ChatTab{3, 0})) << c.name;
        }
    }
}

TEST_F(ListActions, IgnoringFromTheMapNeverOffersAnUndoTheConsoleUnignoreDoes) {
    enter();
    // The flag is the state wanted, true to ignore and false to stop. The id is turned into the
    // name "Bo" through the creature on the map, as the ignore list is kept by name.
    app->perform_context_action(ContextAction::with_flag(K::SetIgnored, true, bo));
    EXPECT_TRUE(chat().panel.ignore.is_ignored("Bo"));
    app->perform_context_action(ContextAction::with_flag(K::SetIgnored, false, bo));
    EXPECT_FALSE(chat().panel.ignore.is_ignored("Bo"));
    EXPECT_FALSE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    // A creature on no known square is nobody to ignore.
    app->perform_context_action(ContextAction::with_flag(K::SetIgnored, true, 0x10000099));
    EXPECT_TRUE(chat().panel.ignore.ignored.empty());

    // The console's "Unignore": an undo only for a name that was on the list.
    const auto unignore = cm::console_action(cm::ConsoleSub::Unignore);
    // A console action carries no name of its own; it acts on the line the menu was opened for.
    // The test sets that target directly instead of clicking a line.
    chat().state.menu_target = app::chat::ConsoleMenuTarget{"Hollis", "hi", std::nullopt, {1, 0}};
    app->perform_context_action(unignore);
    // Hollis was not ignored yet, so nothing was removed and there is nothing to bring back.
    EXPECT_FALSE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    app->set_player_ignored("Hollis", true);
    // The same action again, now with the name on the list, so this time the removal can be
    // undone.
    app->perform_context_action(unignore);
    ASSERT_TRUE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    const auto& pending = app->feature<app::dialogs::undo::UndoFeature>().state.pending;
    // std::get throws if the pending undo holds another kind of removal, so this checks the kind
    // as well as the name.
    EXPECT_EQ(std::get<app::dialogs::undo::RemovedIgnored>(pending->removed).name, "Hollis");
    EXPECT_FALSE(chat().panel.ignore.is_ignored("Hollis"));
}

TEST_F(ListActions, CellRowsOpenTheirWindowsForTheMenusBar) {
    enter();
    app->settings.action_bars_locked = true;  // none of these change the bar
    // The bars have to exist before the cells are filled below.
    app->ensure_action_bars();
    actionbar::ActionBinding spell;
    spell.slot = actionbar::SpellSlot{"exura sio", ""};
    spell.param = "Bo";
    hotkeys().state.bar(2).cells[4] = spell;
    actionbar::ActionBinding rune;
    rune.slot = actionbar::ItemSlot{3155, 1};
    hotkeys().state.bar(2).cells[5] = rune;
    // A cell action names only the cell, its last argument. The bar is the one the menu was opened
    // on, so cell 7 below becomes the pair {2, 7}.
    context_menu().menu_bar = 2;

    app->perform_context_action(ContextAction::indexed(K::AssignText, 0, 7));
    EXPECT_EQ(hotkeys().windows.assign_cell, (std::pair<std::size_t, std::size_t>{2, 7}));
    app->perform_context_action(ContextAction::indexed(K::AssignHotkey, 0, 8));
    EXPECT_EQ(hotkeys().windows.cell_key_capture, (std::pair<std::size_t, std::size_t>{2, 8}));

    // "Set parameter" only on a spell cell, locked bars or not.
    hotkeys().windows = {};
    // Cell 5 holds an item and cell 12 was left without a binding, so neither has a spell
    // parameter to set.
    app->perform_context_action(ContextAction::indexed(K::SetParameter, 0, 5));
    app->perform_context_action(ContextAction::indexed(K::SetParameter, 0, 12));
    EXPECT_FALSE(hotkeys().windows.assign_open);
    // Cell 4 holds the spell only on bar 2. With another bar behind the menu, the same cell number
    // must not reach it.
    context_menu().menu_bar = 9;
    app->perform_context_action(ContextAction::indexed(K::SetParameter, 0, 4));
    EXPECT_FALSE(hotkeys().windows.assign_open);
    context_menu().menu_bar = 2;
    app->perform_context_action(ContextAction::indexed(K::SetParameter, 0, 4));
    EXPECT_TRUE(hotkeys().windows.assign_open);
    EXPECT_EQ(hotkeys().windows.assign_cell, (std::pair<std::size_t, std::size_t>{2, 4}));
    // The window starts from the parameter the spell already has, and the mode checked next tells
    // it to edit that and not the cell's text.
    EXPECT_EQ(hotkeys().windows.assign_text, "Bo");
    EXPECT_TRUE(hotkeys().windows.assign_param_mode);
    // The locked bars did not lead to a refusal message either.
    EXPECT_EQ(status(), "");
}

TEST_F(ListActions, DeletingAMarkOffersItBackDeletingNothingDoesNot) {
    enter();
    app->feature<app::minimap::MinimapFeature>().marks.add({100, 101, 7}, 3, "cave");
    // This square is one south of the mark, so nothing matches: the mark stays and no undo is
    // offered.
    app->perform_context_action(ContextAction::at(K::DeleteMark, {100, 102, 7}, 0));
    EXPECT_FALSE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().marks.marks.size(), 1u);
    app->perform_context_action(ContextAction::at(K::DeleteMark, {100, 101, 7}, 0));
    EXPECT_TRUE(app->feature<app::minimap::MinimapFeature>().marks.marks.empty());
    ASSERT_TRUE(app->feature<app::dialogs::undo::UndoFeature>().state.pending);
    // The undo keeps the position, icon and description, which is what it takes to put the same
    // mark back.
    const auto& mark =
        std::get<app::dialogs::undo::RemovedMark>(app->feature<app::dialogs::undo::UndoFeature>().state.pending->removed);
    EXPECT_EQ(mark.description, "cave");
    EXPECT_EQ(mark.position, (kemu::game::world::Position{100, 101, 7}));
    EXPECT_EQ(mark.icon, 3);
}

TEST_F(ListActions, ARightClickInTheVipPanelOpensTheRowsOrTheListsMenu) {
    enter();
    chat().panel.own_channel_name = "Aldric";
    // Hit boxes are x, y, width and height. The first row covers y 20 to 36 and the second 36 to
    // 52, whose id is not on the VIP list, like a row drawn before its entry was removed.
    app->feature<app::dock::DockFeature>().vip_row_hits = {{{10, 20, 150, 16}, brisa}, {{10, 36, 150, 16}, 0x10000099}};
    // The panel spans x 10 to 160 and y 20 to 120, so it reaches well below its two rows.
    vip().list.panel_rect = kemu::graphics::Rect{10, 20, 150, 100};
    struct Case {
        const char* name;
        float x, y;
        std::vector<std::string> rows;
    };
    // y 25 falls in the first row and y 40 in the second, while y 100 is below both but still in
    // the panel. x 200 is past the right edge at 160. A row whose entry is gone gets the same menu
    // as the free space.
    const Case cases[] = {
        {"a VIP's row", 50, 25,
         {"Send message", "Add new VIP", "Edit Brisa", "Remove Brisa", "Copy name", "Invite to private chat",
          "Exclude from private chat", "Hide offline", "Sort by name", "Sort by type", "Cancel"}},
        {"a row the list no longer has", 50, 40, {"Add new VIP", "Hide offline", "Sort by name", "Sort by type", "Cancel"}},
        {"beside the rows", 50, 100, {"Add new VIP", "Hide offline", "Sort by name", "Sort by type", "Cancel"}},
        {"outside the panel", 200, 100, {}},
    };
    for (const auto& c : cases) {
        // Without this, the menu of the case before would still be there when the click outside
        // the panel opens none.
        context_menu().menu.reset();
        app->route_right_click({}, c.x, c.y);
        EXPECT_EQ(labels(), c.rows) << c.name;
    }
}

}  // namespace
}  // namespace vandel
