/*
 * Checks how physical key codes and typed text become the program's own keys and characters.
 * Tables of cases drive translate_key, translate_key_event and typed_characters, whose expected
 * results depend on the arguments alone. KeyLatch is instead fed ordered presses and releases,
 * because its answer for a key depends on the calls made before. Codes and characters are kept
 * apart throughout: the code says which key moved, the characters say what it typed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "platform/keys.hpp"

namespace kemu::platform {
namespace {

TEST(TranslateKey, MapsEveryPhysicalKeyOfTheTableAndNothingElse) {
    struct Case {
        const char* code;
        Key key;
    };
    // The rows take the ends of runs, such as KeyA and KeyZ, rather than each member. Two codes
    // may give one key: Enter and NumpadEnter both give Key::Enter.
    const Case cases[] = {
        {"KeyA", Key::A},           {"KeyZ", Key::Z},           {"Digit0", Key::Digit0},
        {"Digit9", Key::Digit9},    {"ArrowLeft", Key::Left},   {"ArrowDown", Key::Down},
        {"Space", Key::Space},      {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},    {"Tab", Key::Tab},          {"Backspace", Key::Backspace},
        {"F1", Key::F1},            {"F10", Key::F10},          {"F12", Key::F12},
        {"Numpad0", Key::Numpad0},  {"Numpad9", Key::Numpad9},  {"Home", Key::Home},
        {"End", Key::End},          {"Delete", Key::Delete},    {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown}, {"Equal", Key::Equal},     {"Minus", Key::Minus},
        // Near misses must not slip through.
        {"F13", Key::Unknown},      {"F0", Key::Unknown},       {"F01", Key::Unknown},
        {"Keya", Key::Unknown},     {"KeyAA", Key::Unknown},    {"Numpad10", Key::Unknown},
        {"NumpadAdd", Key::Unknown}, {"BracketLeft", Key::Unknown}, {"", Key::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(translate_key(c.code), c.key) << c.code;
}

TEST(TranslateKey, EachOfTheSeventyFiveKeysHasANameOfItsOwn) {
    EXPECT_EQ(kKeyCount, 75);
    std::set<std::string_view> names;
    for (int i = 0; i < kKeyCount; ++i) {
        // The cast relies on the enumerators running from 0 to kKeyCount - 1 without a gap.
        const std::string_view name = key_text(static_cast<Key>(i));
        EXPECT_FALSE(name.empty()) << i;
        // insert reports false in second for a duplicate. The set holds views, not copies, so the
        // names must outlive the loop.
        EXPECT_TRUE(names.insert(name).second) << i << " shares the name " << name;
    }
    EXPECT_EQ(key_text(Key::Numpad5), "Numpad5");
}

TEST(TranslateKeyEvent, NumpadDigitsActAsMainRowDigitsOnlyWhileTheyTypeADigit) {
    struct Case {
        const char* code;
        const char* characters;
        Key key;
    };
    // A digit replaces the numpad key only if the code is a numpad digit and the characters are
    // exactly one digit; KeyQ typing "1" therefore stays Q.
    const Case cases[] = {
        {"Numpad5", "5", Key::Digit5},     // Num Lock on
        {"Numpad5", "", Key::Numpad5},     // Num Lock off: a named key
        {"Numpad7", "3", Key::Digit7},     // by the physical key's digit, not the character
        {"Numpad5", "55", Key::Numpad5},   // not exactly one byte
        {"Numpad5", "x", Key::Numpad5},    // not a digit
        {"Digit5", "%", Key::Digit5},
        {"KeyQ", "1", Key::Q},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate_key_event(c.code, LogicalKey{c.characters}), c.key) << c.code << " " << c.characters;
    }
}

TEST(KeyLatch, ReleaseReportsWhatThePressReportedEvenAfterNumLockChanged) {
    KeyLatch latch;
    EXPECT_EQ(latch.key("Numpad5", LogicalKey{"5"}, true), Key::Digit5);
    // A repeat with Num Lock now off keeps the first translation.
    EXPECT_EQ(latch.key("Numpad5", LogicalKey{}, true), Key::Digit5);
    // The release must name the key that was pressed: reporting Numpad5 here would leave Digit5
    // held for whoever tracks the pair.
    EXPECT_EQ(latch.key("Numpad5", LogicalKey{}, false), Key::Digit5);
    // Released: the next press translates afresh.
    EXPECT_EQ(latch.key("Numpad5", LogicalKey{}, true), Key::Numpad5);
}

TEST(KeyLatch, ClearForgetsHeldKeysSoTheLaterReleaseIsTranslatedAfresh) {
    KeyLatch latch;
    EXPECT_EQ(latch.key("Numpad2", LogicalKey{"2"}, true), Key::Digit2);
    latch.clear();
    // With empty characters a fresh translation gives Numpad2, whereas a remembered press would
    // still give Digit2.
    EXPECT_EQ(latch.key("Numpad2", LogicalKey{}, false), Key::Numpad2);
    // A release that was never pressed is translated too.
    EXPECT_EQ(latch.key("KeyW", LogicalKey{"w"}, false), Key::W);
}

TEST(TypedCharacters, DeliversPrintableTextOnlyWithoutCtrlOrAlt) {
    struct Case {
        const char* name;
        std::string text;
        Modifiers modifiers;
        std::u32string expected;
    };
    // Modifiers are listed as ctrl, shift, alt. The C1 row encodes U+0085 and U+009F around an x;
    // in the last row 0xC3 opens a two-byte sequence that z cannot complete, yet z itself is kept.
    const Case cases[] = {
        {"plain", "a", {}, U"a"},
        {"shift does not matter", "A", {false, true, false}, U"A"},
        {"ctrl suppresses", "a", {true, false, false}, U""},
        {"alt suppresses", "a", {false, false, true}, U""},
        {"tab, enter, escape, backspace", "\t\r\x1b\x08", {}, U""},
        {"delete", "\x7f", {}, U""},
        {"C1 controls", "\xc2\x85x\xc2\x9f", {}, U"x"},
        {"U+00A0 is text", "\xc2\xa0", {}, U"\u00a0"},
        {"several characters in order", "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {}, U"h\u00e9\u20ac\U0001F600"},
        {"invalid bytes are dropped", "a\xff\xc3z", {}, U"az"},
    };
    for (const auto& c : cases) {
        const auto got = typed_characters(c.text, c.modifiers);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kemu::platform
