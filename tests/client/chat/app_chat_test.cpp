// The console in the application: keys through ClientApp::input open the line, type, step through the
// history and send; each line goes out as its one talk command with the echo where it belongs; a locked tab
// or a missing connection keeps the line; and a world update routes talk into the console and announcements
// into the overlay cascade.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <fmt/format.h>

#include "base/text.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace in = kemu::platform::input;
namespace cmd = net::cmd;

// A talk command in a form the test can compare.
std::string describe(const net::NetCommand& command) {
    return std::visit(
        [](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, cmd::Say>) return fmt::format("say {}", c.text);
            else if constexpr (std::is_same_v<C, cmd::SayAs>) return fmt::format("say_as {} {}", c.talk_mode, c.text);
            else if constexpr (std::is_same_v<C, cmd::SayChannelAs>) {
                return fmt::format("channel_as {} {} {}", c.talk_mode, c.channel, c.text);
            } else if constexpr (std::is_same_v<C, cmd::SayChannel>) return fmt::format("channel {} {}", c.channel, c.text);
            else if constexpr (std::is_same_v<C, cmd::SayPrivate>) return fmt::format("private {} {}", c.receiver, c.text);
            else if constexpr (std::is_same_v<C, cmd::AnswerRuleViolation>) return fmt::format("answer {} {}", c.reporter, c.text);
            else if constexpr (std::is_same_v<C, cmd::ContinueRuleViolation>) return fmt::format("continue {}", c.text);
            else if constexpr (std::is_same_v<C, cmd::CloseChannel>) return fmt::format("close {}", c.channel);
            else return std::string(net::command_name(c));
        },
        command);
}

class AppChat : public vandel::testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        start();
    }
    // A client in the world.
    void start() {
        make_app();
        app->on_entered_world(1, false, false);
        app->character_name = "Aldric";
        // Letters type rather than walk, so typing opens the line.
        app->settings.wasd_walking = false;
        fake_net.commands();
    }
    void press(Key code, Modifiers m = {}) {
        app->input(in::Key{code, m, true});
        app->input(in::Key{code, m, false});
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) {
            // A typing key comes first, then its character, as the platform reports them.
            app->input(in::Key{Key::Unknown, {}, true});
            app->input(in::Text{c});
        }
    }
    void say(std::u32string_view line) {
        type(line);
        press(Key::Enter);
    }
    std::filesystem::path history_record() const { return persist::client_blob_path_in(config, "chat_history"); }
};

TEST_F(AppChat, WhileLettersWalkOnlyEnterOpensTheLine) {
    app->settings.wasd_walking = true;
    type(U"w");
    EXPECT_FALSE(chat().state.input.open);
    press(Key::Enter);
    say(U"hi");
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(describe(sent[0]), "say hi");
}

TEST_F(AppChat, TypingOpensTheLineAndEnterSendsItAsSay) {
    type(U"hi");
    EXPECT_TRUE(chat().state.input.open);
    EXPECT_EQ(chat().state.input.text, "hi");
    press(Key::Enter);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<cmd::Say>(sent[0]));
    EXPECT_EQ(std::get<cmd::Say>(sent[0]).text, "hi");
    EXPECT_FALSE(chat().state.input.open);

    // The sent line is kept in the client-wide record at once, owner-only.
    struct stat st{};
    ASSERT_EQ(::stat(history_record().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(*persist::load_blob_from(history_record()), "hi\n");

    // Shift+Up brings it back; Escape empties and closes the line; Enter on a blank line only closes it.
    press(Key::Up, {.shift = true});
    EXPECT_EQ(chat().state.input.text, "hi");
    press(Key::Escape);
    EXPECT_FALSE(chat().state.input.open);
    press(Key::Enter);
    type(U"  ");
    press(Key::Enter);
    EXPECT_FALSE(chat().state.input.open);
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(AppChat, TheFirstKeyReadsTheHistoryRecordBeforeLinesSentNow) {
    ASSERT_TRUE(persist::save_client_blob("chat_history", "older\n"));
    say(U"newer");
    EXPECT_EQ(chat().state.input.sent, (std::vector<std::string>{"older", "newer"}));
    EXPECT_EQ(*persist::load_blob_from(history_record()), "older\nnewer\n");
}

// A line holding a control character is none its writer writes: the record is kept aside as it was before the
// history is saved over it.
TEST_F(AppChat, TheHistoryIsReadAsItsWriterCleansItAndALineLeftBlankIsSkipped) {
    struct Case {
        std::string record;
        std::string recalled;  // what Shift+Up brings back
        const char* sent;      // what Enter then sends; none: nothing
    };
    const Case cases[] = {
        {"\x03\xC2\x85\n", "", nullptr},  // controls only: the writer would keep a blank line
        {"a\x01" "b\n", "a b", "say a b"},  // the control is the space the writer puts in its place
        {"x\n\x03\xC2\x85\n", "x", "say x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kemu::base::escape_control(c.record, '"'));
        std::filesystem::remove_all(config);
        vandel::testing::write_file(history_record(), c.record);
        start();
        press(Key::Enter);  // the first key reads the record
        press(Key::Up, {.shift = true});
        EXPECT_EQ(chat().state.input.text, c.recalled);
        press(Key::Enter);
        const auto sent = fake_net.commands();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(describe(sent[0]), c.sent);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(vandel::testing::read_file(history_record().string() + ".bad"), c.record);
    }
}

TEST_F(AppChat, AFailedHistorySaveIsLoggedAsAnError) {
    std::filesystem::create_directories(history_record());  // a directory where the record should go
    vandel::testing::LogCapture log;
    say(U"x");
    EXPECT_NE(log.text().find("error chat: sent-line history save failed"), std::string::npos) << log.text();
}

TEST_F(AppChat, SendTableByPrefixAndActiveTab) {
    auto& panel = chat().panel;
    panel.channel_tabs.push_back({"Trade", {}, 5, false});
    panel.private_tabs.push_back({"Bob", {}, 0, false, false, false});
    panel.rvr_chat_tabs.push_back({"Rep", {}, 0, false, false});
    panel.rvr_report = chat_model::tabs::RvrReportTab{};
    panel.rvr_report->waiting = false;
    struct Case {
        chat_model::tabs::ChatTab tab;
        std::uint8_t say_mode;
        const char* line;
        const char* sent;
        std::size_t echoes;  // lines the tab holds afterwards
    };
    const Case cases[] = {
        {{0, 0}, 0, "hello", "say_as 2 hello", 0},
        {{0, 0}, 1, "hello", "say hello", 0},
        {{1, 0}, 2, "hello", "say_as 3 hello", 0},
        {{0, 0}, 1, "#y hello", "say_as 3 hello", 0},
        {{0, 0}, 1, "#c hello", "channel_as 10 0 hello", 0},
        {{6, 5}, 1, "#c hello", "channel_as 10 5 hello", 0},
        {{6, 5}, 1, "hello", "channel 5 hello", 0},
        {{7, 0}, 1, "hello", "private Bob hello", 1},
        {{7, 0}, 1, "*Bob* again", "private Bob again", 2},
        {{7, 0}, 1, "*Cid* hi", "private Cid hi", 2},
        {{5, 0}, 1, "answer", "answer Rep answer", 1},
        {{3, 0}, 1, "more", "continue more", 1},
    };
    for (const Case& c : cases) {
        panel.active = c.tab;
        chat().state.say_mode = c.say_mode;
        app->send_chat_line(c.line);
        const auto sent = fake_net.commands();
        ASSERT_EQ(sent.size(), 1u) << c.line;
        EXPECT_EQ(describe(sent[0]), c.sent);
        if (c.tab.kind >= 3) {
            EXPECT_EQ(panel.history_of(c.tab)->entries.size(), c.echoes) << c.line;
        }
    }
    EXPECT_EQ(panel.private_tabs[0].history.entries.back().text, "Aldric: again");
    EXPECT_EQ(panel.rvr_chat_tabs[0].history.entries.back().text, "Aldric: answer");
    // The star form puts the name back into an open line.
    EXPECT_TRUE(chat().state.input.open);
    chat().state.input.clear_and_close();
    app->send_chat_line("*Bob* x");
    EXPECT_EQ(chat().state.input.text, "*Bob* ");
}

TEST_F(AppChat, ALockedTabOrNoConnectionKeepsTheLineAndSaysWhy) {
    chat().panel.open_rvr_report_tab("Aldric", "a bot");
    say(U"still there?");
    EXPECT_EQ(chat().state.input.text, "still there?");
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->text, "Wait for a gamemaster reply.");
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->colour, chat_model::routing::srgb(245, 94, 94));
    EXPECT_TRUE(fake_net.commands().empty());

    chat().panel.set_active({0, 0});
    app->net.reset();
    press(Key::Enter);
    EXPECT_EQ(chat().state.input.text, "still there?");
    EXPECT_TRUE(chat().state.input.open);
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->text, "You are not connected, so nothing was sent.");
    EXPECT_TRUE(chat().state.input.sent.empty());
}

TEST_F(AppChat, ConsoleKeysCycleTabsAndCtrlECloseAChannel) {
    chat().panel.channel_tabs.push_back({"Trade", {}, 5, false});
    press(Key::Tab, {.shift = true});
    EXPECT_EQ(chat().panel.active, (chat_model::tabs::ChatTab{6, 5}));
    press(Key::E, {.ctrl = true});
    EXPECT_TRUE(chat().panel.channel_tabs.empty());
    EXPECT_EQ(chat().panel.active, (chat_model::tabs::ChatTab{0, 0}));
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(describe(sent[0]), "close 5");
    press(Key::Tab);
    EXPECT_EQ(chat().panel.active, (chat_model::tabs::ChatTab{1, 0}));
    press(Key::E, {.ctrl = true});  // not a channel tab: nothing closes
    EXPECT_TRUE(fake_net.commands().empty());

    // Ctrl+V opens the line with the clipboard's text; Ctrl+A then Ctrl+C copies it back.
    clipboard = "pasted";
    press(Key::V, {.ctrl = true});
    EXPECT_EQ(chat().state.input.text, "pasted");
    clipboard.reset();
    press(Key::A, {.ctrl = true});
    press(Key::C, {.ctrl = true});
    EXPECT_EQ(clipboard, "pasted");
}

TEST_F(AppChat, DraggingTheThumbScrollsFromTheOldestToTheNewestLine) {
    for (int i = 0; i < 100; ++i) chat().panel.local.push(chat_model::history::ChatEntry::plain("x", {}));
    // 100 lines of which 10 fit on a 120 px track: the thumb is 12 px (never shorter).
    auto& bar = chat().state.scrollbar;
    bar = {true, {0, 0}, 200, 120, 10, 100, 90, 100};
    struct Case {
        float y;
        std::size_t offset;
    };
    for (const Case c : {Case{200, 90}, Case{260, 45}, Case{320, 0}, Case{400, 0}}) {
        app->scroll_chat_to_thumb(10, c.y);
        EXPECT_EQ(chat().panel.local.scroll, c.offset) << c.y;
        EXPECT_EQ(chat().panel.local.scroll_mark, 100u);
    }
    bar.shown = false;
    app->scroll_chat_to_thumb(10, 200);
    EXPECT_EQ(chat().panel.local.scroll, 0u);
}

TEST_F(AppChat, AWorldUpdateRoutesTalkIntoTheConsoleAndAnnouncementsOntoTheMap) {
    chat().panel.ignore = chat_model::ignore::IgnoreList::loaded("use_ignore=1\nignore=Troll\n", "Aldric");
    auto snapshot = std::make_unique<kemu::game::GameState>();
    snapshot->talk_lines = {{"Marla", "Hello, Aldric!", {}, 0, 1}, {"Troll", "spam", {}, 0, 1}};
    snapshot->text_messages = {{18, "A rat is emerging!"}, {19, "Welcome."}};
    app->on_world(std::move(snapshot));
    ASSERT_EQ(chat().panel.local.entries.size(), 1u);
    EXPECT_EQ(chat().panel.local.entries[0].text, "Marla: Hello, Aldric!");
    ASSERT_EQ(chat().panel.server_log.entries.size(), 2u);
    const auto overlays = chat().visible_overlays(clock.now());
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].text, "A rat is emerging!");
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::Zone1)->text, "Welcome.");
    clock.advance(3s);
    app->redraw();
    EXPECT_TRUE(chat().state.emerging.visible.empty());
}

}  // namespace
}  // namespace vandel
