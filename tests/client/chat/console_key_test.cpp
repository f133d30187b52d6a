// The console's tab strip and owner strip layout, and the memo key that keeps a steady console from being
// rebuilt.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/chat_model/console/console_key.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using chat_model::console::chat_tab_strip;
using chat_model::console::plus_tab_x;
using chat_model::console::ShownTab;

// Tabs are laid left to right from x = 24 with a gap of 2. When the active tab would end past the
// right limit, tabs are dropped from the front until it fits. With four tabs of 40 and a limit of
// 150, starting at tab 0 would put the end of tab 3 at 190; starting at tab 1 puts it at 148.
TEST(ChatTabStrip, StartsAtTheEarliestTabThatLetsTheActiveOneFit) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        std::optional<std::size_t> active;
        float right;
        std::vector<ShownTab> shown;
        float plus_x;
    };
    // The plus tab stands one gap after the last shown tab, so 108 + 40 + 2 gives 150. A clipped
    // tab takes what is left of the space: 150 - 24 = 126. With a limit of 10 the difference is
    // negative and the width becomes 0, which still leaves the plus tab at 26.
    const Case cases[] = {
        {"all fit", {40, 40, 40}, 0, 200, {{0, 24, 40}, {1, 66, 40}, {2, 108, 40}}, 150},
        {"the first tab that does not fit ends the strip", {40, 40, 40}, 0, 120, {{0, 24, 40}, {1, 66, 40}}, 108},
        {"active far right drops tabs from the front", {40, 40, 40, 40}, 3, 150,
         {{1, 24, 40}, {2, 66, 40}, {3, 108, 40}}, 150},
        {"only what fits before the active one stays", {40, 40, 40, 40}, 3, 110, {{2, 24, 40}, {3, 66, 40}}, 108},
        {"tabs after the active one follow while they fit", {40, 40, 40, 40}, 1, 150,
         {{0, 24, 40}, {1, 66, 40}, {2, 108, 40}}, 150},
        {"an active tab wider than the space is clipped", {40, 200}, 1, 150, {{1, 24, 126}}, 152},
        {"clipped widths are never negative", {40, 40}, 0, 10, {{0, 24, 0}}, 26},
        {"none fits: the plus tab sits at 24", {40, 40}, std::nullopt, 50, {}, 24},
        {"an active index outside the list starts at the first tab", {40, 40}, 7, 200, {{0, 24, 40}, {1, 66, 40}}, 108},
    };
    for (const auto& c : cases) {
        const auto shown = chat_tab_strip(c.widths, c.active, 24, c.right, 2);
        EXPECT_EQ(shown, c.shown) << c.name;
        // The position comes from the shown tabs, not from all widths, so dropped tabs take no
        // room. The 24 is the answer for an empty strip.
        EXPECT_EQ(plus_tab_x(shown, 24), c.plus_x) << c.name;
    }
}

// Names start at x = 58, each followed by its comma except the last. "bob" therefore starts at 58
// + 18 + 12 = 88.
TEST(OwnerStrip, MembersThatDoNotFitLeaveTheirCountWhereTheFirstHiddenOneWouldStart) {
    // Six units per character make every expected position computable by hand, without a font.
    const auto measure = [](std::string_view t) { return 6.0f * static_cast<float>(t.size()); };
    const std::vector<chat_model::console::StripMember> members{{"Ann", true}, {"bob", false}, {"Cyd", true}};
    // "Ann" 18 + ", " 12; "bob (invited)" 78 + 12; "Cyd" 18: all end at 196 in a console of 202.
    const auto all = chat_model::console::owner_strip_view(members, 202, measure, chat_model::console::member_text);
    ASSERT_EQ(all.members.size(), 3u);
    EXPECT_FALSE(all.overflow);
    EXPECT_EQ(all.members[1].x, 88.0f);
    EXPECT_TRUE(all.members[1].invited);
    EXPECT_EQ(all.members[1].name, "bob");  // a click fills the name, never the label
    EXPECT_FALSE(all.members[2].comma);
    // Without overflow, more_x is the end of the last name.
    EXPECT_EQ(all.more_x, 196.0f);
    EXPECT_EQ(all.invite_width, 14.0f);

    // At 180 "Cyd" would end at 196, and "bob" is hidden with it although his label ends at 166.
    // Both count as hidden, and more_x is the 88 where "bob" would have started.
    const auto cut = chat_model::console::owner_strip_view(members, 180, measure, chat_model::console::member_text);
    EXPECT_TRUE(cut.overflow);
    EXPECT_EQ(cut.members.size(), 1u);
    EXPECT_EQ(cut.more_count, 2u);
    EXPECT_EQ(cut.more_x, 88.0f);
    EXPECT_EQ(chat_model::console::owner_strip_view({}, 180, measure, chat_model::console::member_text).members.size(), 0u);
    // A "Members" label wider than its 52 px (a larger text size) moves the names, and "(none yet)", past it.
    EXPECT_EQ(chat_model::console::owner_strip_view(members, 400, measure, chat_model::console::member_text, 70).members[0].x,
              80.0f);
    EXPECT_EQ(chat_model::console::owner_strip_view({}, 400, measure, chat_model::console::member_text, 70).more_x, 80.0f);
    // A label narrower than 52 px does not pull the start to the left: it stays at 58.
    EXPECT_EQ(chat_model::console::owner_strip_view({}, 400, measure, chat_model::console::member_text, 40).more_x, 58.0f);
}

class ConsoleKey : public testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    // key() dereferences the UI tree, so a frame has to run first. A failed assertion here keeps
    // the test body from running.
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->set_screen(Screen::InGame);
        app->frame_ui(clock.now());
        ASSERT_TRUE(app->ui.tree);
    }
    // The screen size is fixed, so two keys differ only through the app's state. A hidden console
    // gives no key.
    std::optional<chat_model::console::ChatKey> key() { return app->chat_key(app->ui.tree->metrics, 1024, 768); }
};

TEST_F(ConsoleKey, ASteadyConsoleKeepsItsKeyAndLayoutChangesChangeIt) {
    chat().panel.channel_tabs.push_back({"Trade", {}, 5, false});
    const auto first = key();
    // Two empty optionals compare equal, so without this check the comparison below could pass
    // with no key at all.
    ASSERT_TRUE(first);
    // Lines arriving, typing and scrolling are bound, not keyed.
    chat().panel.local.push(chat_model::history::ChatEntry::plain("hello", {1, 1, 1, 1}));
    chat().state.input.text = "typing";
    EXPECT_EQ(key(), first);

    struct Change {
        const char* name;
        std::function<void(ClientApp&)> apply;
    };
    // The changes pile up on one app, which is why the loop takes a new key before each of them.
    const Change changes[] = {
        {"another active tab", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().panel.set_active({6, 5}); }},
        {"an unread mark", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().panel.server_log_unread = true; }},
        {"the say mode", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().state.say_mode = 2; }},
        {"the stay-on box",
         [](ClientApp& a) {
             auto& console = a.feature<app::chat::ChatFeature>().console;
             console.chat_on = !console.chat_on;
         }},
        {"the console's height", [](ClientApp& a) { a.chat_height += 24; }},
    };
    for (const auto& c : changes) {
        const auto before = key();
        c.apply(*app);
        EXPECT_NE(key(), before) << c.name;
    }
    app->live_panels.chat = false;
    EXPECT_FALSE(key());
}

TEST_F(ConsoleKey, OnlyTheActiveTabOfKindTwoOrMoreIsClosableAndTheRuleViolationsTabShowsNoRows) {
    chat().panel.channel_tabs.push_back({"Trade", {}, 5, false});
    auto k = key();
    ASSERT_TRUE(k);
    // Local chat is active at first, so even the Trade tab has no close mark.
    for (const auto& t : k->tabs) EXPECT_FALSE(t.closable) << t.label;
    chat().panel.set_active({6, 5});
    k = key();
    for (const auto& t : k->tabs) EXPECT_EQ(t.closable, t.label == "Trade") << t.label;
    EXPECT_GT(k->line_count, 0u);
    EXPECT_FALSE(k->rvr);

    chat().panel.gm_channel = 3;
    // The report pane replaces the message rows: the line count drops to 0 and rvr is filled,
    // marked empty because the test supplies no reports.
    chat().panel.active = {4, 3};
    k = key();
    EXPECT_EQ(k->line_count, 0u);
    ASSERT_TRUE(k->rvr);
    EXPECT_TRUE(k->rvr->empty);
}

}  // namespace
}  // namespace vandel

namespace vandel {
namespace {

// Ctrl+C through the input routing: every shown row without a selection, else the clicked row, which stays
// on its text when new lines push it up.
TEST_F(ConsoleKey, CtrlCCopiesTheSelectedRowsWhileTheyMove) {
    namespace in = kemu::platform::input;
    const auto ctrl_c = [&] {
        kemu::platform::Modifiers ctrl;
        ctrl.ctrl = true;
        app->input(in::Key{kemu::platform::Key::C, ctrl, true});
        app->input(in::Key{kemu::platform::Key::C, ctrl, false});
    };
    app->settings.show_timestamps = false;
    for (const char* t : {"first", "second"}) chat().panel.local.push(chat_model::history::ChatEntry::plain(t, {1, 1, 1, 1}));
    // The shown rows are laid out by the frame, so new lines need one before they can be copied or
    // clicked.
    app->frame_ui(clock.now());
    ctrl_c();
    EXPECT_EQ(clipboard, "first\nsecond");

    // Rows are indexed from the newest, so "first" is at 1 now and at 2 once "third" arrives.
    const auto rect = chat().lines.visible.at(1).second;  // "first"
    chat().chat_rows_click(rect.x + 2, rect.y + 2, false);
    chat().panel.local.push(chat_model::history::ChatEntry::plain("third", {1, 1, 1, 1}));
    app->frame_ui(clock.now());
    ASSERT_EQ(chat().lines.visible.at(2).first, "first");
    ctrl_c();
    EXPECT_EQ(clipboard, "first");
    // The highlight is placed from the row's present position, so it moves up with the text.
    EXPECT_EQ(chat().chat_selection_rects().at(0).y, chat().lines.visible.at(2).second.y);
}

}  // namespace
}  // namespace vandel
