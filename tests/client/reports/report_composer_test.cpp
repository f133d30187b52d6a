// The report composers: how the text area follows the end of the text, the wheel, the typing limits and
// keys, and sending through the application: blank reports, the offline rule (the composer and its text
// stay, no report tab), the length the command can carry, and the second rule-violation report refused.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/reports/reports.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace rp = app::reports;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using ReportMsg = app::reports::ReportMsg;

TEST(ReportComposer, TheViewFollowsTheEndUnlessScrolledUpOverAnUnchangedText) {
    struct Step {
        std::uint64_t rows, chars;
        std::optional<float> wheel;  // turned before this synchronisation
        std::uint64_t first_row;
        bool pinned;
        std::uint64_t visible;
    };
    const Step steps[] = {
        {2, 10, std::nullopt, 0, false, 3},
        {11, 400, std::nullopt, 1, false, 10},
        {25, 900, std::nullopt, 15, false, 10},
        // Scrolled up three rows: an unchanged text keeps the view there.
        {25, 900, 3.0f, 12, true, 10},
        {25, 900, std::nullopt, 12, true, 10},
        // A typed character jumps back to the end.
        {25, 901, std::nullopt, 15, false, 10},
        // Scrolling down to the end unpins; a fraction of a notch still moves a row.
        {25, 901, 0.2f, 14, true, 10},
        {25, 901, -5.0f, 15, false, 10},
        // Deleting shrinks the text: the view follows the end again.
        {12, 300, 9.0f, 2, false, 10},
    };
    rp::Composer c;
    rp::open(c);
    for (const auto& s : steps) {
        if (s.wheel) rp::wheel(c, *s.wheel);
        rp::follow_text(c, s.rows, s.chars);
        EXPECT_EQ(c.first_row, s.first_row) << s.rows << "/" << s.chars;
        EXPECT_EQ(c.pinned, s.pinned) << s.rows << "/" << s.chars;
        EXPECT_EQ(rp::visible_rows(s.rows), s.visible);
    }
}

class ReportApp : public testing::AppFixture {
protected:
    app::reports::ReportsFeature& reports() const { return app->feature<app::reports::ReportsFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
    }
    void enter(bool with_net) {
        make_app(with_net);
        app->screen = Screen::InGame;
        app->in_world = true;
        app->character_name = "Aldric";
        (void)fake_net.commands();
    }
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    }
    void press(Key key, kemu::platform::Modifiers m = {}) { app->input(in::Key{key, m, true}); }
    void send(ReportMsg::Target target) {
        app->apply_ui_message(ui_bridge::UiMsg{ReportMsg{ReportMsg::Verb::Send, target}});
    }
    std::string status() {
        const auto& m = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return m ? m->text : std::string();
    }
    std::optional<float> root_height(std::string_view name) {
        std::optional<float> h;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            if (const auto r = tree.logical_rect(name)) h = r->h;
        });
        return h;
    }
};

TEST_F(ReportApp, CtrlZOpensTheBugReportWhichTypesUpToItsLimitAndGrowsWithItsText) {
    enter(true);
    press(Key::Z, {.ctrl = true});
    ASSERT_TRUE(reports().state.bug.open);
    app->sync_report_roots();
    EXPECT_EQ(root_height("bug_report"), 16.0f * 3 + 78);
    type(U"Line one");
    press(Key::Enter);
    type(U"two");
    EXPECT_EQ(reports().state.bug.text, "Line one\ntwo");
    press(Key::Backspace);
    EXPECT_EQ(reports().state.bug.text, "Line one\ntw");
    // Ctrl+Z again leaves the text as it is.
    press(Key::Z, {.ctrl = true});
    EXPECT_EQ(reports().state.bug.text, "Line one\ntw");
    // Five line breaks make 7 rows: the window grows to 7 text rows.
    for (int i = 0; i < 5; ++i) press(Key::Enter);
    app->sync_report_roots();
    EXPECT_EQ(root_height("bug_report"), 16.0f * 7 + 78);
    // The text stops at 500 characters, Enter included.
    reports().state.bug.text = std::string(499, 'x');
    type(U"yz");
    EXPECT_EQ(reports().state.bug.text.size(), 500u);
    press(Key::Enter);
    EXPECT_EQ(reports().state.bug.text.size(), 500u);
    press(Key::Escape);
    EXPECT_FALSE(reports().state.bug.open);
    EXPECT_TRUE(reports().state.bug.text.empty());
    app->sync_report_roots();
    EXPECT_FALSE(root_height("bug_report"));
}

TEST_F(ReportApp, ABugReportIsSentTrimmedABlankOneOnlyClosesAndOfflineNothingIsLost) {
    enter(true);
    const struct {
        const char* text;
        bool connected;
        std::optional<std::string> sent;
        bool stays_open;
        const char* notice;
    } cases[] = {
        {"  the door sticks \n", true, "the door sticks", false, ""},
        {" \n  ", true, std::nullopt, false, ""},
        {"the door sticks", false, std::nullopt, true, rp::not_connected_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        enter(c.connected);
        reports().open_bug();
        reports().state.bug.text = c.text;
        send(ReportMsg::Target::Bug);
        const auto sent = fake_net.commands();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(std::get<net::cmd::ReportBug>(sent[0]).text, *c.sent);
        }
        EXPECT_EQ(reports().state.bug.open, c.stays_open);
        EXPECT_EQ(reports().state.bug.text, c.stays_open ? c.text : "");
        EXPECT_EQ(status(), c.notice);
    }
    // Over what the command's length can carry: refused with a notice, the composer kept.
    enter(true);
    reports().open_bug();
    reports().state.bug.text = std::string(rp::max_report_bytes + 1, 'x');
    send(ReportMsg::Target::Bug);
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_TRUE(reports().state.bug.open);
    EXPECT_EQ(status(), rp::too_long_text);
}

TEST_F(ReportApp, ARuleViolationReportOpensTheOwnTabAndASecondOneIsRefused) {
    // Offline: the composer and its text stay, no report tab opens.
    enter(false);
    app->perform_context_action({.kind = app::context_menu::ContextKind::ReportRuleViolation});
    ASSERT_TRUE(reports().state.rule_violation.open);
    type(U"He cheats");
    press(Key::Enter);
    EXPECT_TRUE(reports().state.rule_violation.open);
    EXPECT_EQ(reports().state.rule_violation.text, "He cheats");
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().panel.rvr_report);
    EXPECT_EQ(status(), rp::not_connected_text);

    enter(true);
    reports().open_rule_violation();
    // 255 characters at most; a blank text cannot be sent (the button is disabled) and Send only closes.
    type(U"   ");
    send(ReportMsg::Target::RuleViolation);
    EXPECT_FALSE(reports().state.rule_violation.open);
    reports().open_rule_violation();
    type(std::u32string(300, U'r'));
    EXPECT_EQ(reports().state.rule_violation.text.size(), 255u);
    press(Key::Enter);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::ReportRuleViolation>(sent[0]).text, std::string(255, 'r'));
    EXPECT_FALSE(reports().state.rule_violation.open);
    ASSERT_TRUE(app->feature<app::chat::ChatFeature>().panel.rvr_report);
    EXPECT_EQ(status(), rp::rule_violation_sent_text);

    // While the own tab is open a new report is refused, pending or finished; the console shows that tab.
    const struct {
        bool finished;
        const char* text;
        std::uint32_t duration_ms;
    } refusals[] = {{false, rp::pending_report_text, 4250}, {true, rp::finished_report_text, 3000}};
    for (const auto& r : refusals) {
        app->feature<app::chat::ChatFeature>().panel.set_active({0, 0});
        app->feature<app::chat::ChatFeature>().panel.rvr_report->closed = r.finished;
        reports().open_rule_violation();
        EXPECT_FALSE(reports().state.rule_violation.open);
        EXPECT_EQ(status(), r.text);
        EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->duration_ms, r.duration_ms);
        EXPECT_EQ(app->feature<app::chat::ChatFeature>().panel.active, (chat_model::tabs::ChatTab{3, 0}));
    }
}

}  // namespace
}  // namespace vandel
