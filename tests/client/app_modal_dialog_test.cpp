// The server's modal dialog: the answer's bytes, the choice list's scroll and selection, double clicks, the
// keys that reach it through the input routing, a second dialog waiting for the first, and the modal test.

#include <gtest/gtest.h>

#include "client/app/dialogs/modal_dialog.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace dialogs = app::dialogs;
namespace in = kemu::platform::input;
using kemu::platform::Key;

// Choice i gets the id 10 + i, so an id can never pass for a list index in the checks below: index
// 2 carries id 12. Enter stands for button 1 and Escape for button 2. With zero choices the dialog
// has buttons only.
kemu::game::ModalDialog question(std::uint32_t id, std::size_t choices) {
    kemu::game::ModalDialog d;
    d.title = "Ferry";
    d.message = "Where to?";
    d.buttons = {{1, "Go"}, {2, "Stay"}};
    for (std::size_t i = 0; i < choices; ++i) {
        d.choices.emplace_back(static_cast<std::uint8_t>(10 + i), "Port " + std::to_string(i));
    }
    d.dialog_id = id;
    d.enter_button = 1;
    d.escape_button = 2;
    return d;
}

// Besides an unset selection, an index past the end and an empty list both give 255, so a stale
// index never reads outside the choices. Index 2 of three gives 10 + 2 = 12.
TEST(ModalDialog, TheChoiceByteIsTheSelectedIdOr255) {
    auto d = dialogs::modal_dialog_from(question(7, 3));
    EXPECT_EQ(dialogs::choice_byte(d), 255);
    d.selected = 2;
    EXPECT_EQ(dialogs::choice_byte(d), 12);
    d.selected = 3;  // beyond the list
    EXPECT_EQ(dialogs::choice_byte(d), 255);
    auto none = dialogs::modal_dialog_from(question(7, 0));
    none.selected = 0;
    EXPECT_EQ(dialogs::choice_byte(none), 255);
}

TEST(ModalDialog, ScrollingKeepsTheSelectionAmongTenRows) {
    struct Case {
        std::size_t scroll, count;
        std::optional<std::size_t> selected;
        std::size_t expected;
    };
    // The last allowed scroll is count - 10, or 0 for a shorter list: with 12 rows a scroll of 5
    // drops to 2. The scroll then moves no further than needed: choice 15 below the rows 0 to 9
    // gives 15 - 9 = 6, and choice 2 above a scroll of 6 gives 2. Choice 9 is still the tenth row,
    // so nothing moves; choice 10 moves the list by one.
    const std::vector<Case> cases = {
        {0, 20, 3, 0},   {0, 20, 15, 6},  {6, 20, 2, 2},          {5, 12, std::nullopt, 2},
        {0, 20, 9, 0},   {0, 20, 10, 1},  {10, 20, 19, 10},       {3, 5, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // The 999 stands for "nothing selected" in the failure text only.
        EXPECT_EQ(dialogs::scroll_to_focus(c.scroll, c.count, c.selected), c.expected)
            << c.scroll << " " << c.count << " " << c.selected.value_or(999);
    }
}

TEST(ModalDialog, TheWheelScrollsByWholeRowsWithinTheLastPage) {
    struct Case {
        std::size_t scroll, count;
        float dy;
        std::size_t expected;
    };
    // A positive dy goes towards the top, and a fraction counts as a full row: 0.2 takes 5 to 4.
    // The limit applies after the step: 9 - 1 = 8 is cut to 2 for twelve rows, where cutting first
    // would give 1. Going up from 0 must stop at 0, since the scroll is unsigned.
    const std::vector<Case> cases = {
        {5, 20, 1.0f, 4},  {5, 20, -1.0f, 6}, {5, 20, -3.0f, 8},  {5, 20, -30.0f, 10}, {0, 20, 2.0f, 0},
        {5, 20, 0.0f, 5},  {5, 20, 0.2f, 4},  {2, 8, -1.0f, 0},   {9, 12, 1.0f, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs::wheel_scroll(c.scroll, c.count, c.dy), c.expected) << c.scroll << " " << c.dy;
    }
}

TEST(ModalDialog, UpAndDownWrapAndStartAtTheEnds) {
    EXPECT_EQ(dialogs::select_previous(std::nullopt, 4), 3u);
    EXPECT_EQ(dialogs::select_previous(0, 4), 3u);
    EXPECT_EQ(dialogs::select_previous(2, 4), 1u);
    EXPECT_EQ(dialogs::select_next(std::nullopt, 4), 0u);
    EXPECT_EQ(dialogs::select_next(3, 4), 0u);
    EXPECT_EQ(dialogs::select_next(1, 4), 2u);
    // An empty list has no index to give, so the selection stays unset instead of becoming 0.
    EXPECT_EQ(dialogs::select_next(std::nullopt, 0), std::nullopt);
}

class AppModalDialog : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->on_entered_world(1, false, false);
        // Reading the commands empties the queue. What entering the world sent is dropped here, so
        // that the tests count only what they cause.
        fake_net.commands();
    }
    bool key(Key code, bool pressed = true) { return app->input(in::Key{code, {}, pressed}); }
    // Drains the whole queue and keeps only the dialog answers; other commands read on the way are
    // lost. A second call returns just what was sent since the first.
    std::vector<net::cmd::AnswerModalDialog> answers() {
        std::vector<net::cmd::AnswerModalDialog> out;
        for (const auto& c : fake_net.commands()) {
            if (const auto* a = std::get_if<net::cmd::AnswerModalDialog>(&c)) out.push_back(*a);
        }
        return out;
    }
    static std::tuple<std::uint32_t, std::uint8_t, std::uint8_t> bytes(const net::cmd::AnswerModalDialog& a) {
        return {a.dialog, a.button, a.choice};
    }
};

TEST_F(AppModalDialog, EnterAndEscapeAnswerWithTheirButtons) {
    app->open_modal_dialog(question(7, 0));
    key(Key::Enter);
    auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(7u, std::uint8_t{1}, std::uint8_t{255}));
    EXPECT_FALSE(app->modal_dialog);

    app->open_modal_dialog(question(8, 3));
    // From no selection the first Down takes index 0 and the second index 1, whose id is 11.
    // Escape sends that choice along with its own button, so leaving by Escape does not blank the
    // choice.
    key(Key::Down);
    key(Key::Down);
    key(Key::Escape);
    sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(8u, std::uint8_t{2}, std::uint8_t{11}));
}

TEST_F(AppModalDialog, ArrowsMoveTheSelectionAndKeepItInView) {
    app->open_modal_dialog(question(3, 20));
    key(Key::Up);  // nothing selected: the last choice
    EXPECT_EQ(app->modal_dialog->selected, 19u);
    // Choice 19 has to be the last of ten visible rows: 19 - 9 = 10.
    EXPECT_EQ(app->dialogs.modal_choice_scroll, 10u);
    key(Key::Down);  // wraps to the first
    EXPECT_EQ(app->modal_dialog->selected, 0u);
    EXPECT_EQ(app->dialogs.modal_choice_scroll, 0u);
    // A dy of -3 moves three rows down, from 0 to 3, through the same input entry as the keys.
    app->input(in::MouseWheel{0, -3, {}});
    EXPECT_EQ(app->dialogs.modal_choice_scroll, 3u);
    // Letters, releases and other keys stay with the dialog: nothing behind it walks or stops.
    key(Key::W);
    key(Key::Left);
    key(Key::Left, false);
    // A frame runs before the check, so a command sent by the frame instead of the key event would
    // be caught as well.
    app->redraw();
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_TRUE(app->modal_dialog);
}

TEST_F(AppModalDialog, TwoClicksOnOneChoiceWithin399MsPressTheEnterButton) {
    struct Case {
        std::size_t first, second;
        std::chrono::milliseconds gap;
        bool answered;
    };
    // The gap must be below 400 ms and both clicks must hit the same index. The first case ends
    // with a click on 2 and the second starts with one at the same clock time, so a click on an
    // earlier dialog must not count as the first half of a pair.
    const std::vector<Case> cases = {{2, 2, 399ms, true}, {2, 2, 400ms, false}, {1, 2, 10ms, false}};
    for (const auto& c : cases) {
        app->open_modal_dialog(question(5, 4));
        app->modal_choice_clicked(c.first);
        clock.advance(c.gap);
        app->modal_choice_clicked(c.second);
        const auto sent = answers();
        if (c.answered) {
            ASSERT_EQ(sent.size(), 1u) << c.gap.count();
            EXPECT_EQ(bytes(sent[0]), std::make_tuple(5u, std::uint8_t{1}, std::uint8_t{12}));
        } else {
            EXPECT_TRUE(sent.empty()) << c.gap.count();
            ASSERT_TRUE(app->modal_dialog);
            EXPECT_EQ(app->modal_dialog->selected, c.second);
            // Closes the unanswered dialog, since the next one opened would otherwise wait behind
            // it. The answer this sends is then drained so that it does not count in the next
            // case.
            app->confirm_modal_dialog(2);
            answers();
        }
    }
    // A click beyond the list does nothing.
    app->open_modal_dialog(question(6, 2));
    app->modal_choice_clicked(5);
    EXPECT_EQ(app->modal_dialog->selected, std::nullopt);
}

TEST_F(AppModalDialog, ASecondDialogWaitsForTheFirstAndIsAnsweredInTurn) {
    app->open_modal_dialog(question(1, 0));
    app->open_modal_dialog(question(2, 2));
    ASSERT_TRUE(app->modal_dialog);
    EXPECT_EQ(app->modal_dialog->dialog_id, 1u);
    key(Key::Enter);
    ASSERT_TRUE(app->modal_dialog);
    EXPECT_EQ(app->modal_dialog->dialog_id, 2u);
    EXPECT_EQ(app->modal_dialog->selected, std::nullopt);
    // The second dialog starts without the first one's selection. Both answers are still in the
    // queue and are read together below, in the order they were given.
    key(Key::Escape);
    const auto sent = answers();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].dialog, 1u);
    EXPECT_EQ(sent[1].dialog, 2u);
    EXPECT_FALSE(app->modal_dialog);
}

TEST_F(AppModalDialog, WithoutASessionTheDialogClosesUnsent) {
    // With no session there is nowhere to send the answer; closing must not depend on having one.
    app->net.reset();
    app->open_modal_dialog(question(4, 0));
    key(Key::Enter);
    EXPECT_FALSE(app->modal_dialog);
}

TEST_F(AppModalDialog, TheModalTestSeesTheDialogAndDeath) {
    EXPECT_FALSE(app->modal_open_except(255));
    app->open_modal_dialog(question(4, 0));
    EXPECT_TRUE(app->modal_open_except(255));
    // An open dialog counts for both numbers passed here, 255 and 13.
    EXPECT_TRUE(app->modal_open_except(13));
    // The dialog is closed first, so the last check rests on death alone.
    app->confirm_modal_dialog(1);
    app->dead = true;
    EXPECT_TRUE(app->modal_open_except(255));
}

TEST_F(AppModalDialog, TheSessionResetForgetsShownAndWaitingDialogs) {
    app->open_modal_dialog(question(1, 0));
    app->open_modal_dialog(question(2, 0));
    // The waiting queue has to go together with the shown dialog: closing only the shown one would
    // leave dialog 2 to come up later, with an id from the ended session.
    app->leave_game();
    EXPECT_FALSE(app->modal_dialog);
    EXPECT_TRUE(app->dialogs.modal_waiting.empty());
}

}  // namespace
}  // namespace vandel
