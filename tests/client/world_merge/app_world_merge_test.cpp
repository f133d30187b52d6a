// The world-update merge, driven by snapshots delivered through the network event drain.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/quit/quit_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::game::GameState;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace ev = net::ev;
using chat_model::ScreenZone;

// Each test starts with an app already in the world as the same character. State is then changed
// by pushing events into fake_net and waking the app, which handles them before woken() returns,
// so the results can be checked right after.
class WorldMerge : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        enter();
    }
    // The identity has to be set before the event is handled, since it names the character whose
    // saved record belongs to the session. The commands sent on entering are taken out at the end,
    // so a test that counts commands sees only those its own merges cause.
    void enter() {
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(ev::EnteredWorld{77, false, false});
        app->woken();
        (void)fake_net.commands();
    }
    // One snapshot through the drain.
    void merge(GameState snapshot) {
        // The event owns its snapshot through a unique_ptr, so the state is moved into a heap
        // object first. A test that passes an lvalue keeps its own copy.
        fake_net.push(ev::World{std::make_unique<GameState>(std::move(snapshot))});
        app->woken();
    }
    // Reads the slot as it stands and does not compare its duration with the clock. An empty slot
    // gives nullopt, which a comparison with a text then reports as a mismatch.
    std::optional<std::string> shown(ScreenZone zone) const {
        const auto& slot = app->screen_messages.at(zone);
        return slot ? std::optional(slot->text) : std::nullopt;
    }
};

GameState with_texts(std::vector<kemu::game::TextMessage> texts) {
    GameState state;
    state.text_messages = std::move(texts);
    return state;
}

// One-shots are values that must act once. If they stayed in the shared copy, a later reader could
// act on them again, so the merge hands them on and the copy ends up without them.
TEST_F(WorldMerge, ASnapshotBecomesTheSharedCopyWithoutItsOneShots) {
    GameState snapshot;
    snapshot.target_cancelled = true;
    snapshot.walk_cancelled = 2;
    snapshot.notice_text = "Server restarts soon.";
    snapshot.death = kemu::game::Death{1, 80};
    // The capture has to exist before the merge, because it is the merge that writes the lines
    // checked below.
    LogCapture log;
    merge(std::move(snapshot));
    ASSERT_NE(app->game, nullptr);
    EXPECT_FALSE(app->game->target_cancelled);
    EXPECT_FALSE(app->game->walk_cancelled);
    EXPECT_FALSE(app->game->notice_text);
    EXPECT_FALSE(app->game->death);
    // The tile count is logged even for a snapshot without a map, as 0, while a position is logged
    // only when there is a map to take it from.
    EXPECT_TRUE(log.contains("world: map non_empty_tiles=0")) << log.text();
    EXPECT_FALSE(log.contains("world: player position"));
    // The one-shots reached their owners.
    EXPECT_EQ(app->quit_dialog.info, "Server restarts soon.");
    EXPECT_EQ(app->quit_dialog.mode, app::session::QuitKind::Info);
    EXPECT_TRUE(app->dead);
    EXPECT_EQ(app->death_notice, (kemu::game::Death{1, 80}));
    // A death also puts a text of its own on the screen; the snapshot carried no text message.
    EXPECT_EQ(shown(ScreenZone::Zone1), "You are dead.");
}

// The dialog keeps its mode and the information text separately. That lets the text be stored
// while a question is showing, and cancelling the question then turns the mode to Info instead of
// closing the dialog.
TEST_F(WorldMerge, AnInformationTextWaitsBehindTheQuestionTheQuitDialogAsks) {
    using app::session::QuitKind;
    app->close_requested();
    ASSERT_EQ(app->quit_dialog.mode, QuitKind::CloseWindow);
    GameState snapshot;
    snapshot.notice_text = "Server restarts soon.";
    merge(std::move(snapshot));
    // The question stays; the text is held and shows once the question is cancelled.
    EXPECT_EQ(app->quit_dialog.mode, QuitKind::CloseWindow);
    EXPECT_EQ(app->quit_dialog.info, "Server restarts soon.");
    app->feature<app::quit::QuitFeature>().answer_quit(app::session::QuitAnswer::Cancel);
    EXPECT_EQ(app->quit_dialog.mode, QuitKind::Info);
    app->feature<app::quit::QuitFeature>().answer_quit(app::session::QuitAnswer::InfoOk);
    // Confirming the information clears both parts. A text left behind would come up again after
    // the next cancelled question.
    EXPECT_FALSE(app->quit_dialog.mode);
    EXPECT_FALSE(app->quit_dialog.info);
}

TEST_F(WorldMerge, CombatModesAfterEnteringWithASavedRecord) {
    // The record said 3, 1, 0: the first report is overruled once, the next one is taken.
    app->leave_game();
    // The record must be on disk before enter(), as the session takes its saved modes from there.
    // The path is built from the two parts of the identity that enter() sets.
    write_file(config / "blobs" / "char" / "Aurel" / "Bea" / "combat_modes.txt", "fight=3\nchase=1\nsecure=0\n");
    enter();
    GameState first;
    first.fight_modes = kemu::game::FightModes{1, 0, 1};
    merge(std::move(first));
    // The server reports 1, 0, 1 but the record wins, so the app keeps 3, 1, 0 and sends one
    // command to bring the server in line.
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{3, 1, 0}));
    auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::FightModes>(sent[0]).fight, 3);

    GameState second;
    // The same values as in the first report, now accepted: the overruling is used up after one
    // report. Without that limit the client and the server could go on correcting each other.
    second.fight_modes = kemu::game::FightModes{1, 0, 1};
    merge(std::move(second));
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{1, 0, 1}));
    // Taking over the server's modes needs no answer, but the record is rewritten so that the next
    // session starts from them.
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(read_file(config / "blobs" / "char" / "Aurel" / "Bea" / "combat_modes.txt"),
              "fight=1\nchase=0\nsecure=1\n");
}

TEST_F(WorldMerge, CombatModesAfterEnteringWithoutARecordFollowTheServer) {
    GameState first;
    first.fight_modes = kemu::game::FightModes{1, 1, 1};
    merge(std::move(first));
    EXPECT_EQ(app->combat_modes, (app::world_merge::CombatModes{1, 1, 1}));
    auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);  // they differed from the defaults held
    // The command repeats what the server has just reported, since those are the modes the app now
    // holds.
    EXPECT_EQ(std::get<net::cmd::FightModes>(sent[0]).chase, 1);
}

TEST_F(WorldMerge, ScreenMessagesTakeTheirPlaceAndLastFiftyMillisecondsACharacter) {
    struct Case {
        std::uint8_t message_class;
        std::string text;
        ScreenZone zone;
        std::uint32_t duration_ms;
    };
    // The duration is 50 ms a character but at least 3000 ms, so length starts to count above 60
    // characters: 10 would give 500 and is raised to 3000, while 61 gives 3050. The class alone
    // picks the zone here.
    const Case cases[] = {
        {19, "0123456789", ScreenZone::Zone1, 3000},
        {22, std::string(61, 'x'), ScreenZone::Zone0, 3050},
        {23, "Not enough room.", ScreenZone::StatusLine, 3000},
        {18, "The door opens.", ScreenZone::Zone2, 3000},
        {26, std::string(30, 'y') + "\xc3\xa9", ScreenZone::Zone0, 3000},
    };
    // No time passes between the cases, and the first zone used by class 22 is used again by class
    // 26, so a new message has to replace one that is still in its slot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        merge(with_texts({{c.message_class, c.text}}));
        const auto& slot = app->screen_messages.at(c.zone);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->text, c.text);
        EXPECT_EQ(slot->duration_ms, c.duration_ms);
    }
    // A console-only class shows nowhere.
    app->screen_messages.clear_all();
    // The slots are emptied beforehand because the messages from the loop would otherwise still be
    // in them and hide the result.
    merge(with_texts({{4, "Hello"}}));
    for (auto zone : {ScreenZone::Zone0, ScreenZone::Zone1, ScreenZone::Zone2, ScreenZone::StatusLine,
                      ScreenZone::Zone5, ScreenZone::Zone6}) {
        EXPECT_FALSE(app->screen_messages.at(zone));
    }
}

// Order is the point here. The announcement clears the centre of what earlier snapshots left, and
// only then are the snapshot's own messages placed; the other way round "The gate opens." would be
// wiped as well.
TEST_F(WorldMerge, AnEmergingAnnouncementEmptiesTheCentreBeforeTheSnapshotsOwnMessages) {
    GameState talk;
    talk.talk_lines.push_back({"Guide", "Welcome!", std::nullopt, 1, 9});
    merge(std::move(talk));
    EXPECT_EQ(shown(ScreenZone::Zone5), "Guide: Welcome!");

    // Both messages have class 18, so it is the text that sends the first one to the emerging list
    // and the second to its usual zone.
    merge(with_texts({{18, "A giant is emerging!  "}, {18, "The gate opens."}}));
    ASSERT_EQ(app->feature<app::chat::ChatFeature>().state.emerging.visible.size(), 1u);
    // The text is kept exactly as received, including the two spaces at its end.
    EXPECT_EQ(app->feature<app::chat::ChatFeature>().state.emerging.visible[0].text, "A giant is emerging!  ");
    EXPECT_EQ(app->feature<app::chat::ChatFeature>().state.emerging.visible[0].color, chat_model::routing::srgb(208, 48, 48));
    EXPECT_FALSE(app->screen_messages.at(ScreenZone::Zone5));
    EXPECT_EQ(shown(ScreenZone::Zone2), "The gate opens.");  // after the emptying, so it shows
}

TEST_F(WorldMerge, ARefusedVipAdditionReopensItsWindowWithinThreeSeconds) {
    struct Case {
        std::chrono::nanoseconds age;
        std::string text;
        bool reopened;
        bool still_pending;
    };
    // The limit is inclusive: at exactly 3 s the window reopens, one nanosecond later it does not,
    // and the pending addition is gone in both cases. An unrelated text of the same class must not
    // use it up, so it stays pending for a refusal that may still come.
    const Case cases[] = {
        {3s, "A player with this name does not exist.", true, false},
        {3s + 1ns, "A player with this name does not exist.", false, false},
        {1s, "Something else entirely.", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age.count());
        // The cases share one app, so a window reopened by an earlier case has to be closed first.
        // The pending addition needs no reset because the next line overwrites it.
        app->feature<app::vip::VipFeature>().add_dialog.reset();
        app->feature<app::vip::VipFeature>().pending_add = app::vip::PendingVipAdd{"Zed", clock.now()};
        clock.advance(c.age);
        merge(with_texts({{23, c.text}}));
        EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog.has_value(), c.reopened);
        if (c.reopened) {
            // The window comes back with the name that was typed and the server's own text as the
            // error, so the player can correct the name.
            EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog->name, "Zed");
            EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog->error, c.text);
        }
        EXPECT_EQ(app->feature<app::vip::VipFeature>().pending_add.has_value(), c.still_pending);
    }
}

TEST_F(WorldMerge, CreatureTimersAreSetReplacedRemovedAndRunOut) {
    GameState first;
    // Entries are applied in order. Creature 6 appears twice and ends with 2000 and true; creature
    // 7 gets 100 and is then removed by a duration of 0. That leaves marks for 5 and 6.
    first.creature_timers = {{5, 1500, true}, {6, 4000, false}, {6, 2000, true}, {7, 100, false}, {7, 0, false}};
    merge(std::move(first));
    ASSERT_EQ(app->scene.creature_marks.size(), 2u);
    EXPECT_EQ(app->scene.creature_marks.at(6).duration_ms, 2000u);  // the later entry wins
    EXPECT_TRUE(app->scene.creature_marks.at(6).flag);

    // Checks the edge of the 1500 ms timer: the mark is still there at 1499 and gone at 1500. The
    // empty snapshots bring no timers, yet the mark of creature 6 with 500 ms left survives them,
    // so a merge adds to the marks and does not replace the whole set.
    clock.advance(1499ms);
    merge(GameState{});
    EXPECT_TRUE(app->scene.creature_marks.contains(5));
    clock.advance(1ms);
    merge(GameState{});
    EXPECT_FALSE(app->scene.creature_marks.contains(5));
    EXPECT_TRUE(app->scene.creature_marks.contains(6));
}

TEST_F(WorldMerge, MilestonesAreLoggedWhenTheyChangeAndAgainInANewSession) {
    using kemu::game::world::Position;
    const auto at = [](std::uint16_t x) {
        GameState state;
        state.world = kemu::game::world::WorldMap(Position{x, 100, 7});
        return state;
    };
    // Counts the occurrences of a line in the whole captured log. The totals below therefore add
    // up over all merges so far.
    const auto times = [](const std::string& text, std::string_view line) {
        std::size_t n = 0;
        for (auto p = text.find(line); p != std::string::npos; p = text.find(line, p + 1)) ++n;
        return n;
    };
    LogCapture log;
    // The x values are 100, 100, 101, 100. The repeat is silent and the return to 100 is a change
    // again, which makes two lines for 100 and one for 101. The comparison is with the last
    // position only, not with all those seen.
    merge(at(100));
    merge(at(100));
    merge(at(101));
    merge(at(100));
    EXPECT_EQ(times(log.text(), "world: player position x=100 y=100 z=7"), 2u) << log.text();
    EXPECT_EQ(times(log.text(), "world: player position x=101 y=100 z=7"), 1u) << log.text();
    // The tile count is the same in all four snapshots, so it is logged once even though the
    // position changes.
    EXPECT_EQ(times(log.text(), "world: map non_empty_tiles="), 1u) << log.text();
    // Entering again forgets the last logged values. The position is still 100, but it is logged a
    // third time because the session is new.
    app->on_entered_world(1, false, false);
    merge(at(100));
    EXPECT_EQ(times(log.text(), "world: player position x=100 y=100 z=7"), 3u) << log.text();
}

TEST_F(WorldMerge, TargetsLeaveWithTheirCreatureOrWhenTheServerClearsThem) {
    using namespace kemu::game::world;
    GameState with_map;
    with_map.world = WorldMap(Position{100, 100, 7});
    Creature rat;
    rat.id = 900;
    // Only creature 900 is put on the map. Target 901 is nowhere on it, so the merge has to drop
    // the follow target and keep the attack target.
    with_map.world->add_thing(Position{101, 100, 7}, 0, rat);
    app->attack_target = 900;
    app->follow_target = 901;
    LogCapture log;
    merge(with_map);
    EXPECT_TRUE(log.contains("world: player position x=100 y=100 z=7")) << log.text();
    EXPECT_EQ(app->attack_target, 900u);
    EXPECT_EQ(app->follow_target, std::nullopt);

    GameState cleared;
    // The attack target was still held after the first merge, so it is this snapshot that ends it.
    cleared.target_cancelled = true;
    merge(std::move(cleared));
    EXPECT_EQ(app->attack_target, std::nullopt);
}

// A snapshot can bring several windows at once. Modal dialogs have a waiting list of their own,
// while text and list windows share one queue, so one of each kind can be showing at the same
// time.
TEST_F(WorldMerge, ServerWindowsReachTheirOwnersAndASecondModalDialogWaits) {
    GameState snapshot;
    snapshot.modal_dialog.push_back({"First", "?", {{1, "Ok"}}, {}, 10, 1, 1});
    snapshot.modal_dialog.push_back({"Second", "?", {{1, "Ok"}}, {}, 11, 1, 1});
    snapshot.text_window.push_back({"text", "", "", 44, 2650, 200, true});
    snapshot.list_window.push_back({"Ann\nBea", 45, 1});
    merge(std::move(snapshot));
    ASSERT_TRUE(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog);
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog->dialog_id, 10u);
    ASSERT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().state.modal_waiting.size(), 1u);
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().state.modal_waiting.front().dialog_id, 11u);
    ASSERT_TRUE(app->feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active);
    ASSERT_EQ(app->feature<app::dialogs::text_windows::TextWindowsFeature>().queue.waiting.size(), 1u);
    // The list window is the one shown, as list_kind below confirms, and the text window waits,
    // although it was put into the snapshot first. The limit of 8192 is thus the list editor's and
    // not the 200 given for window 44.
    EXPECT_EQ(app->feature<app::dialogs::text_windows::TextWindowsFeature>().queue.waiting[0].window_id, 44u);
    EXPECT_EQ(app->feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active->editor.max_chars, 8192u);
    EXPECT_EQ(app->feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active->list_kind, 1);
}

// A channel list the server sends opens the picker in place of the quest windows, asked for or not, and keeps a
// selection the new list still holds; a quest line that shows in the quest log's window closes the picker.
TEST_F(WorldMerge, AChannelListOpensThePickerOverTheQuestWindowsAndAQuestLineTheOtherWayRound) {
    // Both references are taken once and read again after each merge, so they show the current
    // state throughout the test.
    auto& chat = app->feature<app::chat::ChatFeature>();
    const auto& quests = app->feature<app::quests::QuestsFeature>().windows;
    const auto list = [&](std::vector<kemu::game::ChannelEntry> channels) {
        GameState snapshot;
        snapshot.channel_list = std::move(channels);
        merge(std::move(snapshot));
    };
    // Sends only the list of quests. The text of a quest travels separately, as quest_line.
    const auto quest_log = [&] {
        GameState snapshot;
        snapshot.quest_log = std::vector<kemu::game::QuestEntry>{{1, "The Rat Cellar", false}};
        merge(std::move(snapshot));
    };

    // 1. A list nobody asked for opens the picker and closes the quest log.
    quest_log();
    ASSERT_TRUE(quests.log_open);
    ASSERT_FALSE(chat.channel_picker.open);
    list({{3, "Trade"}, {5, "Help"}});
    EXPECT_TRUE(chat.channel_picker.open);
    // The picker and the quest windows exclude each other, so opening the picker must leave
    // neither the log nor the line open.
    EXPECT_FALSE(quests.log_open || quests.line_open);

    // 2. Help picked, then a new list: the selection stays while the list holds it.
    struct Case {
        const char* name;
        std::vector<kemu::game::ChannelEntry> channels;
        std::optional<std::uint16_t> selection;
    };
    // In the first case Help moves from the second place to the first and Trade changes its id.
    // The selection stays at 5, which shows that it follows the channel id and not the row or the
    // name.
    const Case cases[] = {
        {"Help still listed", {{5, "Help"}, {7, "Trade"}}, 5},
        {"Help gone", {{3, "Trade"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        clock.advance(1s);
        // The row must be in the list the picker holds at that moment. The first case leaves a
        // list that still contains 5, so the second can pick it again; swapping the cases would
        // break that.
        chat.click_picker_row(5);
        ASSERT_EQ(chat.channel_picker.selection, 5) << c.name;
        list(c.channels);
        EXPECT_TRUE(chat.channel_picker.open) << c.name;
        EXPECT_EQ(chat.channel_picker.selection, c.selection) << c.name;
    }

    // 3. The quest log answers over the picker; the line it asks for then shows, and the picker goes.
    quest_log();
    // A new quest log alone does not close the picker; only the line that arrives for the request
    // below does.
    ASSERT_TRUE(chat.channel_picker.open);
    // The request comes before the answer and names the same quest, 1, as the line that follows.
    app->request_quest_line(1);
    GameState line;
    line.quest_line = kemu::game::QuestLine{1, {{"Into the cellar", "Go down."}}};
    merge(std::move(line));
    EXPECT_TRUE(quests.line_open);
    EXPECT_FALSE(chat.channel_picker.open);
}

TEST_F(WorldMerge, AtMostSixteenServerDialogsWaitBehindTheShownOne) {
    GameState snapshot;
    // Of the ids 1 to 20, the first is shown, 2 to 17 fill the sixteen waiting places and 18 to 20
    // find no room. The newest arrivals are dropped, so the order of those already waiting is not
    // disturbed.
    for (std::uint32_t id = 1; id <= 20; ++id) snapshot.modal_dialog.push_back({"Q", "?", {{1, "Ok"}}, {}, id, 1, 1});
    LogCapture log;
    merge(std::move(snapshot));
    ASSERT_TRUE(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog);
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog->dialog_id, 1u);
    ASSERT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().state.modal_waiting.size(), 16u);
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().state.modal_waiting.back().dialog_id, 17u);
    EXPECT_TRUE(log.contains("modal dialog: dropped, too many waiting dialog=18")) << log.text();
    // Answering one lets the next arrival wait again.
    app->confirm_modal_dialog(1);
    // Dialog 2 moves up from the waiting list, which leaves 15 waiting and one free place. Dialog
    // 30 takes it at the end, behind 17.
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog->dialog_id, 2u);
    GameState later;
    later.modal_dialog.push_back({"Q", "?", {{1, "Ok"}}, {}, 30, 1, 1});
    merge(std::move(later));
    EXPECT_EQ(app->feature<app::dialogs::modal_dialog::ModalDialogFeature>().state.modal_waiting.back().dialog_id, 30u);
}

TEST_F(WorldMerge, LeavingDropsTheCopyAndTheSessionsMergeState) {
    GameState snapshot;
    snapshot.creature_timers = {{5, 1500, true}};
    snapshot.text_messages = {{19, "Welcome."}};
    merge(std::move(snapshot));
    // The clock has not moved since the merge, so neither the 1500 ms mark nor the message could
    // have run out. That both are gone is the work of leaving, and without it they would show up
    // for the next character.
    app->back_to_char_list();
    EXPECT_EQ(app->game, nullptr);
    EXPECT_TRUE(app->scene.creature_marks.empty());
    EXPECT_FALSE(app->screen_messages.at(ScreenZone::Zone1));
}

}  // namespace
}  // namespace vandel
