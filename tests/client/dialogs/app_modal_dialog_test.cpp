// The server's modal dialog: the answer's bytes, the choice list's scroll and selection, double clicks, the
// keys that reach it through the input routing, a second dialog waiting for the first, the modal test, and
// its window: laid out from the dialog, built once per dialog, answered by clicks through the input routing.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/app/dialogs/modal_dialog/modal_dialog.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace dialogs = app::dialogs;
namespace in = kemu::platform::input;
using kemu::platform::Key;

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

TEST(ModalDialog, TheChoiceByteIsTheSelectedIdOr255) {
    auto d = dialogs::modal_dialog::modal_dialog_from(question(7, 3));
    EXPECT_EQ(dialogs::modal_dialog::choice_byte(d), 255);
    d.selected = 2;
    EXPECT_EQ(dialogs::modal_dialog::choice_byte(d), 12);
    d.selected = 3;  // beyond the list
    EXPECT_EQ(dialogs::modal_dialog::choice_byte(d), 255);
    auto none = dialogs::modal_dialog::modal_dialog_from(question(7, 0));
    none.selected = 0;
    EXPECT_EQ(dialogs::modal_dialog::choice_byte(none), 255);
}

TEST(ModalDialog, ScrollingKeepsTheSelectionAmongTenRows) {
    struct Case {
        std::size_t scroll, count;
        std::optional<std::size_t> selected;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {0, 20, 3, 0},   {0, 20, 15, 6},  {6, 20, 2, 2},          {5, 12, std::nullopt, 2},
        {0, 20, 9, 0},   {0, 20, 10, 1},  {10, 20, 19, 10},       {3, 5, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs::modal_dialog::scroll_to_focus(c.scroll, c.count, c.selected), c.expected)
            << c.scroll << " " << c.count << " " << c.selected.value_or(999);
    }
}

TEST(ModalDialog, TheWheelScrollsByWholeRowsWithinTheLastPage) {
    struct Case {
        std::size_t scroll, count;
        float dy;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {5, 20, 1.0f, 4},  {5, 20, -1.0f, 6}, {5, 20, -3.0f, 8},  {5, 20, -30.0f, 10}, {0, 20, 2.0f, 0},
        {5, 20, 0.0f, 5},  {5, 20, 0.2f, 4},  {2, 8, -1.0f, 0},   {9, 12, 1.0f, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs::modal_dialog::wheel_scroll(c.scroll, c.count, c.dy), c.expected) << c.scroll << " " << c.dy;
    }
}

TEST(ModalDialog, UpAndDownWrapAndStartAtTheEnds) {
    EXPECT_EQ(dialogs::modal_dialog::select_previous(std::nullopt, 4), 3u);
    EXPECT_EQ(dialogs::modal_dialog::select_previous(0, 4), 3u);
    EXPECT_EQ(dialogs::modal_dialog::select_previous(2, 4), 1u);
    EXPECT_EQ(dialogs::modal_dialog::select_next(std::nullopt, 4), 0u);
    EXPECT_EQ(dialogs::modal_dialog::select_next(3, 4), 0u);
    EXPECT_EQ(dialogs::modal_dialog::select_next(1, 4), 2u);
    EXPECT_EQ(dialogs::modal_dialog::select_next(std::nullopt, 0), std::nullopt);
}

TEST(ModalDialog, TheWindowsHeightFollowsTheMessageAndTheVisibleChoices) {
    struct Case {
        std::size_t rows, choices;
        float height;
    };
    // 22 title strip + message (at least one line) + 28 button strip, and 6 + 16 a visible choice.
    const std::vector<Case> cases = {{1, 0, 66}, {0, 0, 66}, {3, 0, 98}, {1, 3, 120}, {2, 10, 248}, {2, 20, 248}};
    for (const auto& c : cases) EXPECT_EQ(dialogs::modal_dialog::dialog_height(c.rows, c.choices), c.height) << c.rows << " " << c.choices;
}

TEST(ModalDialog, TheEnterButtonIsPlacedLastAndTheOthersKeepTheServersOrder) {
    using Buttons = std::vector<std::pair<std::uint8_t, std::string>>;
    struct Case {
        Buttons buttons;
        std::uint8_t enter;
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases = {
        {{{1, "Yes"}, {2, "No"}}, 1, {1, 0}},
        {{{1, "Yes"}, {2, "No"}}, 2, {0, 1}},
        {{{4, "A"}, {7, "B"}, {9, "C"}}, 7, {0, 2, 1}},
        {{{4, "A"}, {7, "B"}}, 99, {0, 1}},  // an enter id no button has
        {{}, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::modal_dialog::button_order(c.buttons, c.enter), c.order);
}

class AppModalDialog : public vandel::testing::AppFixture {
protected:
    dialogs::modal_dialog::ModalDialogFeature& modal() const { return app->feature<dialogs::modal_dialog::ModalDialogFeature>(); }
    void SetUp() override {
        AppFixture::SetUp();
        if (with_fonts) {
            link_system_fonts();
        }
        make_app();
        app->on_entered_world(1, false, false);
        fake_net.commands();
    }
    bool key(Key code, bool pressed = true) { return app->input(in::Key{code, {}, pressed}); }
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
    bool with_fonts = false;
};
// The world is not drawn without a renderer and a map, so the tests run the frame's UI pass themselves.

TEST_F(AppModalDialog, EnterAndEscapeAnswerWithTheirButtons) {
    modal().open(question(7, 0));
    key(Key::Enter);
    auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(7u, std::uint8_t{1}, std::uint8_t{255}));
    EXPECT_FALSE(modal().dialog);

    modal().open(question(8, 3));
    key(Key::Down);
    key(Key::Down);
    key(Key::Escape);
    sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(8u, std::uint8_t{2}, std::uint8_t{11}));
}

TEST_F(AppModalDialog, ArrowsMoveTheSelectionAndKeepItInView) {
    modal().open(question(3, 20));
    key(Key::Up);  // nothing selected: the last choice
    EXPECT_EQ(modal().dialog->selected, 19u);
    EXPECT_EQ(modal().state.modal_choice_scroll, 10u);
    key(Key::Down);  // wraps to the first
    EXPECT_EQ(modal().dialog->selected, 0u);
    EXPECT_EQ(modal().state.modal_choice_scroll, 0u);
    app->input(in::MouseWheel{0, -3, {}});
    EXPECT_EQ(modal().state.modal_choice_scroll, 3u);
    // Letters, releases and other keys stay with the dialog: nothing behind it walks or stops.
    key(Key::W);
    key(Key::Left);
    key(Key::Left, false);
    app->redraw();
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_TRUE(modal().dialog);
}

TEST_F(AppModalDialog, TwoClicksOnOneChoiceWithin399MsPressTheEnterButton) {
    struct Case {
        std::size_t first, second;
        std::chrono::milliseconds gap;
        bool answered;
    };
    const std::vector<Case> cases = {{2, 2, 399ms, true}, {2, 2, 400ms, false}, {1, 2, 10ms, false}};
    for (const auto& c : cases) {
        modal().open(question(5, 4));
        modal().choice_clicked(c.first);
        clock.advance(c.gap);
        modal().choice_clicked(c.second);
        const auto sent = answers();
        if (c.answered) {
            ASSERT_EQ(sent.size(), 1u) << c.gap.count();
            EXPECT_EQ(bytes(sent[0]), std::make_tuple(5u, std::uint8_t{1}, std::uint8_t{12}));
        } else {
            EXPECT_TRUE(sent.empty()) << c.gap.count();
            ASSERT_TRUE(modal().dialog);
            EXPECT_EQ(modal().dialog->selected, c.second);
            app->confirm_modal_dialog(2);
            answers();
        }
    }
    // A click beyond the list does nothing.
    modal().open(question(6, 2));
    modal().choice_clicked(5);
    EXPECT_EQ(modal().dialog->selected, std::nullopt);
}

TEST_F(AppModalDialog, ASecondDialogWaitsForTheFirstAndIsAnsweredInTurn) {
    modal().open(question(1, 0));
    modal().open(question(2, 2));
    ASSERT_TRUE(modal().dialog);
    EXPECT_EQ(modal().dialog->dialog_id, 1u);
    key(Key::Enter);
    ASSERT_TRUE(modal().dialog);
    EXPECT_EQ(modal().dialog->dialog_id, 2u);
    EXPECT_EQ(modal().dialog->selected, std::nullopt);
    key(Key::Escape);
    const auto sent = answers();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].dialog, 1u);
    EXPECT_EQ(sent[1].dialog, 2u);
    EXPECT_FALSE(modal().dialog);
}

TEST_F(AppModalDialog, WithoutASessionTheDialogClosesUnsent) {
    app->net.reset();
    modal().open(question(4, 0));
    key(Key::Enter);
    EXPECT_FALSE(modal().dialog);
}

TEST_F(AppModalDialog, TheModalTestSeesTheDialogAndDeath) {
    EXPECT_FALSE(app->modal_open_except(std::nullopt));
    modal().open(question(4, 0));
    EXPECT_TRUE(app->modal_open_except(std::nullopt));
    EXPECT_TRUE(app->modal_open_except(app::ToggleId::FullMap));
    app->confirm_modal_dialog(1);
    app->dead = true;
    EXPECT_TRUE(app->modal_open_except(std::nullopt));
}

TEST_F(AppModalDialog, TheSessionResetForgetsShownAndWaitingDialogs) {
    modal().open(question(1, 0));
    modal().open(question(2, 0));
    app->leave_game();
    EXPECT_FALSE(modal().dialog);
    EXPECT_TRUE(modal().state.modal_waiting.empty());
}

TEST_F(AppModalDialog, WithoutTheInterfaceTheKeysStillAnswer) {
    // No fonts here: the tree cannot be made, and the dialog is answered by its keys alone.
    modal().open(question(9, 2));
    app->frame_ui(clock.now());
    EXPECT_EQ(app->ui.state, ui_bridge::UiSlot::State::Disabled);
    key(Key::Down);
    key(Key::Enter);
    const auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(9u, std::uint8_t{1}, std::uint8_t{10}));
}

// The same, with the fonts the interface needs: the dialog is drawn as the window "modal_dialog".
class AppModalDialogWindow : public AppModalDialog {
protected:
    void SetUp() override {
        with_fonts = true;
        AppModalDialog::SetUp();
    }
    kemu::ui::tree::Ui& tree() { return *app->ui.tree; }
    kemu::graphics::Rect rect(std::string_view path) {
        const auto r = tree().rect(path);
        EXPECT_TRUE(r) << path;
        return r.value_or(kemu::graphics::Rect{});
    }
    // A left click at the centre of a widget, through the client's input routing.
    void click(std::string_view path) {
        const auto r = rect(path);
        app->input(in::MouseMoved{r.x + r.w / 2, r.y + r.h / 2});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    }
    std::optional<kemu::ui::tree::NodeId> window_node() { return tree().find("modal_dialog"); }
};

TEST_F(AppModalDialogWindow, TheWindowIsLaidOutFromTheDialog) {
    struct Case {
        std::size_t choices;
        std::string message;
        float list_height;
    };
    const std::vector<Case> cases = {
        {0, "Where to?", 0},
        {3, "Where to?", 48},
        {20, "The ferry leaves at dawn and sails along the whole coast, calling at every port where a passenger waits.", 160},
    };
    std::uint32_t id = 1;
    for (const auto& c : cases) {
        auto sent = question(id++, c.choices);
        sent.message = c.message;
        modal().open(sent);
        app->frame_ui(clock.now());
        ASSERT_TRUE(tree().is_open("modal_dialog"));
        ASSERT_TRUE(modal().state.modal_key);
        const std::size_t rows = modal().state.modal_key->message_rows.size();
        // The long message wraps to the window's inner width; the short one is one line.
        if (c.message.size() > 60) {
            EXPECT_GT(rows, 1u);
        } else {
            EXPECT_EQ(rows, 1u);
        }

        const auto window = rect("modal_dialog");
        EXPECT_EQ(window.w, 260.0f);
        // Its height at 100 %, and what its title strip grew by with the text size, which the message starts
        // below.
        const auto message = rect("modal_dialog/message");
        const float grown = message.y - (window.y + 22);
        EXPECT_GE(grown, 0.0f);
        EXPECT_EQ(window.h, dialogs::modal_dialog::dialog_height(rows, c.choices) + grown) << c.choices;
        EXPECT_EQ(message.x, window.x + 6);
        EXPECT_EQ(message.h, 16.0f * static_cast<float>(rows));
        EXPECT_EQ(tree().find("modal_dialog/choices").has_value(), c.choices > 0);
        if (c.choices > 0) {
            const auto list = rect("modal_dialog/choices");
            EXPECT_EQ(list.y, message.y + message.h + 6);
            EXPECT_EQ(list.w, 248.0f);
            EXPECT_EQ(list.h, c.list_height);
        }
        // The enter button (id 1, first in the server's list) stands right of the other, and is the primary one.
        const auto stay = rect("modal_dialog/b1"), go = rect("modal_dialog/b0");
        EXPECT_LT(stay.x, go.x);
        EXPECT_EQ(go.y + go.h, window.y + window.h - 6);
        const auto style = [&](std::string_view path) {
            return static_cast<const kemu::ui::widgets::button::ButtonWidget&>(*tree().node(*tree().find(path)).widget).style;
        };
        EXPECT_EQ(style("modal_dialog/b0"), kemu::ui::widgets::button::ButtonStyle::Primary);
        EXPECT_EQ(style("modal_dialog/b1"), kemu::ui::widgets::button::ButtonStyle::Plain);
        app->confirm_modal_dialog(2);
    }
    app->frame_ui(clock.now());
    EXPECT_FALSE(tree().is_open("modal_dialog"));
    EXPECT_FALSE(modal().state.modal_key);
}

TEST_F(AppModalDialogWindow, ClicksOnTheWindowAnswerWithTheirButtons) {
    // A button: its id, and 255 with no choice.
    modal().open(question(21, 0));
    app->frame_ui(clock.now());
    click("modal_dialog/b1");
    auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(21u, std::uint8_t{2}, std::uint8_t{255}));

    // Two clicks on one choice 399 ms apart press the enter button with that choice.
    modal().open(question(22, 4));
    app->frame_ui(clock.now());
    click("modal_dialog/choices/2");
    EXPECT_EQ(modal().dialog->selected, 2u);
    clock.advance(399ms);
    click("modal_dialog/choices/2");
    sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(22u, std::uint8_t{1}, std::uint8_t{12}));

    // 400 ms apart they only select; the selected row shows it. The close control presses the escape button.
    modal().open(question(23, 4));
    app->frame_ui(clock.now());
    click("modal_dialog/choices/1");
    clock.advance(400ms);
    click("modal_dialog/choices/1");
    EXPECT_TRUE(answers().empty());
    app->frame_ui(clock.now());
    const auto& row = static_cast<const kemu::ui::widgets::list::RowWidget&>(
        *tree().node(*tree().find("modal_dialog/choices/1")).widget);
    EXPECT_TRUE(row.is_selected());
    click("modal_dialog/close");
    sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(23u, std::uint8_t{2}, std::uint8_t{11}));
    app->frame_ui(clock.now());
    EXPECT_FALSE(tree().is_open("modal_dialog"));
}

TEST_F(AppModalDialogWindow, KeysAndTheWheelPassTheWindowToTheDialog) {
    modal().open(question(31, 20));
    app->frame_ui(clock.now());
    const auto built = window_node();
    ASSERT_TRUE(built);
    // The pointer rests on the list; the wheel scrolls the choices, arrows move the selection, Escape answers.
    const auto list = rect("modal_dialog/choices");
    app->input(in::MouseMoved{list.x + 10, list.y + 10});
    app->input(in::MouseWheel{0, -2, {}});
    EXPECT_EQ(modal().state.modal_choice_scroll, 2u);
    key(Key::Up);
    EXPECT_EQ(modal().dialog->selected, 19u);
    EXPECT_EQ(modal().state.modal_choice_scroll, 10u);
    app->frame_ui(clock.now());
    // Selection and scroll are read by the window; it is not rebuilt for them.
    EXPECT_EQ(window_node(), built);
    EXPECT_TRUE(tree().find("modal_dialog/choices/19").has_value());
    EXPECT_FALSE(tree().find("modal_dialog/choices/0").has_value());
    key(Key::Escape);
    const auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bytes(sent[0]), std::make_tuple(31u, std::uint8_t{2}, std::uint8_t{29}));
}

TEST_F(AppModalDialogWindow, EachDialogGetsItsOwnWindowAndKeepsIt) {
    modal().open(question(41, 2));
    app->frame_ui(clock.now());
    const auto first = window_node();
    ASSERT_TRUE(first);
    app->frame_ui(clock.now());
    app->frame_ui(clock.now());
    EXPECT_EQ(window_node(), first);

    // An identical dialog after the first was answered still gets a fresh window.
    key(Key::Enter);
    modal().open(question(41, 2));
    app->frame_ui(clock.now());
    const auto second = window_node();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);

    // A dialog waiting behind the shown one takes the window over when that one is answered, before the
    // next event is routed.
    auto other = question(42, 0);
    other.title = "Toll";
    modal().open(other);
    key(Key::Escape);
    ASSERT_TRUE(modal().dialog);
    EXPECT_EQ(modal().dialog->dialog_id, 42u);
    app->input(in::MouseMoved{1, 1});
    ASSERT_TRUE(modal().state.modal_key);
    EXPECT_EQ(modal().state.modal_key->title, "Toll");
    EXPECT_EQ(modal().state.modal_key->choice_count, 0u);
    EXPECT_FALSE(tree().find("modal_dialog/choices").has_value());
    EXPECT_NE(window_node(), second);
}

}  // namespace
}  // namespace vandel
