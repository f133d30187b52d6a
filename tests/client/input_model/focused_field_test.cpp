// The rule of a focused field whose feature keeps its text: typed characters it accepts and the editing keys of
// the field's model act on it, everything else goes on; its caret and selection start over when the text
// changed from outside.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/input_model/focused_field.hpp"

namespace vandel::input_model {
namespace {

namespace in = kemu::platform::input;
using kemu::platform::Key;
using kemu::platform::Modifiers;

constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers shift{.shift = true};

kemu::platform::InputEvent press(Key key, Modifiers m = {}) { return in::Key{key, m, true}; }
kemu::platform::InputEvent typed(char32_t c) { return in::Text{c}; }

// A digits field of three characters at most, as the shop's amount: what the rule leaves in it, what it took,
// what it copied.
TEST(FocusedField, TypingAndTheEditingKeysActOnTheFieldAndTheRestGoesOn) {
    struct Step {
        kemu::platform::InputEvent event;
        bool taken;
        std::string text;  // after the step
        std::optional<std::string> copied = std::nullopt;
    };
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a digit goes at the end", "1", {{typed(U'5'), true, "15"}}},
        {"select all, then a digit replaces it", "15", {{press(Key::A, ctrl), true, "15"}, {typed(U'5'), true, "5"}}},
        {"what the field does not accept goes on", "1", {{typed(U'x'), false, "1"}, {typed(U' '), false, "1"}}},
        {"past the limit a digit is dropped and taken", "255", {{typed(U'1'), true, "255"}}},
        {"backspace drops the last digit, or what is selected", "123",
         {{press(Key::Backspace), true, "12"}, {press(Key::A, ctrl), true, "12"}, {press(Key::Backspace), true, ""}}},
        {"copy without a selection goes on; with one it copies", "42",
         {{press(Key::C, ctrl), false, "42"}, {press(Key::A, ctrl), true, "42"}, {press(Key::C, ctrl), true, "42", "42"}}},
        {"cut takes the selection out", "42", {{press(Key::A, ctrl), true, "42"}, {press(Key::X, ctrl), true, "", "42"}}},
        {"a paste keeps what typing could put in", "1", {{press(Key::V, ctrl), true, "134"}}},
        {"Shift+Home selects back to the start", "78", {{press(Key::Home, shift), true, "78"}, {typed(U'9'), true, "9"}}},
        {"keys the model has no use for go on", "7",
         {{press(Key::Enter), false, "7"},
          {press(Key::Escape), false, "7"},
          {press(Key::Up), false, "7"},
          {press(Key::Enter, ctrl), false, "7"},
          {press(Key::L, ctrl), false, "7"},
          {in::Key{Key::A, ctrl, false}, false, "7"},
          {in::MouseWheel{0, 1, {}}, false, "7"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldCaret caret;
        std::string held = c.start;
        std::size_t stores = 0;
        for (const auto& s : c.steps) {
            FocusedField field;
            field.text = held;
            caret.on(held, 0).max_chars = 3;
            field.caret = &caret;
            field.accepts = &is_decimal_digit;
            field.store = [&](std::string t) {
                held = std::move(t);
                ++stores;
            };
            const std::size_t stores_before = stores;
            const std::string before = held;
            const auto answer = edit_focused_field(field, s.event, [] { return std::optional<std::string>("3a4"); });
            EXPECT_EQ(answer.taken, s.taken);
            EXPECT_EQ(held, s.text);
            EXPECT_EQ(answer.copied, s.copied);
            // The feature hears of an edit only when the text changed.
            EXPECT_EQ(stores - stores_before, held != before ? 1u : 0u);
        }
    }
}

// A selection belongs to the text it was made on: when the field's text changed from outside (the amount
// stepped by a button) or another field took the keyboard, the caret is at the end again and nothing is
// selected.
TEST(FocusedField, ASelectionStartsOverWhenTheTextChangedFromOutside) {
    FieldCaret caret;
    caret.on("15", 0);
    caret.edit.anchor = 0;
    caret.edit.caret = 2;
    EXPECT_EQ(caret.selected("15", 0), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(caret.selected("15", 1), std::nullopt);  // another field shows nothing of it
    EXPECT_EQ(caret.selected("16", 0), std::nullopt);

    caret.on("16", 0);
    EXPECT_FALSE(caret.edit.anchor);
    EXPECT_EQ(caret.shown("16", 0), (std::pair<std::size_t, std::size_t>{2, 2}));
    caret.edit.anchor = 0;
    caret.on("16", 1);
    EXPECT_EQ(caret.shown("16", 1), (std::pair<std::size_t, std::size_t>{2, 2}));
    EXPECT_EQ(caret.selected("16", 1), std::nullopt);
}

}  // namespace
}  // namespace vandel::input_model
