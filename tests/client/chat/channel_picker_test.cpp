// The channel picker (opening, double clicks, joining rows, committing), the own channel's invitations, the
// console widgets' messages, the Ignore List window's working copy and ignoring players.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace cmd = net::cmd;
using chat_model::picker::kLootRow;
using chat_model::picker::kOwnChannelRow;
using chat_model::console::ConsoleMsg;

// Reduces a command to a short string, so a test can compare a whole batch with one vector of
// expected lines. A type without a branch falls through to its command name, so a command nobody
// expected still shows up in the comparison instead of being lost.
std::string describe_channel_command(const net::NetCommand& command) {
    return std::visit(
        [](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            // The test must be if constexpr inside a generic lambda: each branch reads a field the
            // other command types need not have, and only the branch that matches C is compiled.
            if constexpr (std::is_same_v<C, cmd::OpenChannel>) return fmt::format("open {}", c.channel);
            else if constexpr (std::is_same_v<C, cmd::OpenPrivateChannel>) return fmt::format("private {}", c.name);
            else if constexpr (std::is_same_v<C, cmd::InviteToChannel>) return fmt::format("invite {}", c.name);
            else if constexpr (std::is_same_v<C, cmd::ExcludeFromChannel>) return fmt::format("exclude {}", c.name);
            else if constexpr (std::is_same_v<C, cmd::ProcessRuleViolation>) return fmt::format("process {}", c.reporter);
            else if constexpr (std::is_same_v<C, cmd::CloseRuleViolation>) return fmt::format("close {}", c.reporter);
            else return std::string(net::command_name(c));
        },
        command);
}

// Inside namespace vandel the plain name testing finds vandel::testing, not GoogleTest's own
// namespace, which would need a leading ::.
class Channels : public testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    // Leaves every test in the world as Aldric with an empty command queue. The character key goes
    // with the per-character records that some tests read back through char_blob_load; the last
    // call throws away whatever setting up had queued.
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->on_entered_world(1, false, false);
        app->character = persist::CharacterKey{"Velka", "Aldric"};
        app->character_name = "Aldric";
        fake_net.commands();
    }
    // Reading empties the queue, so each call returns just what was sent since the one before.
    // Call it once per step and keep the result if it is needed twice.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& c : fake_net.commands()) out.push_back(describe_channel_command(c));
        return out;
    }
    // Wraps any one console message and hands it to the application's general UI message entry, so
    // the tests cover the dispatch as well as the handler.
    void chat_msg(auto m) { app->apply_ui_message(ui_bridge::UiMsg{ConsoleMsg{std::move(m)}}); }
};

TEST_F(Channels, ThePlusTabOpensThePickerAndAsksForTheList) {
    chat_msg(ConsoleMsg::OpenChannelList{});
    EXPECT_TRUE(chat().channel_picker.open);
    EXPECT_TRUE(chat().panel.picker_requested);
    EXPECT_EQ(sent(), std::vector<std::string>{std::string(net::command_name(cmd::RequestChannels{}))});
}

TEST_F(Channels, TwoClicksOnOneRowWithin400MsJoinIt) {
    struct Case {
        std::chrono::milliseconds gap;
        std::uint16_t second_row;
        bool joined;
    };
    // Clicks on row 5 that are 300 ms apart join it; 500 ms is too late; 100 ms is quick enough
    // but the second click is on row 6, so it starts afresh there.
    for (const Case c : {Case{300ms, 5, true}, Case{500ms, 5, false}, Case{100ms, 6, false}}) {
        // Each case has to begin with no click remembered. The second case ends on row 5 and the
        // third begins on row 5 with the clock unmoved, which would otherwise count as a pair.
        chat().channel_picker = {};
        chat().channel_picker.open = true;
        chat().click_picker_row(5);
        clock.advance(c.gap);
        chat().click_picker_row(c.second_row);
        EXPECT_EQ(chat().channel_picker.open, !c.joined) << c.gap.count();
        EXPECT_EQ(sent(), c.joined ? std::vector<std::string>{"open 5"} : std::vector<std::string>{})
            << c.gap.count();
        // Without a join the last row clicked stays selected: 5 after the late click, 6 after the
        // click elsewhere.
        if (!c.joined) {
            EXPECT_EQ(chat().channel_picker.selection, c.second_row);
        }
    }
}

TEST_F(Channels, CommittingThePicker) {
    struct Case {
        const char* name;
        std::string typed;
        std::optional<std::uint16_t> selected;
        // Whether the player's own channel exists before the commit; it decides if the own row
        // creates a channel or just switches to its tab.
        bool own_channel;
        std::vector<std::string> sent;
        // An empty value is a check too: the status line must then hold no message.
        std::optional<std::string> status;
        chat_model::tabs::ChatTab active;
    };
    // The typed name is settled first: "  Bea  " loses its blanks and is sent although row 5 is
    // selected, and "aLDRIC" is refused as Aldric himself. The selected row counts just when
    // nothing was typed.
    const Case cases[] = {
        {"a typed name wins over the selection", "  Bea  ", 5, false, {"private Bea"}, {}, {0, 0}},
        {"oneself in another case", "aLDRIC", std::nullopt, false, {},
         "You cannot create a private chat channel with yourself.", {0, 0}},
        {"a pasted line break never reaches the server", "Be\na", std::nullopt, false, {"private Bea"}, {}, {0, 0}},
        {"nothing typed or selected only closes", "", std::nullopt, false, {}, {}, {0, 0}},
        {"a selected channel", "", 5, false, {"open 5"}, {}, {0, 0}},
        {"the loot row sends nothing", "", kLootRow, false, {}, {}, {2, 0}},
        {"the own row creates the channel", "", kOwnChannelRow, false, {"create_private_channel"}, {}, {0, 0}},
        {"the own row activates an existing channel", "", kOwnChannelRow, true, {}, {}, {6, 40}},
    };
    for (const auto& c : cases) {
        // The cases share one application, so what an earlier one left must go: the refused own
        // name leaves a status message, and the loot row leaves its tab shown and active.
        chat().panel.set_active({0, 0});
        chat().panel.loot_shown = false;
        app->screen_messages.clear_all();
        // Id 40 is what the expected active tab {6, 40} refers to. Only the last case comes here,
        // and neither the id nor the tab is undone, so a case added after it would start with tab
        // 40 still present.
        if (c.own_channel) {
            chat().panel.own_channel_name = "Aldric's channel";
            chat().panel.own_channel_id = 40;
            chat().panel.open_channel_tab(40, "Aldric's channel");
        } else {
            chat().panel.own_channel_name.reset();
        }
        chat().channel_picker.open = true;
        chat().channel_picker.name = c.typed;
        chat().channel_picker.selection = c.selected;
        app->commit_channel_picker();
        EXPECT_FALSE(chat().channel_picker.open) << c.name;
        EXPECT_TRUE(chat().channel_picker.name.empty()) << c.name;
        auto got = sent();
        // The table holds a fixed text for creating a channel, so the real command name is swapped
        // for it before comparing.
        for (auto& s : got) {
            if (s == net::command_name(cmd::CreatePrivateChannel{})) s = "create_private_channel";
        }
        EXPECT_EQ(got, c.sent) << c.name;
        const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        EXPECT_EQ(status ? std::optional{status->text} : std::nullopt, c.status) << c.name;
        EXPECT_EQ(chat().panel.active, c.active) << c.name;
        // Loot is shown only if its row was selected and no name was typed, as a typed name would
        // win.
        EXPECT_EQ(chat().panel.loot_shown, c.selected == kLootRow && c.typed.empty()) << c.name;
    }
}

TEST_F(Channels, InvitingAndExcludingFromTheOwnerStrip) {
    chat().panel.own_channel_name = "Aldric's channel";
    chat().panel.invite_text = "  bob ";
    chat().panel.invite_focused = true;
    chat_msg(ConsoleMsg::InviteToOwnChannel{});
    EXPECT_EQ(sent(), std::vector<std::string>{"invite bob"});
    EXPECT_TRUE(chat().panel.invite_text.empty());
    EXPECT_FALSE(chat().panel.invite_focused);
    // The invited player is listed at once but unconfirmed, since no answer from the server has
    // come in this test.
    ASSERT_EQ(chat().panel.members.size(), 1u);
    EXPECT_FALSE(chat().panel.members[0].confirmed);

    // A member's name goes into the field, and Exclude takes it out of the list.
    chat_msg(ConsoleMsg::EditInviteName{"bob"});
    chat_msg(ConsoleMsg::ExcludeFromOwnChannel{});
    EXPECT_EQ(sent(), std::vector<std::string>{"exclude bob"});
    EXPECT_TRUE(chat().panel.members.empty());

    // A blank field does nothing.
    chat().panel.invite_text = "   ";
    // The blanks are trimmed to an empty name, and that sends no command.
    chat_msg(ConsoleMsg::InviteToOwnChannel{});
    EXPECT_TRUE(sent().empty());
}

TEST_F(Channels, ConsoleWidgetMessages) {
    chat_msg(ConsoleMsg::CycleSayMode{});
    chat_msg(ConsoleMsg::CycleSayMode{});
    // A new console starts in mode 1, plain say, so two steps go 1, 2 and wrap round to 0.
    EXPECT_EQ(chat().state.say_mode, 0);

    chat().console.chat_on = true;
    chat().state.input.open = true;
    chat().state.input.text = "half a line";
    // Switching chat off also throws away the half-typed line, and the new setting is stored for
    // the character at once, as "0".
    chat_msg(ConsoleMsg::ToggleChatOn{});
    EXPECT_FALSE(chat().console.chat_on);
    EXPECT_FALSE(chat().state.input.open);
    EXPECT_TRUE(chat().state.input.text.empty());
    EXPECT_EQ(app->char_blob_load("chat_on"), "0");

    // Any message but the tab menu drops the mouse selections.
    chat().selection.rows = std::pair{0u, 0u};
    chat_msg(ConsoleMsg::TabMenu{{0, 0}});
    EXPECT_TRUE(chat().selection.rows);
    chat_msg(ConsoleMsg::ClearActiveTab{});
    EXPECT_FALSE(chat().selection.rows);
}

TEST_F(Channels, ProcessingAReportSendsItsNameAndOpensTheConversation) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->reports.edit().rule_violation_reports.push_back({"Cora", "he stole my sword"});
    app->game = state;
    chat_msg(ConsoleMsg::ProcessReport{});
    EXPECT_TRUE(sent().empty());  // nothing selected
    chat_msg(ConsoleMsg::SelectReport{"Cora"});
    chat_msg(ConsoleMsg::ProcessReport{});
    EXPECT_EQ(sent(), std::vector<std::string>{"process Cora"});
    EXPECT_EQ(chat().panel.active.kind, 5);
    chat_msg(ConsoleMsg::CloseReport{});
    EXPECT_EQ(sent(), std::vector<std::string>{"close Cora"});
    // Closing sends the command but keeps the choice, so the next report has to be selected before
    // it can be processed.
    EXPECT_EQ(chat().panel.selected_report, "Cora");
    // A reporter who left the list after being chosen is still taken: the command goes, and the conversation
    // opens without the report's first line.
    chat_msg(ConsoleMsg::SelectReport{"Gone"});
    chat_msg(ConsoleMsg::ProcessReport{});
    EXPECT_EQ(sent(), std::vector<std::string>{"process Gone"});
    EXPECT_EQ(chat().panel.active.kind, 5);
    const auto gone = std::ranges::find(chat().panel.rvr_chat_tabs, std::string("Gone"), &chat_model::tabs::RvrChatTab::name);
    ASSERT_NE(gone, chat().panel.rvr_chat_tabs.end());
    // Kind 5 alone would not tell the conversations apart: Cora's tab is still in the list after
    // her report was closed, so the id has to match.
    EXPECT_EQ(chat().panel.active.id, gone->id);
    EXPECT_TRUE(gone->history.entries.empty());
    // Cora's conversation began with her report.
    ASSERT_FALSE(chat().panel.rvr_chat_tabs.front().history.entries.empty());
    EXPECT_EQ(chat().panel.rvr_chat_tabs.front().history.entries.front().text, "Cora: he stole my sword");
}

TEST_F(Channels, SetPlayerIgnoredKeepsOneEntryAndSavesTheRecord) {
    struct Step {
        const char* name;
        bool on;
        std::vector<std::string> ignored;
    };
    // Names match whatever their case and the first spelling is kept: "bob" adds nothing beside
    // "Bob", and "BOB" removes it, leaving "Cy".
    const Step steps[] = {
        {"Bob", true, {"Bob"}},
        {"bob", true, {"Bob"}},
        {"Cy", true, {"Bob", "Cy"}},
        {"BOB", false, {"Cy"}},
    };
    for (const auto& s : steps) {
        // Cleared before each step so that adding must switch the list on by itself, even for a
        // name already there. For the removal it shows only that the list is not switched on.
        chat().panel.ignore.use_ignore = false;
        app->set_player_ignored(s.name, s.on);
        EXPECT_EQ(chat().panel.ignore.ignored, s.ignored) << s.name;
        EXPECT_EQ(chat().panel.ignore.use_ignore, s.on) << s.name;
        EXPECT_EQ(app->char_blob_load("ignore"), chat().panel.ignore.encode()) << s.name;
    }
}

TEST_F(Channels, TheIgnoreListWindowEditsACopyUntilSave) {
    chat().panel.ignore.ignored = {"bob"};
    chat_msg(ConsoleMsg::OpenIgnoreList{});
    ASSERT_TRUE(chat().ignore_window);
    // This reference is good only until Cancel discards the window; after that the code goes
    // through ignore_window again.
    auto& w = *chat().ignore_window;
    using W = chat_model::comm_window::IgnoreWindowMsg;

    // A name that is already listed in another case changes nothing and keeps the text, blanks included.
    w.ignore_text = " Bob ";
    // The number picks the list: 0 is the ignored names, 1 the white list.
    chat().apply_ignore_window_message({W::Add{0}});
    EXPECT_EQ(w.ignored, std::vector<std::string>{"bob"});
    EXPECT_EQ(w.ignore_text, " Bob ");
    w.white_text = "  ";
    EXPECT_FALSE(w.can_add(1));
    w.white_text = "Ann";
    chat().apply_ignore_window_message({W::Add{1}});
    // An accepted name empties its field, whereas the refused duplicate above stayed in place.
    EXPECT_TRUE(w.white_text.empty());
    chat().apply_ignore_window_message({W::SelectRow{0, 0}});
    // The selection belongs to list 0, so nothing can be removed from list 1 although it now holds
    // "Ann".
    EXPECT_FALSE(w.can_remove(1));
    chat().apply_ignore_window_message({W::Remove{0}});
    EXPECT_TRUE(w.ignored.empty());
    EXPECT_FALSE(w.selection);
    chat().apply_ignore_window_message({W::ToggleFlag{2}});

    // Cancel drops the copy; reopening shows the live lists.
    chat().apply_ignore_window_message({W::Cancel{}});
    // The copy had lost "bob" by now, so finding him here proves that the edits never touched the
    // live list.
    EXPECT_EQ(chat().panel.ignore.ignored, std::vector<std::string>{"bob"});
    chat_msg(ConsoleMsg::OpenIgnoreList{});
    EXPECT_EQ(chat().ignore_window->ignored, std::vector<std::string>{"bob"});

    chat().ignore_window->white_text = "Ann";
    chat().apply_ignore_window_message({W::Add{1}});
    // Flag 4 is allow_vips, as the check after saving shows.
    chat().apply_ignore_window_message({W::ToggleFlag{4}});
    chat().apply_ignore_window_message({W::Save{}});
    EXPECT_FALSE(chat().ignore_window);
    EXPECT_EQ(chat().panel.ignore.white, std::vector<std::string>{"Ann"});
    EXPECT_TRUE(chat().panel.ignore.allow_vips);
    // Saving does three things together: it closes the window, replaces the live lists and writes
    // the character's record, which must equal the encoding of the live lists.
    EXPECT_EQ(app->char_blob_load("ignore"), chat().panel.ignore.encode());
}

}  // namespace
}  // namespace vandel
