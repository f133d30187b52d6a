// The console root "hud/chat" through the real frame pass and input routing: where its widgets stand, that a
// steady console is never rebuilt, what its buttons and tabs do when clicked, the rows it binds (loot heads,
// the wheel), the pointer selection with Ctrl+C, and the channel picker and Ignore List windows it opens.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/chat_model/console/console_root.hpp"
#include "client/chat_model/console/panel.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/painted_audit.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"

namespace vandel {
namespace {

namespace ev = kemu::platform::input;
using kemu::platform::Key;
using kemu::platform::MouseButton;
using kemu::graphics::Rect;
namespace cmd = net::cmd;

const MouseButton kLeft{MouseButton::Kind::Left, 0};
const kemu::graphics::Color kWhite{1, 1, 1, 1};

class ConsoleRoot : public testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->on_entered_world(1, false, false);
        app->character = persist::CharacterKey{"Velka", "Aldric"};
        app->character_name = "Aldric";
        app->settings.show_timestamps = false;
        frame();
        ASSERT_TRUE(app->ui.tree);
        fake_net.commands();
    }
    void frame() { app->frame_ui(clock.now()); }
    Rect rect(std::string_view path) {
        const auto r = app->ui.tree->rect(path);
        EXPECT_TRUE(r) << path;
        return r.value_or(Rect{});
    }
    void move(float x, float y) { app->input(ev::MouseMoved{x, y}); }
    void button(bool down, kemu::platform::Modifiers m = {}) { app->input(ev::MouseButton{kLeft, down, m}); }
    // A left click in the middle of a laid-out widget, then the frame that follows it.
    void click(std::string_view path) {
        const Rect r = rect(path);
        move(r.x + r.w / 2, r.y + r.h / 2);
        button(true);
        button(false);
        frame();
    }
    void key(Key k, kemu::platform::Modifiers m = {}) {
        app->input(ev::Key{k, m, true});
        app->input(ev::Key{k, m, false});
    }
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(ev::Text{c});
    }
    std::optional<kemu::ui::tree::NodeId> root_node() { return app->ui.tree->find("hud/chat"); }
};

TEST_F(ConsoleRoot, ItsWidgetsStandWhereTheConsoleRectanglePutsThem) {
    const auto key = chat().root_key;
    ASSERT_TRUE(key);
    const Rect c = key->rect;
    ASSERT_GT(c.w, 0);
    struct Case {
        const char* path;
        Rect expected;
    };
    const Case cases[] = {
        {"hud/chat", c},
        {"hud/chat/toggle", {c.x + 6, c.y + 9, 12, 12}},
        {"hud/chat/say_mode", {c.x + 6, c.y + c.h - 26, 48, 20}},
        {"hud/chat/line", {c.x + 58, c.y + c.h - 26, c.w - 64, 20}},
        {"hud/chat/history", {c.x + 6, c.y + 38, c.w - 12, c.h - 68}},
        // The rows paint inside the rectangle the frame's rows fill.
        {"hud/chat/history/rows", chat().lines.clip},
        {"hud/chat/grip", {c.x + 2, c.y - 3, c.w - 4, 6}},
    };
    for (const auto& k : cases) {
        const auto r = app->ui.tree->logical_rect(k.path);
        ASSERT_TRUE(r) << k.path;
        EXPECT_EQ(*r, k.expected) << k.path;
    }
    // Local Chat and Server Log in the strip, the "+" tab after them, and one row widget per row that fits.
    for (const char* tab : {"hud/chat/tabs/local", "hud/chat/tabs/server_log", "hud/chat/plus"}) {
        EXPECT_TRUE(app->ui.tree->find(tab)) << tab;
    }
    EXPECT_EQ(rect("hud/chat/plus").x, c.x + key->plus_x);
    ASSERT_GT(key->line_count, 0u);
    EXPECT_TRUE(app->ui.tree->find(fmt::format("hud/chat/history/rows/{}", key->line_count - 1)));
    EXPECT_FALSE(app->ui.tree->find(fmt::format("hud/chat/history/rows/{}", key->line_count)));
}

TEST_F(ConsoleRoot, ASteadyConsoleIsNeverRebuiltAndALayoutChangeRebuildsIt) {
    const auto before = root_node();
    ASSERT_TRUE(before);
    // Lines arriving, typing and another highlight are bound: the same nodes stay.
    chat().panel.local.push(chat_model::history::ChatEntry::plain("hello", kWhite));
    key(Key::Enter);
    type(U"typing");
    frame();
    frame();
    EXPECT_EQ(root_node(), before);
    EXPECT_EQ(chat().lines.visible.at(0).first, "hello");

    chat().state.say_mode = 2;
    frame();
    EXPECT_NE(root_node(), before);
    const auto* say = dynamic_cast<const kemu::ui::widgets::button::ButtonWidget*>(
        app->ui.tree->node(*app->ui.tree->find("hud/chat/say_mode")).widget.get());
    ASSERT_TRUE(say);
    EXPECT_EQ(say->label(), "Yell");

    // Hiding the console closes its root.
    app->live_panels.chat = false;
    frame();
    EXPECT_FALSE(root_node());
    EXPECT_FALSE(chat().root_key);
}

TEST_F(ConsoleRoot, ClicksOnItsButtonsAndTabsReachTheConsole) {
    chat().panel.channel_tabs.push_back({"Trade", {}, 5, false});
    frame();

    click("hud/chat/say_mode");
    EXPECT_EQ(chat().state.say_mode, 2);
    click("hud/chat/toggle");
    EXPECT_TRUE(chat().console.chat_on);
    click("hud/chat/tabs/channel_5");
    EXPECT_EQ(chat().panel.active, (chat_model::tabs::ChatTab{6, 5}));
    // The active channel tab carries its close mark.
    click("hud/chat/tabs/channel_5/close");
    EXPECT_EQ(chat().panel.active.kind, 0);
    EXPECT_TRUE(chat().panel.channel_tabs.empty());
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<cmd::CloseChannel>(sent[0]));

    // The input line takes a click: the caret goes under the pointer.
    key(Key::Enter);
    type(U"abcdef");
    const Rect line = rect("hud/chat/line");
    move(line.x + 8, line.y + 10);
    button(true);
    button(false);
    EXPECT_LT(chat().state.input.caret.cursor(chat().state.input.text), 6u);
}

TEST_F(ConsoleRoot, ThePlusTabOpensThePickerWhichWaitsForTheListAndJoinsADoubleClickedRow) {
    click("hud/chat/plus");
    ASSERT_TRUE(chat().channel_picker.open);
    EXPECT_TRUE(app->ui.tree->is_open("channels"));
    EXPECT_TRUE(app->ui.tree->find("channels/loading").has_value() || !app->ui.tree->find("channels/list"));
    const auto* open = dynamic_cast<const kemu::ui::widgets::button::ButtonWidget*>(
        app->ui.tree->node(*app->ui.tree->find("channels/open")).widget.get());
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->is_disabled());
    fake_net.commands();

    // The server's list arrives: the window is built again with the rows.
    chat().panel.picker_requested = false;
    chat().panel.channel_list = {{3, "World Chat"}, {7, "Trade"}};
    frame();
    ASSERT_TRUE(app->ui.tree->find("channels/list/3"));
    click("channels/list/3");
    EXPECT_EQ(chat().channel_picker.selection, 3);
    clock.advance(std::chrono::milliseconds(300));
    click("channels/list/3");
    EXPECT_FALSE(chat().channel_picker.open);
    EXPECT_FALSE(app->ui.tree->is_open("channels"));
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto* join = std::get_if<cmd::OpenChannel>(&sent[0]);
    ASSERT_TRUE(join);
    EXPECT_EQ(join->channel, 3);

    // Typed into the name field and committed with Enter: a private conversation.
    click("hud/chat/plus");
    chat().panel.picker_requested = false;
    frame();
    click("channels/name");
    type(U"Bob");
    key(Key::Enter);
    EXPECT_FALSE(chat().channel_picker.open);
    bool private_sent = false;
    for (const auto& c : fake_net.commands()) {
        if (const auto* p = std::get_if<cmd::OpenPrivateChannel>(&c)) private_sent = p->name == "Bob";
    }
    EXPECT_TRUE(private_sent);
}

TEST_F(ConsoleRoot, ThePickersButtonsStayBelowItsNameFieldAtEveryZoom) {
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    chat().panel.channel_list = {{3, "World Chat"}, {7, "Trade"}};
    for (const std::uint8_t zoom : {0, 1, 2}) {
        app->settings.ui_scale = zoom;
        frame();
        chat().channel_picker.open = true;
        chat().panel.picker_requested = false;
        frame();
        const Rect window = rect("channels"), name = rect("channels/name"), label = rect("channels/private_label");
        for (const std::string_view button : {"channels/cancel", "channels/open"}) {
            const Rect b = rect(button);
            EXPECT_FALSE(overlap(b, name)) << button << " zoom " << int(zoom);
            EXPECT_FALSE(overlap(b, label)) << button << " zoom " << int(zoom);
            EXPECT_LE(b.y + b.h, window.y + window.h) << button << " zoom " << int(zoom);
        }
        chat().channel_picker.close();
        frame();
    }
}

TEST_F(ConsoleRoot, TheIgnoreListWindowIsEditedWithThePointerAndKeysAndSaved) {
    chat().panel.ignore = chat_model::ignore::IgnoreList::loaded("ignore=Troll\n", "Aldric");
    click("hud/chat/ignore");
    ASSERT_TRUE(chat().ignore_window);
    ASSERT_TRUE(app->ui.tree->is_open("ignore_list"));
    ASSERT_TRUE(app->ui.tree->find("ignore_list/ignore_column/ignored/0"));

    click("ignore_list/ignore_column/ignore_name");
    type(U"  Spammer ");
    key(Key::Enter);
    frame();
    EXPECT_EQ(chat().ignore_window->ignored, (std::vector<std::string>{"Troll", "Spammer"}));
    click("ignore_list/ignore_column/use_ignore");
    click("ignore_list/ignore_column/ignored/0");
    click("ignore_list/ignore_column/ignore_remove");
    EXPECT_EQ(chat().ignore_window->ignored, (std::vector<std::string>{"Spammer"}));
    // Nothing is live until Save.
    EXPECT_EQ(chat().panel.ignore.ignored, (std::vector<std::string>{"Troll"}));
    click("ignore_list/save");
    EXPECT_FALSE(chat().ignore_window);
    EXPECT_FALSE(app->ui.tree->is_open("ignore_list"));
    EXPECT_EQ(chat().panel.ignore.ignored, (std::vector<std::string>{"Spammer"}));
    EXPECT_TRUE(chat().panel.ignore.use_ignore);
    EXPECT_EQ(app->char_blob_load("ignore"), chat().panel.ignore.encode());

    // Escape drops a copy.
    click("hud/chat/ignore");
    key(Key::Escape);
    frame();
    EXPECT_FALSE(chat().ignore_window);
    EXPECT_FALSE(app->ui.tree->is_open("ignore_list"));
}

TEST_F(ConsoleRoot, DraggingOverTheRowsSelectsTextThatCtrlCCopies) {
    for (const char* t : {"alpha one", "beta two", "gamma three"})
        chat().panel.local.push(chat_model::history::ChatEntry::plain(t, kWhite));
    frame();
    const auto& rows = chat().lines.visible;
    ASSERT_GE(rows.size(), 3u);
    const Rect top = rows[2].second, bottom = rows[0].second;  // "alpha one", "gamma three"
    move(top.x + 1, top.y + 6);
    button(true);
    move(bottom.x + bottom.w - 2, bottom.y + 6);
    move(bottom.x + bottom.w - 1, bottom.y + 6);
    button(false);
    frame();
    ASSERT_TRUE(chat().selection.chars);
    EXPECT_FALSE(chat().chat_selection_rects().empty());
    kemu::platform::Modifiers ctrl;
    ctrl.ctrl = true;
    key(Key::C, ctrl);
    EXPECT_EQ(clipboard, "alpha one\nbeta two\ngamma three");

    // A click on one row selects it whole; a click outside the rows drops it.
    move(rows[1].second.x + 2, rows[1].second.y + 6);
    button(true);
    button(false);
    EXPECT_EQ(chat().selection.rows, (std::pair<std::size_t, std::size_t>{1, 1}));
    key(Key::C, ctrl);
    EXPECT_EQ(clipboard, "beta two");
}

TEST_F(ConsoleRoot, TheWheelOverTheRowsScrollsOneRowANotch) {
    for (int i = 0; i < 40; ++i)
        chat().panel.local.push(chat_model::history::ChatEntry::plain(fmt::format("line {}", i), kWhite));
    frame();
    const Rect r = chat().lines.clip;
    const std::size_t max = chat().lines.max_scroll;
    ASSERT_GT(max, 2u);
    move(r.x + 10, r.y + 10);
    struct Case {
        float notches;
        std::size_t offset;
    };
    // One notch one row; a tiny turn still one row; never past the ends.
    for (const Case& c : {Case{1, 1}, {0.1f, 2}, {-0.1f, 1}, {-5, 0}, {1000, max}}) {
        app->input(ev::MouseWheel{0, c.notches, {}});
        frame();
        EXPECT_EQ(chat().lines.scroll, c.offset) << c.notches;
    }
    EXPECT_EQ(chat().lines.visible.back().first, "line 0");
    // Outside the rows the wheel leaves the console alone.
    move(r.x + 10, r.y - 60);
    app->input(ev::MouseWheel{0, -1, {}});
    frame();
    EXPECT_EQ(chat().lines.scroll, max);
}

TEST_F(ConsoleRoot, TheOwnerStripFillsTheInviteFieldFromAMemberAndExcludesThem) {
    chat().panel.own_channel_name = "Aldric's channel";
    chat().panel.own_channel_id = 9;
    chat().panel.channel_tabs.push_back({"Aldric's channel", {}, 9, false});
    chat().panel.members.push_back({"Cora", {}, true});
    chat().panel.members.push_back({"bob", {}, false});
    chat().panel.set_active({6, 9});
    frame();
    ASSERT_TRUE(chat().root_key && chat().root_key->strip);
    // The rows move down under the strip.
    EXPECT_EQ(rect("hud/chat/history").y, rect("hud/chat").y + 38 + 36);

    click("hud/chat/members/1");
    EXPECT_EQ(chat().panel.invite_text, "bob");  // the name, not "bob (invited)"
    EXPECT_TRUE(chat().panel.invite_focused);
    click("hud/chat/exclude");
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto* exclude = std::get_if<cmd::ExcludeFromChannel>(&sent[0]);
    ASSERT_TRUE(exclude);
    EXPECT_EQ(exclude->name, "bob");
    ASSERT_EQ(chat().panel.members.size(), 1u);

    // Typed into the invite field and sent with the Invite button.
    click("hud/chat/invite_field");
    EXPECT_TRUE(chat().panel.invite_focused);
    type(U" Dara ");
    click("hud/chat/invite");
    const auto invited = fake_net.commands();
    ASSERT_EQ(invited.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<cmd::InviteToChannel>(invited[0]));
    EXPECT_EQ(std::get<cmd::InviteToChannel>(invited[0]).name, "Dara");
    EXPECT_TRUE(chat().panel.invite_text.empty());
    // Enter in the field invites as well.
    click("hud/chat/invite_field");
    type(U"Eve");
    key(Key::Enter);
    const auto entered = fake_net.commands();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(std::get<cmd::InviteToChannel>(entered.at(0)).name, "Eve");
}

TEST_F(ConsoleRoot, TheReportPaneSelectsAndProcessesAReportWithThePointer) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->reports.edit().rule_violation_reports.push_back({"cora", "he stole my sword"});
    state->reports.edit().rule_violation_reports.push_back({"Dun", "spam"});
    app->game = state;
    chat().panel.gm_channel = 3;
    chat().panel.active = {4, 3};
    frame();
    EXPECT_FALSE(app->ui.tree->find("hud/chat/history"));
    EXPECT_FALSE(app->ui.tree->find("hud/chat/rvr_process"));  // nothing selected yet
    // Reports the list did not bring are noted above it; the rows start 12 px lower.
    state->pending_reports = 3;
    frame();
    ASSERT_TRUE(chat().root_key->rvr);
    EXPECT_EQ(chat().root_key->rvr->note,
              "Showing 2 report(s); 3 more reports were pending when this list was sent.");
    EXPECT_EQ(rect("hud/chat/rvr").y, rect("hud/chat").y + 42);
    click("hud/chat/rvr/cora");
    EXPECT_EQ(chat().panel.selected_report, "cora");
    frame();  // the selection is part of the key: the detail and the buttons come
    click("hud/chat/rvr_process");
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<cmd::ProcessRuleViolation>(sent[0]));
    EXPECT_EQ(std::get<cmd::ProcessRuleViolation>(sent[0]).reporter, "cora");
    EXPECT_EQ(chat().panel.active.kind, 5);
}

// The rows and the detail beside them are read, not drawn over each other: with no report chosen ("Select a
// report.") and with one whose text wraps over several lines, no text of the pane stands over another or over
// a button, at each width a console takes.
TEST_F(ConsoleRoot, TheReportRowsAndTheDetailDoNotCoverEachOther) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->reports.edit().rule_violation_reports = {
        {"cora", "he stole my sword at the stairs and ran into the cave before anyone could stop him"},
        {"Dun", "spam in the world channel every minute since noon"}};
    app->game = state;
    chat().panel.gm_channel = 3;
    chat().panel.active = {4, 3};
    struct Case {
        const char* what;
        std::optional<std::string> selected;
        std::uint32_t width;
    };
    const Case cases[] = {
        {"nothing chosen", std::nullopt, 1280},
        {"a long report chosen", "cora", 1280},
        {"a long report chosen on the smallest screen", "cora", 984},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->window = std::make_shared<testing::FixedSizeWindow>(nullptr, c.width, 648);
        chat().panel.selected_report = c.selected;
        frame();
        ASSERT_TRUE(chat().root_key && chat().root_key->rvr);
        const Rect list = rect("hud/chat/rvr");
        if (c.selected) {
            EXPECT_LT(list.x + list.w, rect("hud/chat/rvr_process").x) << "the rows end left of the detail";
        }
        for (const auto& fault : testing::painted_faults(*app->ui.tree, "hud/chat")) {
            EXPECT_FALSE(fault.starts_with("texts ") || fault.starts_with("covers ")) << fault;
        }
    }
}

// A report that arrives ahead of the others moves their rows down: each row keeps the time the player first saw
// its reporter, the new reporter's row is new to the player, and the row that slid under the still pointer is
// hovered afresh (its hover is not the one of the reporter who stood there).
TEST_F(ConsoleRoot, TheReportRowsStayWithTheirReportersWhenTheListMoves) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->reports.edit().rule_violation_reports = {{"cora", "he stole my sword"}, {"Dun", "spam"}};
    app->game = state;
    chat().panel.gm_channel = 3;
    chat().panel.active = {4, 3};
    frame();
    const Rect dun = rect("hud/chat/rvr/Dun");
    move(dun.x + dun.w / 2, dun.y + dun.h / 2);
    frame();
    const auto shown = [&](std::string_view path) { return app->ui.tree->node(*app->ui.tree->find(path)).shown; };
    const auto cora_seen = shown("hud/chat/rvr/cora");
    ASSERT_TRUE(cora_seen);

    clock.advance(std::chrono::seconds(2));
    frame();
    auto moved = std::make_shared<kemu::game::GameState>(*state);
    moved->reports.edit().rule_violation_reports.insert(moved->reports.edit().rule_violation_reports.begin(),
                                                        {"Abe", "a bot"});
    app->game = moved;
    frame();
    const auto& tree = *app->ui.tree;
    ASSERT_TRUE(tree.input_state.hovered);
    EXPECT_EQ(tree.node(*tree.input_state.hovered).path.text(), "hud/chat/rvr/cora");
    ASSERT_TRUE(tree.input_state.hover_since);
    EXPECT_EQ(*tree.input_state.hover_since, clock.now());
    EXPECT_EQ(shown("hud/chat/rvr/cora"), cora_seen);
    EXPECT_GT(shown("hud/chat/rvr/Abe"), cora_seen);
    // The rows stand in the list's new order.
    EXPECT_LT(rect("hud/chat/rvr/Abe").y, rect("hud/chat/rvr/cora").y);
    EXPECT_LT(rect("hud/chat/rvr/cora").y, rect("hud/chat/rvr/Dun").y);
}

// Offline, Process and Remove change nothing: no conversation opens, and the player is told nothing was sent.
TEST_F(ConsoleRoot, OfflineTheReportButtonsSayNothingWasSent) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->reports.edit().rule_violation_reports = {{"cora", "he stole my sword"}};
    app->game = state;
    chat().panel.gm_channel = 3;
    chat().panel.active = {4, 3};
    frame();
    click("hud/chat/rvr/cora");
    frame();
    app->net.reset();
    for (const char* button : {"hud/chat/rvr_process", "hud/chat/rvr_remove"}) {
        SCOPED_TRACE(button);
        app->screen_messages.clear(chat_model::ScreenZone::StatusLine);
        click(button);
        EXPECT_EQ(chat().panel.active.kind, 4);
        EXPECT_TRUE(chat().panel.rvr_chat_tabs.empty());
        const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text, "You are not connected, so nothing was sent.");
    }
    EXPECT_EQ(chat().panel.selected_report, "cora");
}

TEST_F(ConsoleRoot, ATabsMenuSavesItsMessagesAndARowsMenuCopiesItsText) {
    chat().panel.local.push(chat_model::history::ChatEntry::plain("first line", kWhite));
    chat().panel.local.push(chat_model::history::ChatEntry::talk(kWhite, "Bob: hello there", "Bob", 1));
    frame();
    const auto right_click = [&](float x, float y) {
        const MouseButton right{MouseButton::Kind::Right, 0};
        move(x, y);
        app->input(ev::MouseButton{right, true, {}});
        app->input(ev::MouseButton{right, false, {}});
        frame();
    };
    const Rect tab = rect("hud/chat/tabs/local");
    right_click(tab.x + tab.w / 2, tab.y + tab.h / 2);
    ASSERT_TRUE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    ASSERT_EQ(app->feature<app::context_menu::ContextMenuFeature>().menu->rows.size(),
              2u);  // Clear messages, Save messages
    click("context_menu/1");
    const auto saved = persist::config_dir() / "Velka - Aldric - Local Chat.txt";
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string text = testing::read_file(saved);
    EXPECT_TRUE(text.starts_with("\nChannel saved at ")) << text;
    EXPECT_TRUE(text.ends_with("\nfirst line\nBob: hello there")) << text;

    // A row's menu offers the speaker's actions; Copy message copies the whole entry.
    const Rect row = chat().lines.visible.at(0).second;
    right_click(row.x + 4, row.y + 6);
    ASSERT_TRUE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    const auto& rows = app->feature<app::context_menu::ContextMenuFeature>().menu->rows;
    const auto copy = std::ranges::find_if(rows, [](const auto& r) {
        return r.action.index == static_cast<std::uint8_t>(app::context_menu::ConsoleSub::CopyMessage);
    });
    ASSERT_NE(copy, rows.end());
    EXPECT_EQ(rows.front().label, "Message to Bob");
    click(fmt::format("context_menu/{}", copy - rows.begin()));
    EXPECT_EQ(clipboard, "Bob: hello there");
}

TEST(ConsoleRows, LootHeadsAreHighlightedPerRowAndTalkLinesNever) {
    using chat_model::history::ChatEntry;
    struct Case {
        const char* name;
        ChatEntry entry;
        bool stamps;
        std::vector<std::string> rows;
        std::vector<chat_model::console::RowSpan> spans;
    };
    ChatEntry loot = ChatEntry::plain("Loot of a rat: 3 gold coins", kWhite);
    loot.hour = 9, loot.minute = 5;
    const ChatEntry talk = ChatEntry::talk(kWhite, "Loot of a rat: mine", "Bob", 1);
    const Case cases[] = {
        {"one row", loot, false, {"Loot of a rat: 3 gold coins"}, {std::pair{0u, 14u}}},
        {"after the time stamp", loot, true, {"09:05 Loot of a rat: 3 gold coins"}, {std::pair{6u, 20u}}},
        {"the head wraps over two rows", loot, false, {"Loot of a", "rat: 3 gold coins"}, {std::pair{0u, 9u}, std::pair{0u, 4u}}},
        {"a talk line", talk, false, {"Loot of a rat: mine"}, {std::nullopt}},
        {"no colon", ChatEntry::plain("Loot of nothing", kWhite), false, {"Loot of nothing"}, {std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(chat_model::console::entry_name_spans(c.entry, c.stamps, c.rows), c.spans) << c.name;

    // The painted parts of a row: before, inside and after the span, empty parts left out.
    using chat_model::console::RowPart;
    EXPECT_EQ(chat_model::console::row_parts({std::pair{0u, 4u}, "rat: 3 gold", 0}),
              (std::vector<RowPart>{{0, 4, true}, {4, 11, false}}));
    EXPECT_EQ(chat_model::console::row_parts({std::nullopt, "plain", 0}), (std::vector<RowPart>{{0, 5, false}}));
    EXPECT_EQ(chat_model::console::row_parts({std::pair{2u, 99u}, "abcd", 0}), (std::vector<RowPart>{{0, 2, false}, {2, 4, true}}));
}

}  // namespace
}  // namespace vandel
