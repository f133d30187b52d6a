// The text-editing model: the key table, typing, limits and paste cleaning, as tables of cases. Texts are
// written with markers: '|' is the caret, '^' the anchor (absent when there is none).

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/widgets/field/cursor.hpp"

namespace kemu::ui::widgets::field::cursor {
namespace {

using platform::Key;
using platform::Modifiers;

// The tables run TextField on short texts and compare text, caret and anchor in a single marked
// string. parse() splits such a string into a text and a field, the test sets the field's mode and
// limit, the call under test edits both, and render() puts the markers back. The field does not
// own its text: each call is handed the text, so stored offsets can be out of date and have to be
// clamped. Offsets count bytes, while limits and columns count characters.
constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlShift{.ctrl = true, .shift = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr Modifiers kShiftAlt{.shift = true, .alt = true};

// The text travels beside the field because the field stores only offsets into it and its
// settings.
struct Marked {
    std::string text;
    TextField field;
};

// "ab^cd|e" -> text "abcde", anchor 2, caret 4.
Marked parse(std::string_view marked) {
    Marked m;
    // A string without '|' leaves the caret at kEnd, which the field reads as the end of whatever
    // text it is given.
    m.field.caret = kEnd;
    for (const char c : marked) {
        if (c == '|') {
            // Markers are not copied to the text, so its size so far is the byte offset in the
            // unmarked text. For the same reason a case cannot have '|' or '^' as content.
            m.field.caret = m.text.size();
        } else if (c == '^') {
            m.field.anchor = m.text.size();
        } else {
            m.text += c;
        }
    }
    return m;
}

// The inverse of parse, from what the model reports (clamped caret and anchor).
std::string render(const std::string& text, const TextField& field) {
    const std::size_t caret = field.cursor(text);
    // The anchor is clamped here because the field holds it raw, whereas cursor() already returns
    // a clamped caret.
    const std::optional<std::size_t> anchor =
        field.anchor ? std::optional{clamp_offset(text, *field.anchor)} : std::nullopt;
    std::string out;
    // The loop runs one step past the last byte, so that a marker at the very end is written too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // With caret and anchor at the same offset the anchor comes first, so tables must write
        // "he^|llo" and never "he|^llo". An empty optional equals no offset, so a missing anchor
        // prints nothing.
        if (anchor == i) out += '^';
        if (caret == i) out += '|';
        if (i < text.size()) out += text[i];
    }
    return out;
}

struct KeyCase {
    std::string_view before;
    Key key;
    Modifiers modifiers;
    KeyOutcome::Kind kind;
    std::string_view after;
    // Left out by rows that copy nothing. The empty default is still compared, so such a row also
    // proves that no text was reported.
    std::string_view copied = {};
};

void run_key_cases(std::span<const KeyCase> cases, bool multiline, bool pass_arrows) {
    for (const auto& c : cases) {
        // Each case gets its own text and field, so nothing carries over from one row to the next.
        // handle_key edits this text in place.
        auto [text, field] = parse(c.before);
        field.multiline = multiline;
        field.pass_arrows = pass_arrows;
        const KeyOutcome got = field.handle_key(text, c.key, c.modifiers);
        SCOPED_TRACE(::testing::Message() << '"' << c.before << "\" key " << platform::key_text(c.key)
                                        << " ctrl " << c.modifiers.ctrl << " shift " << c.modifiers.shift
                                        << " alt " << c.modifiers.alt);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.copied, c.copied);
        EXPECT_EQ(render(text, field), c.after);
    }
}

TEST(TextFieldKeys, CtrlSelectsAllCopiesAndCutsAndRefusesOtherChords) {
    // Copy and cut need a non-empty selection: "he^|llo" is not handled and keeps its anchor. The
    // selection may run either way, so "h|el^lo" also copies "el". Cutting "^é|a" removes two
    // bytes and leaves the caret at 0. A chord that is not handled must leave text, caret and
    // anchor as they were, so that the caller can use it for something else.
    const KeyCase cases[] = {
        {"|", Key::A, kCtrl, KeyOutcome::NotHandled, "|"},
        {"a|bc", Key::A, kCtrl, KeyOutcome::Handled, "^abc|"},
        {"h^el|lo", Key::C, kCtrl, KeyOutcome::Copied, "h^el|lo", "el"},
        {"h|el^lo", Key::C, kCtrl, KeyOutcome::Copied, "h|el^lo", "el"},
        {"he|llo", Key::C, kCtrl, KeyOutcome::NotHandled, "he|llo"},
        {"he^|llo", Key::C, kCtrl, KeyOutcome::NotHandled, "he^|llo"},
        {"h^el|lo", Key::X, kCtrl, KeyOutcome::Copied, "h|lo", "el"},
        {"^é|a", Key::X, kCtrl, KeyOutcome::Copied, "|a", "é"},
        {"he|llo", Key::X, kCtrl, KeyOutcome::NotHandled, "he|llo"},
        {"he|llo", Key::V, kCtrl, KeyOutcome::Handled, "he|llo"},  // no paste text: consumed, no effect
        {"h^el|lo", Key::C, kCtrlShift, KeyOutcome::NotHandled, "h^el|lo"},
        {"he|llo", Key::V, kCtrlAlt, KeyOutcome::NotHandled, "he|llo"},
        {"he|llo", Key::Left, kCtrl, KeyOutcome::NotHandled, "he|llo"},
        {"he|llo", Key::Backspace, kCtrl, KeyOutcome::NotHandled, "he|llo"},
    };
    run_key_cases(cases, false, false);
}

TEST(TextFieldKeys, ShiftExtendsTheSelectionByCharacterAndToTheEnds) {
    // The first Shift move drops the anchor where the caret was: "a|bc" becomes "a^b|c", and later
    // moves keep that anchor. At the edges the keys differ. Shift+Left at the start is handled and
    // sets an anchor without moving, while Shift+Home there is not handled and sets none.
    const KeyCase cases[] = {
        {"a|bc", Key::Right, kShift, KeyOutcome::Handled, "a^b|c"},
        {"a^b|c", Key::Right, kShift, KeyOutcome::Handled, "a^bc|"},
        {"a^bc|", Key::Right, kShift, KeyOutcome::Handled, "a^bc|"},  // at the end: kept as it was
        {"aé|", Key::Left, kShift, KeyOutcome::Handled, "a|é^"},
        {"|ab", Key::Left, kShift, KeyOutcome::Handled, "^|ab"},
        {"a^bc|", Key::Left, kShift, KeyOutcome::Handled, "a^b|c"},
        {"ab|c", Key::Home, kShift, KeyOutcome::Handled, "|ab^c"},
        {"|abc", Key::Home, kShift, KeyOutcome::NotHandled, "|abc"},
        {"a|bc", Key::End, kShift, KeyOutcome::Handled, "a^bc|"},
        {"abc|", Key::End, kShift, KeyOutcome::NotHandled, "abc|"},
        {"ab|c", Key::Up, kShift, KeyOutcome::NotHandled, "ab|c"},  // one-line field
        {"ab|c", Key::Left, kShiftAlt, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Backspace, kShift, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Delete, kShift, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Enter, kShift, KeyOutcome::NotHandled, "ab|c"},
    };
    run_key_cases(cases, false, false);
}

TEST(TextFieldKeys, PlainKeysMoveByCharacterDeleteAndJumpToTheEnds) {
    // Left and Right step from the caret and do not jump to an edge of the selection: in
    // "ab^cde|f" the caret goes from 5 to 4. Backspace and Delete are refused only when the text
    // is empty; at an edge of other text they are handled without effect. With a selection they
    // remove just that. Home and End are refused when the caret is already there. Letters and
    // Space are refused as well, since typed characters come through type_char.
    const KeyCase cases[] = {
        {"aé|", Key::Left, kNone, KeyOutcome::Handled, "a|é"},  // 3 -> 1: over both bytes of é
        {"|é", Key::Right, kNone, KeyOutcome::Handled, "é|"},
        {"|ab", Key::Left, kNone, KeyOutcome::Handled, "|ab"},
        {"ab|", Key::Right, kNone, KeyOutcome::Handled, "ab|"},
        {"ab^cde|f", Key::Left, kNone, KeyOutcome::Handled, "abcd|ef"},  // from the caret, selection dropped
        {"a|€b", Key::Right, kNone, KeyOutcome::Handled, "a€|b"},
        {"a|\xF0\x9F\x98\x80", Key::Right, kNone, KeyOutcome::Handled, "a\xF0\x9F\x98\x80|"},
        {"ab|c", Key::Left, kAlt, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Up, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Down, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Enter, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"|", Key::Backspace, kNone, KeyOutcome::NotHandled, "|"},
        {"|", Key::Delete, kNone, KeyOutcome::NotHandled, "|"},
        {"|abc", Key::Backspace, kNone, KeyOutcome::Handled, "|abc"},
        {"abc|", Key::Delete, kNone, KeyOutcome::Handled, "abc|"},
        {"aé|b", Key::Backspace, kNone, KeyOutcome::Handled, "a|b"},
        {"a|éb", Key::Delete, kNone, KeyOutcome::Handled, "a|b"},
        {"a^bc|d", Key::Backspace, kNone, KeyOutcome::Handled, "a|d"},
        {"a|bc^d", Key::Delete, kNone, KeyOutcome::Handled, "a|d"},
        {"ab^|c", Key::Backspace, kNone, KeyOutcome::Handled, "a|c"},  // empty selection: anchor dropped
        {"ab|c", Key::Home, kNone, KeyOutcome::Handled, "|abc"},
        {"|abc", Key::Home, kNone, KeyOutcome::NotHandled, "|abc"},
        {"a^b|c", Key::End, kNone, KeyOutcome::Handled, "abc|"},
        {"abc|", Key::End, kNone, KeyOutcome::NotHandled, "abc|"},
        {"ab|c", Key::A, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Space, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Tab, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"a^b|c", Key::Escape, kNone, KeyOutcome::NotHandled, "a^b|c"},
        {"ab|c", Key::PageUp, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Numpad4, kNone, KeyOutcome::NotHandled, "ab|c"},
    };
    run_key_cases(cases, false, false);
}

TEST(TextFieldKeys, MultilineFieldsChangeLinesAndTakeEnter) {
    // In the first row the caret is at offset 6, column 3 of "cdef". The line above has two
    // characters, so Up stops at its end, offset 2. Down goes to the end of "g", offset 9. On the
    // first line Up goes to the start of the text, and on the last line Down goes to its end.
    // Enter replaces a selection with the line break.
    const KeyCase cases[] = {
        {"ab\ncde|f\ng", Key::Up, kNone, KeyOutcome::Handled, "ab|\ncdef\ng"},
        {"ab\ncde|f\ng", Key::Down, kNone, KeyOutcome::Handled, "ab\ncdef\ng|"},
        {"a|b\ncd", Key::Up, kNone, KeyOutcome::Handled, "|ab\ncd"},
        {"ab\nc|d", Key::Down, kNone, KeyOutcome::Handled, "ab\ncd|"},
        {"ab\ncd|", Key::Up, kShift, KeyOutcome::Handled, "ab|\ncd^"},
        {"a^b\ncd|", Key::Up, kShift, KeyOutcome::Handled, "a^b|\ncd"},
        {"ab\ncd|", Key::Home, kNone, KeyOutcome::Handled, "|ab\ncd"},  // the whole text's start
        {"a^bc|d", Key::Enter, kNone, KeyOutcome::Handled, "a\n|d"},
        {"ab|", Key::Enter, kNone, KeyOutcome::Handled, "ab\n|"},
    };
    run_key_cases(cases, true, false);
}

TEST(TextFieldKeys, PassedArrowsBelongToTheCallerButHomeAndEndStillWork) {
    // Plain arrows are refused whatever the text. Shift+Left and Shift+Right still move the caret,
    // but drop any anchor: "a^b|c" becomes "abc|". Shift+Home does select.
    const KeyCase cases[] = {
        {"ab|c", Key::Left, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"ab|c", Key::Right, kNone, KeyOutcome::NotHandled, "ab|c"},
        {"a\nb|c", Key::Up, kNone, KeyOutcome::NotHandled, "a\nb|c"},
        {"a\nb|c", Key::Down, kNone, KeyOutcome::NotHandled, "a\nb|c"},
        {"a\nb|c", Key::Up, kShift, KeyOutcome::NotHandled, "a\nb|c"},
        {"ab|c", Key::Left, kShift, KeyOutcome::Handled, "a|bc"},  // moves without selecting
        {"a^b|c", Key::Right, kShift, KeyOutcome::Handled, "abc|"},
        {"ab|c", Key::Home, kNone, KeyOutcome::Handled, "|abc"},
        {"ab|c", Key::End, kNone, KeyOutcome::Handled, "abc|"},
        {"ab|c", Key::Home, kShift, KeyOutcome::Handled, "|ab^c"},
    };
    // Run as a multiline field, so that Up and Down are refused because arrows are passed on and
    // not because there is only one line.
    run_key_cases(cases, true, true);
}

TEST(TextFieldKeys, StaleCaretsAreClampedToTheTextAndToCharacterStarts) {
    // Shortened from outside: the caret stored past the end acts from the end.
    std::string text = "abc";
    TextField field;
    field.caret = 10;
    EXPECT_EQ(field.handle_key(text, Key::Left, kNone).kind, KeyOutcome::Handled);
    // 10 is clamped to 3, the length of "abc", and Left then stores 2. The stale value is gone
    // after the first move.
    EXPECT_EQ(field.caret, 2u);

    // The default caret means the end.
    TextField fresh;
    // Left did not edit the text, so it is still "abc". Backspace from the default caret removes
    // the "c".
    EXPECT_EQ(fresh.handle_key(text, Key::Backspace, kNone).kind, KeyOutcome::Handled);
    EXPECT_EQ(text, "ab");

    // A caret inside é (byte 2 of "aéz") moves back to its start before Right acts.
    text = "a\xC3\xA9z";
    field = TextField{};
    field.caret = 2;
    // é takes bytes 1 and 2, so offset 2 is in its middle and reads as 1. Right then steps over
    // both bytes to 3; stepping from 2 without the clamp could not be told from this, hence the
    // check beforehand.
    EXPECT_EQ(field.cursor(text), 1u);
    field.handle_key(text, Key::Right, kNone);
    EXPECT_EQ(field.caret, 3u);

    // A stale anchor is clamped too; the selection never splits a character.
    field = TextField{};
    field.anchor = 2;
    field.caret = 3;
    // The anchor at 2 reads as 1, so the selection covers both bytes of é and the copy below is
    // valid UTF-8.
    EXPECT_EQ(field.selection(text), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(field.handle_key(text, Key::C, kCtrl).copied, "\xC3\xA9");

    // A target inside a character is stored at its start.
    field.move_cursor(text, 2, false);
    EXPECT_EQ(field.caret, 1u);
    // The last argument of move_cursor is false, which drops the anchor set earlier in this test
    // instead of extending the selection.
    EXPECT_FALSE(field.anchor);
}

TEST(TextFieldEditing, VerticalKeepsTheCharacterColumn) {
    const std::string_view text = "ab\ncdef\ng";  // lines start at 0, 3, 8
    // Offset 6 is column 3 on the line that starts at 3. Going up, "ab" has only two columns, so
    // the result is its end, 2. Going down, "g" starts at 8 and has one, so it is 9. Offset 4 is
    // column 1 and goes to 0 + 1 = 1. From the first line up the result is 0, and from the last
    // line down it is 9, whatever the column.
    const struct {
        std::size_t offset;
        bool up;
        std::size_t expected;
    } cases[] = {
        {6, true, 2},  {6, false, 9}, {4, true, 1}, {3, true, 0},  {1, true, 0},  {0, true, 0},
        {2, false, 5}, {1, false, 4}, {8, true, 3}, {9, true, 4}, {9, false, 9}, {8, false, 9},
        {7, false, 9}, {2, true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vertical(text, c.offset, c.up), c.expected) << c.offset << " up " << c.up;

    // Columns count characters: two bytes of é are one column.
    EXPECT_EQ(vertical("\xC3\xA9x\nabc", 3, false), 6u);
    // Offset 2 is column 2. The second line starts at byte 4, é fills 4 and 5 and x is byte 6, so
    // two characters in is byte 7. Counting bytes would give 6, just before the x.
    EXPECT_EQ(vertical("abc\n\xC3\xA9x", 2, false), 7u);
}

struct PasteCase {
    std::string_view before;
    std::string_view paste;
    bool multiline;
    // A limit on the whole text, in characters, and not on the pasted part alone.
    std::size_t max_chars;
    std::string_view after;
};

TEST(TextFieldEditing, PasteDropsControlCharactersAndRespectsTheLimit) {
    // "\r\n" turns into one line break, or one space in a one-line field, and never two. A tab
    // becomes a space, and other control characters vanish. The room for the paste is counted
    // after the selection has been removed: "a^bc|" with limit 3 keeps "a", so two of "xyz" fit.
    // In "ab^cd|e" with limit 2 the remaining "abe" is already too long, but existing text is not
    // shortened.
    const PasteCase cases[] = {
        {"|", "a\r\nb\tc\x01", true, kNoLimit, "a\nb c|"},
        {"|", "a\r\nb\tc\x01", false, kNoLimit, "a b c|"},
        {"|", "a\rb", true, kNoLimit, "a\nb|"},
        {"|", "a\rb", false, kNoLimit, "a b|"},
        {"|", "a\nb\n", false, kNoLimit, "a b |"},
        {"|", "x\x7Fy\xC2\x85z\xC2\x9F!", false, kNoLimit, "xyz!|"},  // DEL and C1 controls go
        {"|", "\xC2\xA0\xC2\xA9", false, kNoLimit, "\xC2\xA0\xC2\xA9|"},  // U+00A0 and © are text
        {"a|d", "bc", false, kNoLimit, "abc|d"},
        {"a^bc|d", "é", false, kNoLimit, "aé|d"},
        {"abc|", "d\xC3\xA9" "fgh", false, 5, "abcd\xC3\xA9|"},  // two characters, three bytes
        {"a^bc|", "xyz", false, 3, "axy|"},
        {"abc|", "x", false, 3, "abc|"},
        {"ab^cd|e", "x", false, 2, "ab|e"},  // over the limit: the selection goes, nothing comes in, no cut
        {"|", "\xC3\xA9\xC3\xA9\xC3\xA9", false, 2, "\xC3\xA9\xC3\xA9|"},
    };
    for (const auto& c : cases) {
        auto [text, field] = parse(c.before);
        field.multiline = c.multiline;
        field.max_chars = c.max_chars;
        // The key is handled even if nothing fits, so a refused paste does not fall through to the
        // caller.
        EXPECT_EQ(field.handle_key(text, Key::V, kCtrl, c.paste).kind, KeyOutcome::Handled) << c.before;
        EXPECT_EQ(render(text, field), c.after) << c.before << " + " << c.paste;
    }
}

TEST(TextFieldEditing, PastedInvalidUtf8BecomesReplacementCharacters) {
    const std::string_view fffd = "\xEF\xBF\xBD";
    const struct {
        // The number of U+FFFD follows how far each sequence is well formed. E2 82 is a proper
        // beginning of a three-byte character and gives one. C0 can never begin a character and AF
        // cannot stand alone, so they give two. After ED the byte A0 is not allowed, so ED A0 80
        // gives three.
        std::string_view paste;
        std::string expected;
    } cases[] = {
        {"a\xFF" "b", std::string("a") + std::string(fffd) + "b"},
        {"a\xC3", std::string("a") + std::string(fffd)},               // cut short at the end
        {"\xE2\x82" "x", std::string(fffd) + "x"},                      // one maximal subpart, one U+FFFD
        {"\x80\x01z", std::string(fffd) + "z"},                         // stray continuation, then a control
        {"\xC0\xAF", std::string(fffd) + std::string(fffd)},           // overlong form
        {"\xED\xA0\x80", std::string(fffd) + std::string(fffd) + std::string(fffd)},  // surrogate
    };
    for (const auto& c : cases) {
        // The paste goes between two brackets, so that a sequence cut short at its end would show
        // if it swallowed the "]" behind it.
        std::string text = "[]";
        TextField field;
        field.caret = 1;
        field.handle_key(text, Key::V, kCtrl, c.paste);
        EXPECT_EQ(text, "[" + c.expected + "]");
        // Every position a key can reach stays on a character start.
        for (std::size_t at = 0; at < text.size(); at = next_boundary(text, at))
            EXPECT_NE(static_cast<unsigned char>(text[at]) & 0xC0, 0x80) << at;
        // The caret moves by the bytes that went in, not by those pasted: "a\xC3" is two bytes but
        // becomes four, so the caret ends at 5.
        EXPECT_EQ(field.caret, 1 + c.expected.size());
    }
    // insert() itself never lets invalid bytes into the text either.
    std::string text;
    TextField field;
    // The result is true because the text changed: the lone lead byte was replaced, not dropped.
    EXPECT_TRUE(field.insert(text, "\xC3"));
    EXPECT_EQ(text, fffd);
}

TEST(TextFieldEditing, TypingIgnoresControlsAndReplacesTheSelection) {
    const struct {
        std::string_view before;
        char32_t ch;
        std::size_t max_chars;
        // The expected result of type_char. Where it is false, the text, the caret and the
        // selection must all be left alone, as the render comparison checks.
        bool changed;
        std::string_view after;
    } cases[] = {
        {"a^b|c", U'\n', kNoLimit, false, "a^b|c"},  // ignored without touching the selection
        {"a^b|c", 27, kNoLimit, false, "a^b|c"},
        {"a^b|c", 127, kNoLimit, false, "a^b|c"},
        {"a^b|c", 150, kNoLimit, false, "a^b|c"},
        {"a^b|c", 0xD800, kNoLimit, false, "a^b|c"},   // a surrogate is no character
        {"a^b|c", 0x110000, kNoLimit, false, "a^b|c"},
        {"a^bc|d", U'é', kNoLimit, true, "a\xC3\xA9|d"},
        {"a|", U'€', kNoLimit, true, "a\xE2\x82\xAC|"},
        {"|", 0x1F600, kNoLimit, true, "\xF0\x9F\x98\x80|"},
        {"|", U' ', kNoLimit, true, " |"},
        {"\xC3\xA9\xC3\xA9|", U'x', 3, true, "\xC3\xA9\xC3\xA9x|"},  // the limit counts characters, not bytes
        {"\xC3\xA9\xC3\xA9x|", U'y', 3, false, "\xC3\xA9\xC3\xA9x|"},
        {"\xC3\xA9^\xC3\xA9|x", U'y', 3, true, "\xC3\xA9y|x"},  // replacing the selection makes room
    };
    for (const auto& c : cases) {
        auto [text, field] = parse(c.before);
        // The limit is checked as if the selection were already gone. "é^é|x" is full at 3, but
        // replacing the second é leaves the count at 3, so the y is taken.
        field.max_chars = c.max_chars;
        // The cast makes the message show the code as a number; since C++20 a narrow stream does
        // not accept a char32_t.
        EXPECT_EQ(field.type_char(text, c.ch), c.changed) << c.before << " " << static_cast<unsigned>(c.ch);
        EXPECT_EQ(render(text, field), c.after) << c.before << " " << static_cast<unsigned>(c.ch);
    }
}

TEST(TextFieldEditing, BoundariesStepWholeCharacters) {
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z at 0 1 3 6 10
    // One character of each UTF-8 length, 1 to 4 bytes, with another single byte behind the
    // longest.
    const std::size_t starts[] = {0, 1, 3, 6, 10, 11};
    // The last start, 11, is the length of the text. Each neighbouring pair is checked in both
    // directions, so next_boundary and prev_boundary must undo each other.
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(next_boundary(text, starts[i]), starts[i + 1]);
        EXPECT_EQ(prev_boundary(text, starts[i + 1]), starts[i]);
    }
    // At the ends both functions stay where they are. A loop that steps with next_boundary must
    // therefore test against the size, as the paste test does.
    EXPECT_EQ(next_boundary(text, 11), 11u);
    EXPECT_EQ(prev_boundary(text, 0), 0u);
    EXPECT_EQ(char_count(text), 5u);
    // These are all the offsets that fall inside a character. None may come back unchanged, or an
    // edit there would split the character.
    for (std::size_t inside : {2u, 4u, 5u, 7u, 8u, 9u}) EXPECT_NE(clamp_offset(text, inside), inside);
    EXPECT_EQ(clamp_offset(text, kEnd), 11u);
}

}  // namespace
}  // namespace kemu::ui::widgets::field::cursor
