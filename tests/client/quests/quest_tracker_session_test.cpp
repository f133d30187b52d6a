// The quest tracker across sessions, through the network events and the frames the client runs: a tracker the
// player closed shows again when the character comes back, and the character who enters next never asks for the
// missions of the one who left, nor gets a Quest Line window for them; a tracked mission whose answer names it
// shows by its name, with or without a description.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/quests/quests_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using testing::write_file;
namespace ev = net::ev;

std::vector<std::uint16_t> quest_lines_asked(const std::vector<net::NetCommand>& commands) {
    std::vector<std::uint16_t> out;
    for (const auto& c : commands) {
        if (const auto* r = std::get_if<net::cmd::RequestQuestLine>(&c)) out.push_back(r->quest);
    }
    return out;
}

// The server's answer to a quest line request, as a world update brings it: its first mission's name and
// description.
void answer_quest_line(testing::FakeNet& net, std::uint16_t quest, std::string name, std::string description) {
    auto snapshot = std::make_unique<kemu::game::GameState>();
    snapshot->quest_line = kemu::game::QuestLine{quest, {{std::move(name), std::move(description)}}};
    net.push(ev::World{std::move(snapshot)});
}
void answer_quest_line(testing::FakeNet& net, std::uint16_t quest) {
    answer_quest_line(net, quest, "Mission " + std::to_string(quest), "What to do next.");
}

// The rows of the tracker as the HUD last built it ("quests: tracker shown rows=N"); none before it was built.
std::optional<int> tracker_rows_shown(const std::string& log) {
    const std::string tag = "quests: tracker shown rows=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    return std::stoi(log.substr(at + tag.size()));
}

// On a window of its own, so that the HUD draws the tracker and lays its panel out, and its close button
// takes the press.
class QuestTrackerSessions : public testing::DockApp {
protected:
    app::quests::QuestsFeature& quests() const { return app->feature<app::quests::QuestsFeature>(); }

    void track(const std::string& character, const std::string& missions) {
        write_file(config / "blobs" / "char" / "Aurel" / character / "questtracker.txt", missions);
    }
    // A fresh client in the world as Bea, for each case of a table.
    void start_fresh() {
        if (app) app->renderer.reset();
        gl.reset();
        std::filesystem::remove_all(assets() / "fonts");
        start();
    }
    void enter_as(const std::string& character) {
        app->pending_identity = persist::CharacterKey{"Aurel", character};
        fake_net.push(ev::EnteredWorld{77, false, false});
        app->woken();
        update({});
    }
    // Frames as the client runs them in the world: the frame's upkeep, then the interface's pass with the HUD,
    // which draws the tracker. The commands they sent.
    std::vector<net::NetCommand> frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(34ms);
            app->redraw();
            hud_frames(1);
        }
        return fake_net.commands();
    }
    bool tracker_shown() const {
        return app->feature<app::dock::DockFeature>().dock_kind_visible(dock_model::DockKind::panel(dock_model::quest_tracker_panel));
    }
};

TEST_F(QuestTrackerSessions, TheNextCharacterNeverAsksForTheMissionsOfTheOneWhoLeft) {
    struct Case {
        const char* name;
        std::string second_tracks;
        std::vector<std::uint16_t> second_asks;
    };
    const Case cases[] = {
        {"tracking nothing", "", {}},
        {"tracking a quest of her own", "2.1\n", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(config);
        track("Bea", "1.1\n");
        if (!c.second_tracks.empty()) track("Cai", c.second_tracks);
        start_fresh();
        if (HasFatalFailure()) return;

        // Bea's tracker asks for her quest, and its answer only refreshes the tracker.
        fake_net.commands();
        ASSERT_EQ(quest_lines_asked(frames(3)), (std::vector<std::uint16_t>{1}));
        answer_quest_line(fake_net, 1);
        app->woken();
        ASSERT_FALSE(quests().windows.line_open);
        // Long enough for the tracker to want it again, then the server ends the session.
        clock.advance(2s);
        fake_net.push(ev::SessionEnded{"The session ended."});
        app->woken();
        ASSERT_FALSE(app->in_world);

        // Cai comes in right after: her first frames ask only for what she tracks, and the server's answers
        // open no window.
        enter_as("Cai");
        fake_net.commands();
        const auto asked = quest_lines_asked(frames(3));
        EXPECT_EQ(asked, c.second_asks);
        for (const auto quest : asked) answer_quest_line(fake_net, quest);
        app->woken();
        frames(1);
        EXPECT_FALSE(quests().windows.line_open) << "a Quest Line window nobody asked for";
    }
}

TEST_F(QuestTrackerSessions, ATrackerClosedByThePlayerShowsAgainWhenTheCharacterComesBack) {
    struct Case {
        const char* name;
        // How Bea leaves the world.
        std::function<void(ClientApp&, testing::FakeNet&)> leave;
    };
    const Case cases[] = {
        {"the session ends",
         [](ClientApp&, testing::FakeNet& net) { net.push(ev::SessionEnded{"The session ended."}); }},
        {"a logout the server accepts",
         [](ClientApp& a, testing::FakeNet& net) {
             a.safe_logout();
             a.logout_to_login = true;
             net.push(ev::Disconnected{});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(config);
        track("Bea", "1.1\n");
        start_fresh();
        if (HasFatalFailure()) return;
        frames(2);
        ASSERT_TRUE(tracker_shown());

        // The panel's close button hides it; the mission stays tracked.
        const auto frame = app->dock_item_frame(dock_model::DockKind::panel(dock_model::quest_tracker_panel));
        ASSERT_TRUE(frame);
        click(frame->frame.x + frame->frame.w - 10, frame->frame.y + 8);
        frames(1);
        ASSERT_FALSE(tracker_shown());
        EXPECT_FALSE(quests().tracker.tracked.empty());

        c.leave(*app, fake_net);
        app->woken();
        ASSERT_FALSE(app->in_world);

        enter_as("Bea");
        frames(2);
        EXPECT_TRUE(tracker_shown());
    }
}

TEST_F(QuestTrackerSessions, ATrackedMissionShowsByItsNameWithOrWithoutADescription) {
    struct Case {
        const char* name;
        std::string mission, description;
        int rows;
    };
    const Case cases[] = {
        {"a name and a description", "Into the cellar", "What to do next.", 1},
        {"a name alone", "Into the cellar", "", 1},
        {"a description without a name", "", "What to do next.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(config);
        track("Bea", "1.1\n");
        start_fresh();
        if (HasFatalFailure()) return;
        testing::LogCapture log;
        ASSERT_EQ(quest_lines_asked(frames(3)), (std::vector<std::uint16_t>{1}));
        ASSERT_EQ(tracker_rows_shown(log.text()), 0) << "no row before the quest's answer";
        answer_quest_line(fake_net, 1, c.mission, c.description);
        app->woken();
        frames(2);
        EXPECT_EQ(tracker_rows_shown(log.text()), c.rows);
    }
}

}  // namespace
}  // namespace vandel
