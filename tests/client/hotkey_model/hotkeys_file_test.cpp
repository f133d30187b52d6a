/*
 * Checks how key combinations and hotkey lines become text and come back, how a key press picks a
 * line, and how a list goes to disk and returns. The combination's label is the first field of
 * every line, so the decoding tests build on the label tests before them. Decoding drops a line it
 * cannot use and keeps the rest in file order, which matters because matching takes the first of
 * several equal lines. The disk tests run in a temporary config home and read the log as well as
 * the returned state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/persist/hotkeys.hpp"
#include "client/persist/paths.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::hotkey_model {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace fs = std::filesystem;

// The flags come in the order of KeyCombo's own fields: ctrl, shift, alt.
constexpr KeyCombo file_combo(Key key, bool ctrl = false, bool shift = false, bool alt = false) {
    return KeyCombo{std::uint8_t(ctrl), std::uint8_t(shift), std::uint8_t(alt), key};
}

TEST(KeyComboText, LabelsAlwaysPutModifiersInOneOrder) {
    EXPECT_EQ(combo_label(file_combo(Key::F12, true, true, true)), "Ctrl+Shift+Alt+F12");
    EXPECT_EQ(combo_label(file_combo(Key::Numpad5, true, true)), "Ctrl+Shift+Numpad5");
    EXPECT_EQ(combo_label(file_combo(Key::Digit1, false, false, true)), "Alt+1");
    // A key without a name still gets a label for display, with a question mark in the key's
    // place.
    EXPECT_EQ(combo_label(file_combo(Key::Unknown, true)), "Ctrl+?");
    EXPECT_EQ(key_name(Key::Unknown), std::nullopt);
    // Every named key reads back from its own label.
    for (int k = 0; k < kemu::platform::kKeyCount - 1; ++k) {
        // The remainders vary the modifiers from key to key: 0 gets Shift and Alt, 1 gets Ctrl
        // alone, 2 gets none and 15 gets all three.
        const KeyCombo c = file_combo(static_cast<Key>(k), k % 2, k % 3 == 0, k % 5 == 0);
        EXPECT_EQ(combo_from_label(combo_label(c)), c) << combo_label(c);
    }
}

TEST(KeyComboText, ParsingTakesModifiersAnywhereAndTheLastKeyPart) {
    struct Case {
        std::string label;
        std::optional<KeyCombo> want;
    };
    // The last part that is not a modifier decides. "Foo+A" gives A, but "A+Foo" gives nothing,
    // although A alone would be valid. Names are case-sensitive and not trimmed, and a label with
    // modifiers alone has no key.
    const std::vector<Case> cases = {
        {"Shift+Ctrl+A", file_combo(Key::A, true, true)},
        {"A+B", file_combo(Key::B)},
        {"Foo+A", file_combo(Key::A)},
        {"Ctrl+Ctrl+Q", file_combo(Key::Q, true)},
        {"F10", file_combo(Key::F10)},
        {"Alt+Minus", file_combo(Key::Minus, false, false, true)},
        {"A+Foo", std::nullopt},
        {"ctrl+a", std::nullopt},
        {"Ctrl+a", std::nullopt},
        {" F1", std::nullopt},
        {"F1 ", std::nullopt},
        {"F13", std::nullopt},
        {"Ctrl", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(combo_from_label(c.label), c.want) << '"' << c.label << '"';
    // Reading accepts the modifiers in any order, and writing brings them back to the fixed one.
    EXPECT_EQ(combo_label(*combo_from_label("Shift+Ctrl+A")), "Ctrl+Shift+A");
}

TEST(HotkeyMatching, CtrlFallsBackToThePlainLineOnlyWhenNoCtrlLineExists) {
    const Hotkey plain_q{file_combo(Key::Q), Say{"plain", true}};
    const Hotkey ctrl_q{file_combo(Key::Q, true), Say{"ctrl", true}};
    const Hotkey second_q{file_combo(Key::Q), Say{"second", false}};
    const Modifiers ctrl{.ctrl = true};
    const Modifiers ctrl_shift{.ctrl = true, .shift = true};

    const HotkeyConfig both{{plain_q, ctrl_q}};
    // The asserts stop the test before a null result is dereferenced in the next line.
    ASSERT_NE(both.matching(Key::Q, ctrl), nullptr);
    // The line with Ctrl wins although the plain one stands first in the list.
    EXPECT_EQ(*both.matching(Key::Q, ctrl), ctrl_q);
    EXPECT_EQ(*both.matching(Key::Q, {}), plain_q);

    const HotkeyConfig only_plain{{plain_q, second_q}};
    ASSERT_NE(only_plain.matching(Key::Q, ctrl), nullptr);
    // Compares addresses, because the result points into the config's own lines. It is valid only
    // as long as that list lives unchanged.
    EXPECT_EQ(only_plain.matching(Key::Q, ctrl), &only_plain.lines[0]);  // the first of two duplicates
    // The fallback is for Ctrl alone; Ctrl with Shift, or Alt, needs a line of its own.
    EXPECT_EQ(only_plain.matching(Key::Q, ctrl_shift), nullptr);
    EXPECT_EQ(only_plain.matching(Key::Q, {.alt = true}), nullptr);
    EXPECT_EQ(only_plain.matching(Key::W, {}), nullptr);

    const HotkeyConfig only_ctrl{{ctrl_q}};
    // It does not work the other way: a plain key press never fires a line with Ctrl.
    EXPECT_EQ(only_ctrl.matching(Key::Q, {}), nullptr);
}

TEST(HotkeysCodec, DecodesEachLineByItsKind) {
    struct Case {
        std::string line;
        std::optional<Hotkey> want;
    };
    // Takes the id before the count, while the text has the count before the id: "item|20|100" is
    // 20 of item 100.
    const auto item = [](KeyCombo c, std::uint16_t id, std::uint8_t count, ItemUseMode mode) {
        return Hotkey{c, Item{id, count, mode}};
    };
    // The text of a say line is everything after the third bar, further bars and spaces included,
    // and its flag is true only for exactly "1". An item line treats its numbers differently: a
    // count that is 0, past 255 or no number becomes 1 and the line stays, but an id outside 1 to
    // 65535 drops the whole line. Spaces around both numbers are accepted, as is a leading plus.
    const std::vector<Case> cases = {
        {"F1|say|1|a|b|c", Hotkey{file_combo(Key::F1), Say{"a|b|c", true}}},
        // Control characters would break the file's lines when it is written back.
        {"F1|say|1|a\rb\x01" "c", Hotkey{file_combo(Key::F1), Say{"abc", true}}},
        {"F1|say|yes|hi", Hotkey{file_combo(Key::F1), Say{"hi", false}}},
        {"F1|say| 1| spaced ", Hotkey{file_combo(Key::F1), Say{" spaced ", false}}},
        {"F1|say|01|x", Hotkey{file_combo(Key::F1), Say{"x", false}}},
        {"F1|say|1|", Hotkey{file_combo(Key::F1), Say{"", true}}},
        {"Ctrl+F2|item-target|1|250", item(file_combo(Key::F2, true), 250, 1, ItemUseMode::OnTarget)},
        {"Shift+Numpad3|item|20|100", item(file_combo(Key::Numpad3, false, true), 100, 20, ItemUseMode::Use)},
        {"F2|item-self|255|65535", item(file_combo(Key::F2), 65535, 255, ItemUseMode::OnSelf)},
        {"F2|item-with|+3|+9", item(file_combo(Key::F2), 9, 3, ItemUseMode::WithCrosshair)},
        {"F2|item|0|100", item(file_combo(Key::F2), 100, 1, ItemUseMode::Use)},
        {"F2|item|300|100", item(file_combo(Key::F2), 100, 1, ItemUseMode::Use)},
        {"F2|item||100", item(file_combo(Key::F2), 100, 1, ItemUseMode::Use)},
        {"F2|item|+|100", item(file_combo(Key::F2), 100, 1, ItemUseMode::Use)},
        {"F2|item|-4|100", item(file_combo(Key::F2), 100, 1, ItemUseMode::Use)},
        {"F2|item| +7 | 42 ", item(file_combo(Key::F2), 42, 7, ItemUseMode::Use)},
        {"F2|item|5|0", std::nullopt},
        {"F2|item|5|70000", std::nullopt},
        {"F2|item|5|-3", std::nullopt},
        {"F2|item|5|", std::nullopt},
        {"F2|item|5|4x", std::nullopt},
        {"F3|Item|1|42", std::nullopt},
        {"F3|use|1|42", std::nullopt},
        {"F3|say|1", std::nullopt},
        {"F3|say", std::nullopt},
        {" F3|say|1|hi", std::nullopt},
        {"F13|say|1|hi", std::nullopt},
    };
    for (const Case& c : cases) {
        const HotkeyConfig got = decode_hotkeys(c.line);
        if (c.want) {
            ASSERT_EQ(got.lines.size(), 1u) << c.line;
            EXPECT_EQ(got.lines[0], *c.want) << c.line;
        } else {
            EXPECT_TRUE(got.lines.empty()) << c.line;
        }
    }
}

TEST(HotkeysCodec, SkipsCommentsAndBlanksAndStripsCarriageReturns) {
    const HotkeyConfig got = decode_hotkeys(
        "# mine\n"
        "   # indented comment\n"
        "#\n"
        "\n"
        "   \t \n"
        "F1|say|1|dos\r\n"
        "F2|say|1|two\r\r\n"
        "bad line\n"
        "F1|say|0|again\n"
        "F3|say|1|last\r");
    // Ten lines go in and four come out. The second one loses both of its carriage returns, and
    // the last needs no newline after it.
    ASSERT_EQ(got.lines.size(), 4u);
    EXPECT_EQ(got.lines[0], (Hotkey{file_combo(Key::F1), Say{"dos", true}}));
    EXPECT_EQ(got.lines[1], (Hotkey{file_combo(Key::F2), Say{"two", true}}));
    EXPECT_EQ(got.lines[2], (Hotkey{file_combo(Key::F1), Say{"again", false}}));
    EXPECT_EQ(got.lines[3], (Hotkey{file_combo(Key::F3), Say{"last", true}}));
    // Duplicated combinations are both kept; the first one fires.
    EXPECT_EQ(got.matching(Key::F1, {}), &got.lines[0]);
}

// Only text already in this form comes back unchanged. A count of 0, for instance, is read as 1
// and would be written as 1. The sample includes a say line with no text and two lines for F1,
// which must both survive.
TEST(HotkeysCodec, CanonicalTextSurvivesADecodeAndEncode) {
    const std::string canonical =
        "F1|say|1|hello|there\n"
        "Ctrl+F2|item-target|1|250\n"
        "Shift+Numpad3|item|20|100\n"
        "Alt+0|say|0|\n"
        "F1|item-with|255|65535\n"
        "Ctrl+Shift+Alt+Minus|item-self|3|7\n";
    EXPECT_EQ(encode_hotkeys(decode_hotkeys(canonical)), canonical);
    EXPECT_EQ(encode_hotkeys({}), "");
}

class HotkeysFile : public testing::TempConfigHome {};

TEST_F(HotkeysFile, SavedListLoadsBackFromTheCharactersFile) {
    const fs::path path = persist::hotkeys_path_for("Aurel", "Ann Lee");
    EXPECT_EQ(path, config / "hotkeys" / "Aurel" / "Ann Lee.txt");

    // Starts before the first load and stays alive to the end, so the messages of both the save
    // and the load are found in it.
    testing::LogCapture log;
    const persist::HotkeysLoad missing = persist::load_hotkeys_from(path);
    // A file that does not exist is an ordinary empty list, not an unreadable one.
    EXPECT_FALSE(missing.unreadable);
    EXPECT_TRUE(missing.config.lines.empty());

    // The bar inside the text and the item's id and count show in the file below that nothing is
    // escaped and that the count is written first.
    const HotkeyConfig list{{Hotkey{file_combo(Key::F1), Say{"asha ula|x", true}},
                             Hotkey{file_combo(Key::A, true, false, true), Item{3160, 1, ItemUseMode::OnTarget}}}};
    ASSERT_TRUE(persist::save_hotkeys_to(path, list));
    EXPECT_EQ(testing::read_file(path), "F1|say|1|asha ula|x\nCtrl+Alt+A|item-target|1|3160\n");
    // No temporary file may remain beside the saved one.
    EXPECT_FALSE(fs::exists(path.parent_path() / "Ann Lee.tmp"));
    EXPECT_TRUE(log.contains("hotkeys: saved"));

    const persist::HotkeysLoad loaded = persist::load_hotkeys_from(path);
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_EQ(loaded.config, list);
    EXPECT_TRUE(log.contains("hotkeys: loaded"));
}

TEST_F(HotkeysFile, UnreadableFileIsReportedAndLeftAlone) {
    // A directory in the file's place cannot be read, whatever rights the tests run with.
    const fs::path path = persist::hotkeys_path_for("Aurel", "Ann");
    // Writing a file below the path turns the path itself into a directory.
    testing::write_file(path / "keep", "F1|say|1|keep me\n");

    testing::LogCapture log;
    const persist::HotkeysLoad loaded = persist::load_hotkeys_from(path);
    // The list is empty here just as for a missing file, so this flag is the one thing that tells
    // a caller the two apart.
    EXPECT_TRUE(loaded.unreadable);
    EXPECT_TRUE(loaded.config.lines.empty());
    EXPECT_TRUE(log.contains("hotkeys: unreadable, left untouched for this session")) << log.text();
    // Loading must not move or replace what stands at the path.
    EXPECT_EQ(testing::read_file(path / "keep"), "F1|say|1|keep me\n");
}

}  // namespace
}  // namespace vandel::hotkey_model
