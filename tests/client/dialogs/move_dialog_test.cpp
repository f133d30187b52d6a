// The move amount dialog: the amount keys, the slider, the confirmed move's locations and count, and the
// dialog through the application (a stack dropped, keys typed, Enter or Escape, with and without a connection).

#include <gtest/gtest.h>

#include "client/app/dialogs/move_dialog/move_dialog.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/support/app_fixture.hpp"

namespace {

using kemu::game::world::Position;
using kemu::platform::Key;
using vandel::app::dialogs::move_dialog::MoveDialogState;

// Checks the move amount dialog first as a bare state object, then through the application. Each
// test opens it with the request built here, which fixes both locations and varies just the stack
// size, the upper limit of the amount. Digits, step keys and the slider then change the amount,
// and confirming yields one move and closes the dialog. The application tests read the outcome
// from the commands queued on the fake connection.
vandel::app::input::AskAmount stack_of(std::uint8_t count) {
    return {Position{65535, 0x43, 7}, 0, Position{100, 200, 7}, 3031, count};
}

TEST(MoveDialog, KeysAndSliderKeepTheAmountWithinTheStack) {
    // Each step: a digit ('0'-'9'), a key, or a slider value ('s' with the value), from a fresh dialog.
    struct Step {
        // Zero means no digit in this step; a typed '0' is a nonzero character code, so it still
        // counts.
        char digit = 0;
        Key key = Key::Unknown;
        // Optional because 0 and negative numbers are slider values the table tests.
        std::optional<std::int32_t> slider;
    };
    struct Case {
        std::uint8_t stack;
        std::vector<Step> steps;
        std::uint8_t amount;
    };
    const auto d = [](char c) { return Step{c, Key::Unknown, std::nullopt}; };
    const auto k = [](Key key) { return Step{0, key, std::nullopt}; };
    const auto s = [](std::int32_t v) { return Step{0, Key::Unknown, v}; };
    // The dialog opens on the whole stack and the first digit replaces it: 2 then 5 gives 25. The
    // digits 9, 9, 9, 5 must stay at 100, where an unchecked byte would wrap to 11. Removing the
    // last digit gives 1, never 0. Step keys do not start from the slider's value: after the
    // slider is set to 40, Left gives 99 and a second Left 98.
    const Case cases[] = {
        {100, {}, 100},
        {100, {d('2'), d('5')}, 25},
        {100, {d('9'), d('9'), d('9')}, 100},
        {100, {d('9'), d('9'), d('9'), d('5')}, 100},
        {100, {d('2'), d('5'), k(Key::Backspace)}, 2},
        {100, {d('2'), k(Key::Backspace)}, 1},
        {100, {d('0')}, 1},
        {100, {k(Key::Left)}, 99},
        {100, {k(Key::PageDown)}, 90},
        {100, {s(40), k(Key::Left)}, 99},
        {100, {s(40), k(Key::Left), k(Key::Left)}, 98},
        {100, {k(Key::Right)}, 100},
        {100, {k(Key::Left), k(Key::PageUp)}, 100},
        {5, {d('1'), k(Key::PageDown)}, 1},
        {37, {s(500)}, 37},
        {37, {s(0)}, 1},
        {37, {s(-5)}, 1},
        {255, {d('2'), d('5'), d('5')}, 255},
    };
    for (const auto& c : cases) {
        // A new dialog per case, so digits typed in one case cannot carry over into the next.
        MoveDialogState dialog;
        dialog.show(stack_of(c.stack));
        for (const auto& step : c.steps) {
            if (step.digit) dialog.type_digit(static_cast<std::uint8_t>(step.digit - '0'));
            if (step.key != Key::Unknown) dialog.step_key(step.key);
            if (step.slider) dialog.set_amount(*step.slider);
        }
        // The stack is widened to int because a std::uint8_t would be streamed as a character.
        EXPECT_EQ(dialog.amount, c.amount) << "stack " << int(c.stack) << ", " << c.steps.size() << " steps";
    }
}

TEST(MoveDialog, ConfirmingSendsTheChosenAmountOnceAndClosing) {
    MoveDialogState dialog;
    dialog.show(stack_of(20));
    dialog.set_amount(5);
    const auto move = dialog.confirm();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, (Position{65535, 0x43, 7}));
    EXPECT_EQ(move->to, (Position{100, 200, 7}));
    EXPECT_EQ(move->from_stack, 0);
    EXPECT_EQ(move->count, 5);
    EXPECT_FALSE(dialog.open());
    // The first confirm closed the dialog, so a second one returns nothing and the same move
    // cannot be issued twice.
    EXPECT_FALSE(dialog.confirm());
    dialog.set_amount(3);  // closed: nothing changes
    EXPECT_EQ(dialog.amount, 5);
}

// Sets the in-game state by hand, so no login is needed before a dialog is opened.
class MoveDialogApp : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->screen = vandel::Screen::InGame;
        app->in_world = true;
    }
    void key(Key k) { app->input(kemu::platform::input::Key{k, {}, true}); }
    void type(char32_t c) { app->input(kemu::platform::input::Text{c}); }
    std::vector<vandel::net::cmd::MoveItem> moves() {
        std::vector<vandel::net::cmd::MoveItem> out;
        // Reading takes the commands out of the fake connection: a second call sees only what was
        // sent since the first, which the Escape check below relies on.
        for (auto& c : fake_net.commands()) {
            if (auto* m = std::get_if<vandel::net::cmd::MoveItem>(&c)) out.push_back(*m);
        }
        return out;
    }
};

TEST_F(MoveDialogApp, TypedAmountIsMovedWithEnterAndEscapeMovesNothing) {
    app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().open(stack_of(100));
    type(U'5');
    type(U'0');
    key(Key::Enter);
    auto sent = moves();
    ASSERT_EQ(sent.size(), 1u);
    // 5 replaces the preset 100, then 0 makes it 50.
    EXPECT_EQ(sent[0].count, 50);
    EXPECT_FALSE(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());

    app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().open(stack_of(100));
    key(Key::Escape);
    EXPECT_FALSE(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());
    EXPECT_TRUE(moves().empty());

    // Offline the dialog closes and nothing is sent.
    app->net.reset();
    // With the connection gone, Enter still has to close the dialog without reaching for it.
    app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().open(stack_of(100));
    key(Key::Enter);
    EXPECT_FALSE(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());
}

}  // namespace
