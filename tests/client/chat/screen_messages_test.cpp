/*
 * Pins down how long an on-screen message lasts and which zone slots hold one. The fixture tests
 * go through the app's walk refusal and read the StatusLine slot back, with the fixture's clock as
 * the time. The plain tests fill a message set by hand and pass chosen times to the expiry, so
 * nothing here waits for real time to pass.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "client/chat_model/screen_expiry.hpp"
#include "client/chat_model/screen_messages.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using chat_model::ScreenZone;

class ScreenMessagesApp : public testing::AppFixture {};

TEST_F(ScreenMessagesApp, WalkRefusalStaysFiftyMillisecondsACharacterAndAtLeastThreeSeconds) {
    // Sixty characters at 50 ms are exactly the 3000 ms floor and 61 give 3050. Seventy and the
    // "é" make 71, so 3550; a count of bytes would give 72 and 3600.
    struct Case {
        std::string text;
        std::uint32_t duration_ms;
    };
    // "é" is two bytes but one character: the length is counted in characters.
    const Case cases[] = {{"There is no way.", 3000}, {std::string(60, 'x'), 3000}, {std::string(61, 'x'), 3050},
                          {std::string(70, 'x') + "\xC3\xA9", 3550}};
    make_app(false);
    // One app shows the texts in turn, so each must replace the one before it in the same slot.
    for (const auto& c : cases) {
        app->show_walk_failure(c.text);
        const auto& shown = app->screen_messages.at(ScreenZone::StatusLine);
        ASSERT_TRUE(shown) << c.text;
        EXPECT_EQ(shown->text, c.text);
        EXPECT_EQ(shown->duration_ms, c.duration_ms) << c.text;
        EXPECT_EQ(shown->colour, kemu::graphics::Color::from_srgb8(255, 255, 255, 1.0f));
    }
}

TEST_F(ScreenMessagesApp, MessageShowsUntilItsDurationRunsOut) {
    make_app(false);
    app->show_walk_failure("There is no way.");
    // The checks below are exact to the millisecond, so the clock must not move between the
    // refusal and this reading. The text has 16 characters, 800 ms by length, so the 3000 ms floor
    // applies.
    const auto shown_at = clock.now();
    const auto& shown = *app->screen_messages.at(ScreenZone::StatusLine);
    EXPECT_TRUE(shown.showing(shown_at));
    EXPECT_TRUE(shown.showing(shown_at + 2999ms));
    // The end is exclusive: at exactly 3000 ms the message is gone.
    EXPECT_FALSE(shown.showing(shown_at + 3000ms));
}

TEST(ScreenMessages, ExpiryEmptiesOnlyTheSlotsWhoseTimeIsUp) {
    const auto start = kemu::base::SteadyTime{} + 10s;
    const auto message = [&](std::uint32_t ms, std::chrono::milliseconds shown_after) {
        chat_model::ScreenMessage m;
        m.text = std::to_string(ms);
        m.shown = start + shown_after;
        m.duration_ms = ms;
        return m;
    };
    chat_model::ScreenMessages messages;
    messages.show(ScreenZone::Zone0, message(1000, 0ms));
    messages.show(ScreenZone::StatusLine, message(3000, 0ms));
    messages.show(ScreenZone::Zone6, message(500, 600ms));  // its time counts from its own start
    chat_model::expire_screen_messages(messages, start + 999ms);
    EXPECT_TRUE(messages.at(ScreenZone::Zone0));
    // Zone6 started at 600 ms and lasts 500, so it ends at 1100 and outlives this sweep; counted
    // from the common start it would have ended at 500.
    chat_model::expire_screen_messages(messages, start + 1000ms);
    EXPECT_FALSE(messages.at(ScreenZone::Zone0));
    EXPECT_TRUE(messages.at(ScreenZone::StatusLine));
    EXPECT_TRUE(messages.at(ScreenZone::Zone6));
    chat_model::expire_screen_messages(messages, start + 3000ms);
    EXPECT_FALSE(messages.at(ScreenZone::StatusLine));
    EXPECT_FALSE(messages.at(ScreenZone::Zone6));
}

TEST(ScreenMessages, ConsoleOnlyZoneHasNoPlaceOnScreen) {
    const auto text_only = [](std::string text) {
        chat_model::ScreenMessage message;
        message.text = std::move(text);
        return message;
    };
    chat_model::ScreenMessages messages;
    // Showing a message in this zone is accepted, but its slot stays empty.
    messages.show(ScreenZone::ConsoleOnly, text_only("console"));
    messages.show(ScreenZone::Zone1, text_only("You are dead."));
    EXPECT_FALSE(messages.at(ScreenZone::ConsoleOnly));
    EXPECT_EQ(messages.at(ScreenZone::Zone1)->text, "You are dead.");
    messages.clear_all();
    EXPECT_FALSE(messages.at(ScreenZone::Zone1));
}

}  // namespace
}  // namespace vandel
