// Entering and leaving the game world and the quit dialog, from a fixture configuration tree, through the
// network event drain, the close request and the session operations.

#include <gtest/gtest.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/quit/quit_confirm_msg.hpp"
#include "client/app/quit/quit_feature.hpp"
#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/persist/action_bar.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/world_scene.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace ev = net::ev;
namespace fs = std::filesystem;

// Keeps the commands of one type in the order sent, so a test can count them whatever else the
// batch holds.
template <typename T>
std::vector<T> commands_of_kind(const std::vector<net::NetCommand>& commands) {
    std::vector<T> out;
    for (const auto& c : commands) {
        if (const auto* x = std::get_if<T>(&c)) out.push_back(*x);
    }
    return out;
}

// `count` say lines on Ctrl+A, Ctrl+B, ...
std::string hotkey_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += fmt::format("Ctrl+{}|say|1|line {}\n", static_cast<char>('A' + i), i);
    return text;
}

// Every test plays Bea on Aurel, and the three paths below are where her files lie: the blob
// folder, the hotkey file and bar 0's file. A test writes them before enter(), which reads them; a
// folder written in a file's place makes that file unreadable without depending on file
// permissions.
class WorldSession : public vandel::testing::AppFixture {
protected:
    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }
    fs::path hotkeys_file() const { return config / "hotkeys" / "Aurel" / "Bea.txt"; }
    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }

    // The character list chose Bea; the server lets her in.
    void enter() {
        // The identity is set by hand, as if picked on the list, and must be there before the wake
        // applies EnteredWorld. Calling enter() again after a logout loads the files anew.
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(ev::EnteredWorld{77, false, false});
        app->woken();
    }
};

TEST_F(WorldSession, EntryLoadsTheCharacterMigratesItsHotkeysAndTellsTheServer) {
    write_file(hotkeys_file(), hotkey_lines(13));
    // The record mixes a plain number, a padded one, the loot marker and a line that is no number:
    // channels 5 and 7 are reopened, the loot tab is closed and the last line is passed over.
    write_file(blobs() / "open_channels.txt", "5\n 7 \nloot_closed\nx\n");
    make_app();
    app->base_interface.action_bars_bottom = 2;  // bars 0 and 1 show

    LogCapture log;
    enter();
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_TRUE(log.contains("hotkeys: loaded bound=13")) << log.text();
    EXPECT_TRUE(log.contains("action bar: loaded found=false bound=0")) << log.text();

    // Bar 0 got the plain F-keys, so its cells are taken; bar 1 takes twelve lines and one stays.
    const auto& state = hotkeys().state;
    // Cell i gets F1 + i without modifiers, so cell 0 has F1 and cell 11 has F12. The default keys
    // are filled in because no file for bar 0 was found.
    for (std::size_t i = 0; i < 12; ++i) {
        const auto f = static_cast<kemu::platform::Key>(static_cast<int>(kemu::platform::Key::F1) + static_cast<int>(i));
        EXPECT_EQ(state.bar0.key_of(i), (hotkey_model::KeyCombo{0, 0, 0, f}));
    }
    EXPECT_EQ(state.bars[0].bound(), 12u);
    // Two numberings meet here: bars[0] holds bar 1, because bar 0 is kept apart, and the file of
    // bar 1 is action_bar_2.txt, because the file names count from 1.
    EXPECT_EQ(actionbar::decode_action_bar(read_file(blobs() / "action_bar_2.txt")), state.bars[0]);
    ASSERT_EQ(state.hotkeys.lines.size(), 1u);
    EXPECT_EQ(read_file(hotkeys_file()), "Ctrl+M|say|1|line 12\n");
    EXPECT_TRUE(actionbar::decode_action_bar(read_file(bar0_file())).default_keys_filled);

    // Records: the interface and combat records exist, the loot tab is closed and channels 5 and 7 reopen,
    // then the modes and the reconnect setting go out.
    EXPECT_TRUE(fs::exists(blobs() / "interface.txt"));
    // No combat record existed, so the entry writes one with the default modes; RecordMissing,
    // checked below, keeps note of that.
    EXPECT_EQ(read_file(blobs() / "combat_modes.txt"), "fight=2\nchase=0\nsecure=1\n");
    EXPECT_FALSE(chat().panel.loot_shown);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(std::get<net::cmd::OpenChannel>(sent[0]).channel, 5);
    EXPECT_EQ(std::get<net::cmd::OpenChannel>(sent[1]).channel, 7);
    EXPECT_EQ(std::get<net::cmd::FightModes>(sent[2]).fight, 2);
    EXPECT_TRUE(std::get<net::cmd::SetAutoReconnect>(sent[3]).on);
    EXPECT_EQ(app->combat_reconcile, app::world_merge::CombatReconcile::RecordMissing);
}

TEST_F(WorldSession, AHotkeyLineMovesOnlyIntoABarThatWasSaved) {
    struct Case {
        const char* name;
        // What stands in the way of bar 1's record: nothing, an unreadable record, or a write that fails.
        std::optional<fs::path> blocker;
        // 13 - 12 = 1 where the bar could be saved; all 13 where it could not, since a line leaves
        // the hotkey file only once the bar that takes it is on disk.
        std::size_t lines_left;
    };
    const Case cases[] = {
        {"saved", std::nullopt, 1},
        {"unreadable record", fs::path("action_bar_2.txt") / "keep", 13},
        {"failing write", fs::path("action_bar_2.tmp") / "keep", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one configuration tree; without this the bar saved by the first case
        // would already be full for the next.
        fs::remove_all(config);
        write_file(hotkeys_file(), hotkey_lines(13));
        // Writing a file under the name makes that name a folder. As action_bar_2.txt it cannot be
        // read as a record; as action_bar_2.tmp it stands in the way of the write, so the save
        // fails.
        if (c.blocker) write_file(blobs() / *c.blocker, "x");
        make_app();
        app->base_interface.action_bars_bottom = 2;
        enter();
        EXPECT_EQ(hotkeys().state.hotkeys.lines.size(), c.lines_left);
        // Memory and file must agree: a line missing from only one of them would be lost or
        // doubled at the next entry.
        EXPECT_EQ(hotkey_model::decode_hotkeys(read_file(hotkeys_file())).lines.size(), c.lines_left);
        if (c.lines_left == 13) {
            EXPECT_EQ(hotkeys().state.bars[0].bound(), 0u);
        }
    }
}

TEST_F(WorldSession, EditsOfABarThatCouldNotBeReadAreNoticedOnce) {
    write_file(blobs() / "action_bar_3.txt" / "keep", "x");
    make_app();
    enter();
    app->ensure_action_bars();
    actionbar::ActionBarConfig bar;
    bar.keys[0] = hotkey_model::KeyCombo{0, 0, 0, kemu::platform::Key::Q};

    // The argument counts from 0 and the name shown to the player from 1: bar 2 is "Action bar 3",
    // is saved as action_bar_3.txt and is held in bars[1].
    EXPECT_FALSE(app->set_action_bar_cfg(2, bar));
    const auto& slot = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->text, "Action bar 3 could not be read, so changes to it are not saved.");
    EXPECT_EQ(hotkeys().state.bars[1], bar);  // kept in memory for the session
    // The line is cleared so that a second notice would be seen; the same edit is refused again,
    // but silently.
    app->screen_messages.clear(chat_model::ScreenZone::StatusLine);
    EXPECT_FALSE(app->set_action_bar_cfg(2, bar));
    EXPECT_FALSE(app->screen_messages.at(chat_model::ScreenZone::StatusLine));
    EXPECT_EQ(read_file(blobs() / "action_bar_3.txt" / "keep"), "x");

    // A readable bar saves without a word.
    EXPECT_TRUE(app->set_action_bar_cfg(1, bar));
    EXPECT_FALSE(app->screen_messages.at(chat_model::ScreenZone::StatusLine));
}

TEST_F(WorldSession, AnUnreadableActionBarFileIsNeverSavedOverAndMovesNothing) {
    write_file(hotkeys_file(), hotkey_lines(2));
    write_file(bar0_file() / "keep", "x");
    make_app();
    LogCapture log;
    enter();
    EXPECT_TRUE(log.contains("action bar: unreadable, left untouched for this session")) << log.text();
    // An unreadable file leaves its path unset for the session, and the edit of bar 0 below is
    // refused rather than written.
    EXPECT_EQ(hotkeys().state.bar0_path, std::nullopt);
    EXPECT_EQ(hotkeys().state.hotkeys.lines.size(), 2u);
    EXPECT_EQ(read_file(hotkeys_file()), hotkey_lines(2));
    EXPECT_FALSE(app->set_action_bar_cfg(0, actionbar::ActionBarConfig{}));
    EXPECT_EQ(read_file(bar0_file() / "keep"), "x");
    // The map marks file beside it is readable: its path is known for later saves.
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().marks_path, config / "mapmarks" / "Aurel" / "Bea.txt");
}

// The marks read on entry are logged with their count and file; a file that holds no mark is set aside first, so
// the entry starts from none; an unreadable one (a folder in its place) is not said to be loaded.
TEST_F(WorldSession, EntrySaysHowManyMapMarksItLoadedFromWhichFile) {
    const fs::path marks = config / "mapmarks" / "Aurel" / "Bea.txt";
    struct Case {
        const char* name;
        std::optional<std::string> text;
        // Without text no file is written; without an expected line there must be no "loaded" line
        // at all, whatever its count.
        std::optional<std::string> line;
        bool folder = false;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "map marks: loaded marks=0 path=" + marks.string()},
        {"two marks", "100,100,7,1,Depot\n104,98,7,0,Cave\n", "map marks: loaded marks=2 path=" + marks.string()},
        {"a file that holds no mark", "not a mark\n", "map marks: loaded marks=0 path=" + marks.string()},
        {"a folder in the file's place", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        if (c.text) write_file(marks, *c.text);
        if (c.folder) write_file(marks / "keep", "x");
        make_app();
        LogCapture log;
        enter();
        if (c.line) {
            EXPECT_TRUE(log.contains(*c.line)) << log.text();
        } else {
            EXPECT_FALSE(log.contains("map marks: loaded")) << log.text();
        }
    }
}

TEST_F(WorldSession, UnreadableHotkeysAndMarksFilesAreLeftAsTheyAre) {
    write_file(hotkeys_file() / "keep", "x");
    write_file(config / "mapmarks" / "Aurel" / "Bea.txt" / "keep", "y");
    make_app();
    LogCapture log;
    enter();
    EXPECT_TRUE(log.contains("hotkeys: unreadable, left untouched for this session")) << log.text();
    EXPECT_TRUE(log.contains("map marks: unreadable, left untouched for this session")) << log.text();
    EXPECT_EQ(hotkeys().state.hotkeys_path, std::nullopt);
    EXPECT_EQ(app->feature<app::minimap::MinimapFeature>().marks_path, std::nullopt);
    EXPECT_TRUE(hotkeys().state.hotkeys.lines.empty());
    EXPECT_EQ(read_file(hotkeys_file() / "keep"), "x");
}

TEST_F(WorldSession, AReconnectsSecondEntryLoadsNothingAndReopensTheOpenTabsQuietly) {
    make_app();
    enter();
    (void)fake_net.commands();
    write_file(hotkeys_file(), hotkey_lines(3));  // not read again
    // Three tabs, three outcomes: 5 is reopened, 120 keeps its tab but is not asked for again, and
    // 9, the player's own channel, is dropped.
    chat().panel.channel_tabs.push_back({"c5", {}, 5, false});
    chat().panel.channel_tabs.push_back({"c120", {}, 120, false});
    chat().panel.channel_tabs.push_back({"c9", {}, 9, false});
    chat().panel.own_channel_id = 9;
    chat().panel.own_channel_name = "c9";

    // Both events share one batch and no logout lies between, so this EnteredWorld continues the
    // session instead of starting one: a first entry would have read the three hotkey lines
    // written above.
    fake_net.push(ev::Reconnecting{1});
    fake_net.push(ev::EnteredWorld{77, false, false});
    app->woken();
    EXPECT_TRUE(hotkeys().state.hotkeys.lines.empty());
    EXPECT_EQ(chat().panel.reopenable_channels(), (std::vector<std::uint16_t>{5}));
    EXPECT_EQ(chat().panel.channel_tabs.size(), 2u);
    EXPECT_FALSE(chat().panel.own_channel_name);  // the own channel ended with the connection
    EXPECT_EQ(chat().panel.reopen_pending, (std::vector<std::uint16_t>{5}));
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::get<net::cmd::OpenChannel>(sent[0]).channel, 5);
    EXPECT_TRUE(std::holds_alternative<net::cmd::FightModes>(sent[1]));
    EXPECT_TRUE(std::holds_alternative<net::cmd::SetAutoReconnect>(sent[2]));
}

TEST_F(WorldSession, LeavingSavesTheCharactersRecordsAndForgetsTheSession) {
    make_app();
    enter();
    // Only 5 and 3 of these four tabs reach the record, in tab order, since 120 is not reopenable
    // and 9 is the own channel.
    chat().panel.channel_tabs.push_back({"c5", {}, 5, false});
    chat().panel.channel_tabs.push_back({"c120", {}, 120, false});
    chat().panel.channel_tabs.push_back({"c9", {}, 9, false});
    chat().panel.channel_tabs.push_back({"c3", {}, 3, false});
    chat().panel.own_channel_id = 9;
    chat().panel.own_channel_name = "c9";
    chat().panel.loot_shown = false;
    // Modes other than the defaults 2, 0, 1, and a height that can be searched for in the record,
    // so that both the reset and the save show.
    app->combat_modes = {3, 1, 0};
    app->chat_height = 222.0f;
    (void)app->scene.light_fade.sample(200, clock.now());
    (void)fake_net.commands();

    app->logout();
    EXPECT_EQ(read_file(blobs() / "open_channels.txt"), "5\n3\nloot_closed\n");
    EXPECT_NE(read_file(blobs() / "interface.txt").find("222"), std::string::npos);
    EXPECT_EQ(app->character, std::nullopt);
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{2, 0, 1}));
    EXPECT_TRUE(chat().panel.channel_tabs.empty());
    EXPECT_EQ(app->screen, Screen::Login);
    EXPECT_EQ(commands_of_kind<net::cmd::Disconnect>(fake_net.commands()).size(), 1u);
    // The light of the next world is not faded in from this one's.
    EXPECT_EQ(app->scene.light_fade.sample(180, clock.now()), 180);
    // Without a character nothing more is written.
    EXPECT_TRUE(app->char_blob_save("open_channels", "1\n"));
    EXPECT_EQ(read_file(blobs() / "open_channels.txt"), "5\n3\nloot_closed\n");
}

TEST_F(WorldSession, IgnoredNamesAreSavedAndReadBackWithoutControlCharacters) {
    // U+0085 (next line) is a C1 control: a saved file may hold one in UTF-8 or as the Latin-1 byte 85, and the
    // server may send one in a player's name. No ignored name keeps it, in the record or read back from it.
    write_file(blobs() / "ignore.txt", "use_ignore=1\nignore=Ev\xC2\x85" "e\nignore=Ma\x85x\x01\nwhite=\xC2\x9F" "Ann\n");
    make_app();
    enter();
    const auto& ignore = chat().panel.ignore;
    // Ev, C2 85, e becomes Eve; Ma, 85, x, 01 becomes Max: the two-byte character goes as a whole,
    // a lone byte or a C0 control singly. The white list is cleaned the same way, with C2 9F
    // before Ann.
    EXPECT_EQ(ignore.ignored, (std::vector<std::string>{"Eve", "Max"}));
    EXPECT_EQ(ignore.white, (std::vector<std::string>{"Ann"}));

    constexpr std::uint32_t bob = 0x10000002;
    testing::SnapshotBuilder b;
    auto player = testing::creature(bob);
    // The literal is split after \x85 because b is a hex digit and would be read as part of the
    // escape.
    player.name = "Bo\xC2\x85" "b";
    b.creature({101, 100, 7}, player);
    // The action below carries the creature's id and no name, so Bob has to be in the game state
    // for his name to be found.
    app->game = std::make_shared<kemu::game::GameState>(b.build());
    app->perform_context_action(app::context_menu::ContextAction::with_flag(
        app::context_menu::ContextKind::SetIgnored, true, bob));
    // The whole file is compared: switches that the file on disk did not name are written as 0,
    // and Bob goes behind the names already there.
    EXPECT_EQ(read_file(blobs() / "ignore.txt"),
              "use_ignore=1\nuse_white=0\nignore_private=0\nignore_yelling=0\nallow_vips=0\n"
              "ignore=Eve\nignore=Max\nignore=Bob\nwhite=Ann\n");

    // Leaving and entering again reads the record from disk, which shows that the cleaned names
    // survive a round trip.
    app->logout();
    enter();
    EXPECT_EQ(chat().panel.ignore.ignored, (std::vector<std::string>{"Eve", "Max", "Bob"}));
    EXPECT_EQ(chat().panel.ignore.white, (std::vector<std::string>{"Ann"}));
}

TEST_F(WorldSession, ClosingTheWindowInTheWorldAsksAndItsExitSavesFirst) {
    make_app();
    enter();
    chat().panel.channel_tabs.push_back({"c4", {}, 4, false});
    app->chat_height = 190.0f;

    // The first request is not granted: it opens the dialog and returns false, and the run goes
    // on.
    EXPECT_FALSE(app->close_requested());
    ASSERT_EQ(app->quit_dialog.mode, app::session::QuitKind::CloseWindow);
    const auto shown = app::session::shown_question(*app->quit_dialog.mode, false, std::nullopt);
    ASSERT_EQ(shown.buttons.size(), 3u);
    EXPECT_EQ(shown.buttons[0].label, "Force Exit");
    EXPECT_FALSE(fs::exists(blobs() / "open_channels.txt"));

    // Cancel keeps playing; the exit saves what leaving saves, then the run may end.
    app->feature<app::quit::QuitFeature>().answer_quit(app::session::QuitAnswer::Cancel);
    EXPECT_EQ(app->quit_dialog.mode, std::nullopt);
    EXPECT_FALSE(app->quit_requested);
    EXPECT_FALSE(app->close_requested());
    // The quit window's button reaches the same answer through the UI host's message.
    app->apply_ui_message(app::quit::QuitConfirmMsg{app::session::QuitAnswer::ForceExit});
    EXPECT_TRUE(app->quit_requested);
    EXPECT_TRUE(app->quit_dialog.force_exit);
    EXPECT_EQ(read_file(blobs() / "open_channels.txt"), "4\n");
    EXPECT_NE(read_file(blobs() / "interface.txt").find("190"), std::string::npos);
    // quit_requested is now set, so the same call that was refused twice is granted.
    EXPECT_TRUE(app->close_requested());
}

TEST_F(WorldSession, TheQuitDialogsLogOutAsksTheServerAndALogoutQuestionFollowsTheConnection) {
    make_app();
    enter();
    (void)fake_net.commands();
    // The question can be answered over the character list while the session lives; logging out
    // then returns to the game screen and waits there for the server.
    app->set_screen(Screen::CharSelect);
    app->quit_dialog.mode = app::session::QuitKind::CloseWindow;
    app->feature<app::quit::QuitFeature>().answer_quit(app::session::QuitAnswer::LogOut);
    EXPECT_EQ(app->screen, Screen::InGame);
    EXPECT_TRUE(app->logout_pending);
    EXPECT_EQ(commands_of_kind<net::cmd::Logout>(fake_net.commands()).size(), 1u);

    EXPECT_EQ(app::session::shown_question(app::session::QuitKind::Logout, true, std::nullopt).kind,
              app::session::QuitKind::ForceLogout);
    EXPECT_EQ(app::session::shown_question(app::session::QuitKind::Logout, false, std::nullopt).text,
              "Are you sure you want to log out?");
}

TEST_F(WorldSession, TheCharacterListOverALiveSessionReturnsToTheGameWithNothingReloaded) {
    make_app();
    // Bea stands at index 1, so the check below tells selecting the character in play from
    // selecting the first row.
    app->feature<app::charlist::CharListFeature>().characters = {{"Ann", "Aurel", std::nullopt, 1, 7172},
                                                                 {"Bea", "Aurel", std::nullopt, 2, 7172}};
    enter();
    app->open_char_window();
    EXPECT_EQ(app->screen, Screen::CharSelect);
    EXPECT_EQ(app->feature<app::charlist::CharListFeature>().selected, 1u);
    EXPECT_TRUE(app->in_world);
    app->char_list_escape();
    EXPECT_EQ(app->screen, Screen::InGame);
    // The identity is still set, which shows that neither opening nor closing the list went
    // through leaving the world, since that clears it.
    EXPECT_EQ(app->character, (persist::CharacterKey{"Aurel", "Bea"}));
}

TEST_F(WorldSession, AKeyIsNeverTakenFromACellWhileTheBarsAreLocked) {
    make_app();
    enter();
    const hotkey_model::KeyCombo combo{0, 0, 0, kemu::platform::Key::F3};
    ASSERT_EQ(hotkeys().state.bar0.key_of(2), combo);  // the default keys of bar 0
    const app::hotkeys::ComboCheck take = app::hotkeys::TakeFromCell{{0, 2}};

    app->settings.action_bars_locked = true;
    EXPECT_FALSE(app->release_owner(take));
    EXPECT_EQ(hotkeys().state.bar0.key_of(2), combo);
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->text,
              "Action bars are locked. Unlock them in Options to change them.");
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->duration_ms, 3100u);

    app->settings.action_bars_locked = false;
    EXPECT_TRUE(app->release_owner(take));
    EXPECT_EQ(hotkeys().state.bar0.key_of(2), std::nullopt);
    // The file is read back too: the release saves the bar at once and does not wait for the
    // character to leave.
    EXPECT_EQ(persist::load_action_bar_from(bar0_file()).bar.key_of(2), std::nullopt);
    // False covers a free key as well as a locked bar: here there was no owner to release.
    EXPECT_FALSE(app->release_owner(app::hotkeys::Free{}));
}

}  // namespace
}  // namespace vandel
