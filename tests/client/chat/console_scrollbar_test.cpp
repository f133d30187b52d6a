// The console's scrollbar through the client's input path, on a drawn HUD: the HUD pass records the bar it
// painted, a press in the last 9 px of its width holds the thumb and scrolls the rows to it, a drag moves them
// from the oldest line at the track's top to the newest at its bottom, and none of it selects rows; beside the
// grip, on another tab's bar or behind a modal window the press is the rows' as before.

#include <gtest/gtest.h>

#include <string>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "dock/dock_app_support.hpp"

namespace vandel {
namespace {

class ConsoleScrollbar : public testing::DockApp {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    // A drawn client whose Local Chat holds 100 one-row lines, many more than the console shows.
    void begin() {
        start();
        for (int i = 0; i < 100; ++i) chat().panel.local.push(chat_model::history::ChatEntry::plain("line " + std::to_string(i), {}));
        hud_frames(2);
    }
    const chat_model::console::ConsoleScrollbar& bar() const { return chat().state.scrollbar; }
    // The grip's middle across, 2 px in from the strip's right edge.
    float grip_x() const { return bar().track_left + bar().track_width - 2; }
    float top() const { return bar().track_top; }
    float bottom() const { return bar().track_top + bar().track_height; }
    // A left drag as the window reports it: the press, moves past the drag threshold, the release.
    void drag(float x, float from_y, float to_y) {
        move(x, from_y);
        button(true);
        move(x, (from_y + to_y) / 2);
        move(x, to_y);
        button(false);
        hud_frames(1);
    }
    bool nothing_selected() const {
        const auto& s = chat().selection;
        return !s.chars && !s.rows && !s.press;
    }
};

TEST_F(ConsoleScrollbar, TheHudPassRecordsTheBarItPaintedOverTheHistory) {
    begin();
    const auto& lines = chat().lines;
    ASSERT_TRUE(bar().shown);
    EXPECT_EQ(bar().tab, (chat_model::tabs::ChatTab{0, 0}));
    EXPECT_EQ(bar().visible, lines.rows);
    EXPECT_EQ(bar().total, 100u);
    EXPECT_EQ(bar().max_offset, 100u - lines.rows);
    EXPECT_EQ(bar().newest, 100u);
    // The strip is 6 px wide along the rows' right edge, from the top of the history to its bottom.
    EXPECT_EQ(bar().track_width, 6.0f);
    EXPECT_EQ(bar().track_left + bar().track_width, lines.clip.x + lines.clip.w);
    EXPECT_EQ(bottom(), lines.clip.y + lines.clip.h);

    // The console hidden: nothing is drawn, so nothing is there to grip.
    app->live_panels.chat = false;
    hud_frames(1);
    EXPECT_FALSE(bar().shown);
}

TEST_F(ConsoleScrollbar, DraggingTheThumbScrollsFromTheOldestToTheNewestLineAndSelectsNothing) {
    begin();
    const std::size_t oldest = bar().max_offset;
    const auto& local = chat().panel.local;
    // To the track's top: the oldest lines; the rows hold still there.
    drag(grip_x(), bottom() - 2, top() - 30);
    EXPECT_EQ(local.scroll, oldest);
    EXPECT_EQ(local.scroll_mark, 100u);
    EXPECT_TRUE(nothing_selected());
    EXPECT_FALSE(chat().thumb_drag) << "the release lets go of the thumb";
    // Halfway down: about half of the way back; to the bottom: the newest line, followed again.
    drag(grip_x(), top() + 2, (top() + bottom()) / 2);
    EXPECT_NEAR(static_cast<double>(local.scroll), oldest / 2.0, 1.0);
    drag(grip_x(), (top() + bottom()) / 2, bottom() + 30);
    EXPECT_EQ(local.scroll, 0u);
    EXPECT_TRUE(nothing_selected());

    // A press alone scrolls to where it lands; the grip reaches 9 px in from the strip's right edge, edges in.
    for (const float x : {bar().track_left + bar().track_width, bar().track_left + bar().track_width - 9}) {
        move(x, top());
        button(true);
        EXPECT_EQ(local.scroll, oldest) << x;
        button(false);
        hud_frames(1);
        drag(grip_x(), top(), bottom() + 30);
    }
}

TEST_F(ConsoleScrollbar, APressBesideTheGripOnAnotherTabsBarOrBehindAModalIsNotTheThumbs) {
    begin();
    const auto& local = chat().panel.local;
    struct Case {
        const char* name;
        float dx;  // from the strip's right edge
        bool other_tab, modal;
        bool rows_pressed;
    };
    const Case cases[] = {
        {"10 px in: the rows'", -10, false, false, true},
        {"the bar drawn for another tab", -2, true, false, true},
        {"a modal window open", -2, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chat().state.scrollbar.tab = c.other_tab ? chat_model::tabs::ChatTab{1, 0} : chat_model::tabs::ChatTab{0, 0};
        app->feature<app::options::OptionsFeature>().window.open = c.modal;
        move(bar().track_left + bar().track_width + c.dx, top() + 20);
        button(true);
        EXPECT_EQ(local.scroll, 0u);
        EXPECT_FALSE(chat().thumb_drag);
        EXPECT_EQ(chat().selection.press.has_value(), c.rows_pressed);
        button(false);
        app->feature<app::options::OptionsFeature>().window.open = false;
        hud_frames(1);
    }
}

}  // namespace
}  // namespace vandel
