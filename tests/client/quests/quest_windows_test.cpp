// The quest log and quest line windows in the application: the server's answers, clicks and double clicks,
// Show, Escape, tracking a mission (saved per character) and which quest line answers open a window.

#include <gtest/gtest.h>

#include "client/app/dock/dock_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace {

using kemu::platform::Key;
using QuestMsg = vandel::app::quests::QuestLogMsg;
using Kind = QuestMsg::Kind;
using std::chrono::milliseconds;

// Plays the server and the player against the quest feature without a network. Each test starts in
// the game with a log of two quests, which opens the log window. Server answers go straight into
// apply_log and apply_line, while clicks travel through msg as UI messages. What comes out is read
// from the windows' and tracker's state, the saved character data and the commands left in the
// fake network. The clock moves only when a test advances it, so click intervals are exact.
class QuestWindows : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->screen = vandel::Screen::InGame;
        app->in_world = true;
        app->character = vandel::persist::CharacterKey{"Velka", "Hero"};
        app->feature<vandel::app::quests::QuestsFeature>().apply_log(
            {{1, "The Rat Cellar", false}, {2, "Marla's Errand", true}});
    }
    // Quest and mission stay 0 for kinds that act on the current selection, such as OpenQuest and
    // ToggleTrack.
    void msg(Kind kind, std::uint16_t quest = 0, std::uint64_t mission = 0) {
        app->apply_ui_message(vandel::ui_bridge::UiMsg{QuestMsg{kind, quest, mission}});
    }
    // Reading the commands also empties the fake network's queue, so each call returns just the
    // requests made since the last one. Commands of other kinds are lost with it.
    std::vector<std::uint16_t> line_requests() {
        std::vector<std::uint16_t> out;
        for (auto& c : fake_net.commands()) {
            if (auto* r = std::get_if<vandel::net::cmd::RequestQuestLine>(&c)) out.push_back(r->quest);
        }
        return out;
    }
    // Builds an answer with missions "m0", "m1" and so on; the second half of each pair is the
    // description the tracker shows.
    static kemu::game::QuestLine line(std::uint16_t quest, std::size_t missions) {
        kemu::game::QuestLine l;
        l.quest_id = quest;
        for (std::size_t i = 0; i < missions; ++i) l.missions.emplace_back("m" + std::to_string(i), "text " + std::to_string(i));
        return l;
    }
};

TEST_F(QuestWindows, ADoubleClickUnder400MsOrShowAsksForTheQuestLine) {
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);
    msg(Kind::ClickQuest, 1);
    clock.advance(milliseconds(400));
    msg(Kind::ClickQuest, 1);
    EXPECT_TRUE(line_requests().empty()) << "400 ms apart only select";
    // The click at 400 ms was too late to be a second click but starts a new pair, so one more
    // click 399 ms after it is enough.
    clock.advance(milliseconds(399));
    msg(Kind::ClickQuest, 1);
    EXPECT_EQ(line_requests(), (std::vector<std::uint16_t>{1}));
    // The log closes as soon as the line is asked for, before any answer has come.
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);

    // A newer log without the selected quest: Show asks for the first one.
    app->feature<vandel::app::quests::QuestsFeature>().apply_log({{2, "Marla's Errand", true}});
    // Quest 1 was selected and is missing from the new log, so the selection is dropped instead of
    // pointing at a quest no longer listed.
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.selected_quest);
    msg(Kind::OpenQuest);
    EXPECT_EQ(line_requests(), (std::vector<std::uint16_t>{2}));
    // The pending request keeps the quest's number until its answer arrives.
    EXPECT_EQ(app->feature<vandel::app::quests::QuestsFeature>().windows.line_request->first, 2);
}

TEST_F(QuestWindows, TheAskedLineOpensEscapeGoesBackToTheLogAndThenCloses) {
    app->request_quest_line(1);
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(line(1, 3));
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.line_open);
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);
    // Missions are selected by an index from 0, so a fresh line starts on its first mission.
    EXPECT_EQ(app->feature<vandel::app::quests::QuestsFeature>().windows.selected_mission, 0u);
    // The answer uses up the request; a later line for this quest counts as unasked.
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.line_request);
    app->input(kemu::platform::input::Key{Key::Escape, {}, true});
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);
    app->input(kemu::platform::input::Key{Key::Escape, {}, true});
    // The second Escape must leave both windows closed, not switch back to the line.
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open ||
                 app->feature<vandel::app::quests::QuestsFeature>().windows.line_open);

    // A quest without missions opens with nothing selected.
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(line(2, 0));
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.line_open);
    EXPECT_FALSE(app->feature<vandel::app::quests::QuestsFeature>().windows.selected_mission);
}

TEST_F(QuestWindows, TrackingTheThirdMissionIsSavedAndItsQuestsUnaskedAnswersOnlyRefreshTheTracker) {
    // Two columns a side: the tracker's panel goes to the bottom of the first right one (column 2).
    app->feature<vandel::app::dock::DockFeature>().dock.left = 2;
    app->feature<vandel::app::dock::DockFeature>().dock.right = 2;
    // Taken before tracking starts, because the tracker's own panel would move the next free
    // place.
    const auto bottom_order = vandel::dock_model::next_free_order(app->feature<vandel::app::dock::DockFeature>().dock, 2);
    // Nobody asked for this line, yet it opens the window because quest 7 is not tracked at this
    // point.
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(line(7, 3));
    msg(Kind::SelectMission, 0, 2);
    msg(Kind::ToggleTrack);
    // The selection counts from 0 but the tracker from 1: index 2 of quest 7 is kept as {7, 3} and
    // saved as "7.3".
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().tracker.tracked.contains({7, 3}));
    EXPECT_EQ(app->char_blob_load("questtracker"), "7.3\n");
    const auto tracker = app->dock_index_of(vandel::dock_model::DockKind::panel(vandel::dock_model::quest_tracker_panel));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(app->feature<vandel::app::dock::DockFeature>().dock.items[*tracker].column, 2u);
    EXPECT_EQ(app->feature<vandel::app::dock::DockFeature>().dock.items[*tracker].order, bottom_order);

    // An answer nobody asked for, for a tracked quest: the tracker's texts change, no window opens.
    msg(Kind::BackToLog);
    ASSERT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);
    auto fresh = line(7, 3);
    // Index 2 again, the tracked mission 3, so the change must show up in its details.
    fresh.missions[2].second = "changed";
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(fresh);
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().windows.log_open);
    EXPECT_EQ(app->feature<vandel::app::quests::QuestsFeature>().tracker.details.at({7, 3}).description, "changed");

    // Ticked again: untracked, the tracker's dock item goes.
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(
        line(7, 3));  // not asked, but still tracked: no window
    // While quest 7 is tracked, only a requested answer opens the line window, and the toggle
    // below needs that window.
    app->request_quest_line(7);
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(line(7, 3));
    // A newly opened line selects the first mission, so the third has to be picked again or the
    // toggle would act on another one.
    msg(Kind::SelectMission, 0, 2);
    msg(Kind::ToggleTrack);
    EXPECT_TRUE(app->feature<vandel::app::quests::QuestsFeature>().tracker.tracked.empty());
    EXPECT_EQ(app->char_blob_load("questtracker"), "");
    EXPECT_FALSE(app->dock_index_of(vandel::dock_model::DockKind::panel(vandel::dock_model::quest_tracker_panel)));
}

TEST_F(QuestWindows, TheTrackerAsksForItsQuestsOnlyWhileTheQuestWindowsAreClosed) {
    app->feature<vandel::app::quests::QuestsFeature>().apply_line(line(7, 3));
    // Tracks the mission selected on opening, which makes quest 7 one the tracker wants refreshed.
    msg(Kind::ToggleTrack);
    // Throws away what was sent so far, leaving only the ticks' requests to be counted.
    fake_net.commands();
    app->feature<vandel::app::quests::QuestsFeature>().tick_quest_tracker(clock.now());
    EXPECT_TRUE(line_requests().empty()) << "the quest line window is open";
    app->feature<vandel::app::quests::QuestsFeature>().windows.close_both();
    // Same instant as the tick before: a tick held back by an open window does not put off the
    // next request.
    app->feature<vandel::app::quests::QuestsFeature>().tick_quest_tracker(clock.now());
    EXPECT_EQ(line_requests(), (std::vector<std::uint16_t>{7}));
}

}  // namespace
