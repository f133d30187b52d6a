/*
 * Checks the action bar: its text form, edits to its cells, the one-time moves of function keys
 * into it, its labels and the spell table it draws on. A bar has twelve cells, and a key belongs
 * to the cell's position: a filled cell carries it in its binding, an empty one in the separate
 * `keys` array, and `key_of` answers for both. Edits change the bar in place, so the steps inside
 * a test build on one another. Reading a saved bar takes a spell table as well, because the text
 * holds a spell's words but not its name.
 */
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/actionbar/action_bar.hpp"
#include "client/spell_model/table.hpp"
#include "game/catalog.hpp"

namespace vandel::actionbar {
namespace {

using hotkey_model::ItemUseMode;
using hotkey_model::KeyCombo;
using kemu::platform::Key;

// The first field is the Ctrl modifier; the two after it stay zero, so the combination matches
// only a press without them.
constexpr KeyCombo key(Key k, bool ctrl = false) { return KeyCombo{std::uint8_t(ctrl), 0, 0, k}; }

// A single row is enough to turn the saved words "asha ula" back into the name "Ash Mend" when a
// bar is decoded.
const std::array<spell_model::Spell, 1> kTable = {{{"Ash Mend", "asha ula", 2, false}}};

TEST(ActionBarCodec, WritesEachKindAndReadsItBack) {
    ActionBarConfig bar;
    bar.default_keys_filled = true;
    bar.cells[0] = ActionBinding{"", SpellSlot{"asha ula", "Ash Mend"}, key(Key::F1), ItemUseMode::Use};
    bar.cells[1] = ActionBinding{"", ItemSlot{250, 1}, key(Key::F2), ItemUseMode::OnTarget};
    bar.cells[2] = ActionBinding{"", TextSlot{"hello: there|x", true}, std::nullopt, ItemUseMode::Use};
    bar.cells[3] = ActionBinding{"", BattleSlot{BattleAction::Next}, key(Key::Tab, true), ItemUseMode::Use};
    bar.keys[4] = key(Key::F5);
    bar.cells[6] = ActionBinding{"Ann Lee", SpellSlot{"asha ula", "Ash Mend"}, std::nullopt, ItemUseMode::Use};
    // A line is cell, kind, key and payload, with "-" for no key. The payload runs to the end of
    // the line and only its first colon splits it, so the text in cell 2 may itself contain ':'
    // and '|'. Cell 4 is empty but has a key, which needs the separate kind "key".
    const std::string text =
        "# default keys filled\n"
        "0|spell|F1|asha ula\n"
        "1|item-target|F2|250:1\n"
        "2|text|-|1:hello: there|x\n"
        "3|battle|Ctrl+Tab|next\n"
        "4|key|F5|\n"
        "6|spell|-|asha ula \"Ann Lee\"\n";
    EXPECT_EQ(encode_action_bar(bar), text);
    EXPECT_EQ(decode_action_bar(text, kTable), bar);
    // Cells 0, 1, 2, 3 and 6 count; cell 4 has only a key and does not.
    EXPECT_EQ(bar.bound(), 5u);
    EXPECT_EQ(encode_action_bar({}), "");
    EXPECT_EQ(decode_action_bar(""), ActionBarConfig{});
}

TEST(ActionBarCodec, ReadsOrSkipsEachLine) {
    struct Case {
        std::string line;
        std::optional<ActionBinding> want;  // the binding of the line's cell (3 unless said otherwise)
        std::size_t cell = 3;
    };
    const auto item = [](std::uint16_t id, std::uint8_t count, std::optional<KeyCombo> k) {
        return ActionBinding{"", ItemSlot{id, count}, k, ItemUseMode::Use};
    };
    const auto text = [](std::string t, bool send) { return ActionBinding{"", TextSlot{t, send}, std::nullopt, ItemUseMode::Use}; };
    // No table is passed in these cases, so the name falls back to the words.
    const auto spell = [](std::string words, std::string param) {
        return ActionBinding{param, SpellSlot{words, words}, std::nullopt, ItemUseMode::Use};
    };
    // A bad cell number, kind or required payload drops the line, while a lesser fault costs only
    // its own part: the unknown key "Foo" leaves the item without a key, and the unreadable count
    // in "100:x" becomes 1. A written count of 0 is kept, but item id 0 is refused. A spell's
    // parameter needs both quotes and words before it; otherwise the quotes stay part of the
    // words.
    const std::vector<Case> cases = {
        {"a|item|F1|100:2", std::nullopt},
        {"12|item|F1|100:2", std::nullopt},
        {"-1|item|F1|100:2", std::nullopt},
        {"3|Item|F1|100:2", std::nullopt},
        {"+3|item|F1|100:2", item(100, 2, key(Key::F1))},
        {" 3 |item| F1 |100:2", item(100, 2, key(Key::F1))},
        {"3|item|Foo|100:2", item(100, 2, std::nullopt)},
        {"3|item|-|100", item(100, 1, std::nullopt)},
        {"3|item|-|100:0", item(100, 0, std::nullopt)},
        {"3|item|-|100:x", item(100, 1, std::nullopt)},
        {"3|item|-|0:5", std::nullopt},
        {"3|item|-", std::nullopt},
        {"5|text|-|hello", std::nullopt, 5},
        {"5|text|-| 1 :a:b|c", text("a:b|c", true), 5},
        {"5|text|-|yes:hi", text("hi", false), 5},
        {"5|text|-|1:a\rb\x7f" "c", text("abc", true), 5},  // no control character survives to be written back
        {"6|spell|-| go \"Ann \"  ", spell("go", "Ann "), 6},
        {"6|spell|-|go far\"", spell("go far\"", ""), 6},
        {"6|spell|-|\"Ann\"", spell("\"Ann\"", ""), 6},
        {"6|spell|-|  ", std::nullopt, 6},
        {"7|battle|-|next", ActionBinding{"", BattleSlot{BattleAction::Next}, std::nullopt, ItemUseMode::Use}, 7},
        {"7|battle|-| stop ", ActionBinding{"", BattleSlot{BattleAction::Stop}, std::nullopt, ItemUseMode::Use}, 7},
        {"7|battle|-|Next", std::nullopt, 7},
        {"7|battle|-|first", std::nullopt, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_action_bar(c.line).cells.at(c.cell), c.want) << c.line;
    }
}

TEST(ActionBarCodec, LaterLinesForACellDecideItAndFlagsAreKept) {
    // Cell 2 ends with item 6 on F4: the later item line replaces the earlier one, and the F7 line
    // after it does not touch a filled cell's key. For the empty cell 8 the "-" line takes F8 away
    // again. Indented flags and mixed line endings are accepted.
    const ActionBarConfig bar = decode_action_bar(
        "  # manager keys moved\r\n"
        "2|key|F3|\n"
        "2|item|-|5:1\n"
        "2|item|F4|6:1\r\n"
        "2|key|F7|\n"
        "8|key|F8|\n"
        "8|key|-|\n");
    EXPECT_TRUE(bar.manager_keys_moved);
    EXPECT_FALSE(bar.default_keys_filled);
    ASSERT_TRUE(bar.cells[2]);
    EXPECT_EQ(bar.cells[2]->slot, (ActionSlot{ItemSlot{6, 1}}));
    EXPECT_EQ(bar.key_of(2), key(Key::F4));
    EXPECT_EQ(bar.keys[2], std::nullopt);
    EXPECT_EQ(bar.key_of(8), std::nullopt);
}

TEST(ActionBarEdits, KeysStayWithCellPositions) {
    ActionBarConfig bar;
    bar.cells[0] = ActionBinding{"", ItemSlot{100, 1}, key(Key::F1), ItemUseMode::OnTarget};
    bar.keys[1] = key(Key::F2);

    // The item moves from cell 0 to cell 1, but F1 and F2 stay where they were. F2 passes from
    // `keys[1]` into the item's binding, so that one cell never has its key in two places.
    swap_slots(bar, 0, 1);
    EXPECT_FALSE(bar.cells[0]);
    EXPECT_EQ(bar.key_of(0), key(Key::F1));
    ASSERT_TRUE(bar.cells[1]);
    EXPECT_EQ(bar.cells[1]->slot, (ActionSlot{ItemSlot{100, 1}}));
    EXPECT_EQ(bar.key_of(1), key(Key::F2));
    EXPECT_EQ(bar.keys[1], std::nullopt);

    set_payload(bar, 1, ItemSlot{200, 3});  // an item replacing an item keeps its mode
    EXPECT_EQ(bar.cells[1]->mode, ItemUseMode::OnTarget);
    EXPECT_EQ(bar.key_of(1), key(Key::F2));

    clear_slot(bar, 1);
    EXPECT_FALSE(bar.cells[1]);
    // The emptied cell still owns F2, and the lookup compares modifiers too, so Ctrl+F2 finds
    // nothing.
    EXPECT_EQ(slot_for_combo(bar, Key::F2, {}), 1u);
    EXPECT_EQ(slot_for_combo(bar, Key::F2, {.ctrl = true}), std::nullopt);

    bar.cells[4] = ActionBinding{"Ann", SpellSlot{"asha ula", "asha ula"}, std::nullopt, ItemUseMode::Use};
    set_spell_param(bar, 4, "  \"Bo b\"  ");
    EXPECT_EQ(bar.cells[4]->param, "Bo b");
    set_spell_param(bar, 4, "   ");
    EXPECT_EQ(bar.cells[4]->param, "");
    bar.cells[4]->param = "Ann";
    // Replacing a spell by an item drops the parameter, which would mean nothing there; setting
    // one on the item afterwards has no effect.
    set_payload(bar, 4, ItemSlot{7, 1});
    EXPECT_EQ(bar.cells[4]->param, "");
    EXPECT_EQ(bar.cells[4]->mode, ItemUseMode::Use);
    set_spell_param(bar, 4, "x");
    EXPECT_EQ(bar.cells[4]->param, "");

    // Index 12 is one past the last cell, and each of these edits must then leave the whole bar
    // alone, the valid cell 0 of the swap included.
    const ActionBarConfig before = bar;
    set_payload(bar, 12, TextSlot{"x", true});
    clear_slot(bar, 12);
    swap_slots(bar, 0, 12);
    EXPECT_EQ(bar, before);
}

TEST(ActionBarEdits, BindingAKeyMovesItUnlessAHotkeyLineHasIt) {
    ActionBarConfig bar;
    bar.cells[7] = ActionBinding{"", TextSlot{"hi", true}, key(Key::F6), ItemUseMode::Use};
    // F6 is taken from cell 7 without asking, because a combination may belong to just one cell.
    EXPECT_TRUE(std::holds_alternative<Bound>(bind_combo(bar, 0, key(Key::F6), {})));
    EXPECT_EQ(bar.key_of(0), key(Key::F6));
    EXPECT_EQ(bar.key_of(7), std::nullopt);

    const hotkey_model::HotkeyConfig lines{{hotkey_model::Hotkey{key(Key::F9), hotkey_model::Say{"a", true}},
                                      hotkey_model::Hotkey{key(Key::F6), hotkey_model::Say{"b", true}}}};
    const ActionBarConfig before = bar;
    // A hotkey line, unlike a cell, does not give up its key: the result names the line by its
    // index, here 1 for the second, and the bar stays as it was.
    const BindResult clash = bind_combo(bar, 3, key(Key::F6), lines);
    ASSERT_TRUE(std::holds_alternative<TakenByHotkey>(clash));
    EXPECT_EQ(std::get<TakenByHotkey>(clash).line, 1u);
    EXPECT_TRUE(std::holds_alternative<OutOfRange>(bind_combo(bar, 12, key(Key::F1), {})));
    EXPECT_EQ(bar, before);
}

TEST(ActionBarMigrations, FirstBarGetsTheFreeFKeysOnce) {
    ActionBarConfig bar;
    const hotkey_model::HotkeyConfig lines{{hotkey_model::Hotkey{key(Key::F3), hotkey_model::Say{"a", true}}}};
    const std::vector<KeyCombo> other = {key(Key::F5)};
    // A cell that already has a key keeps it, so cell 11 does not get plain F12.
    bar.keys[11] = key(Key::F12, true);
    ASSERT_TRUE(fill_default_cell_keys(bar, lines, other));
    for (std::size_t i = 0; i < 11; ++i) {
        // F3 belongs to a hotkey line and F5 to another bar, so cells 2 and 4 go without a key
        // instead of taking the next free one.
        const bool skipped = i == 2 || i == 4;
        EXPECT_EQ(bar.key_of(i), skipped ? std::nullopt : std::optional(key(static_cast<Key>(int(Key::F1) + i)))) << i;
    }
    EXPECT_EQ(bar.key_of(11), key(Key::F12, true));
    const ActionBarConfig after = bar;
    // F3 and F5 are free in this call, yet nothing is filled: the bar remembers that it had its
    // turn, so keys the user removes later do not come back.
    EXPECT_FALSE(fill_default_cell_keys(bar, {}, {}));
    EXPECT_EQ(bar, after);
}

TEST(ActionBarMigrations, ManagerFKeyLinesMoveIntoTheFirstBarOnce) {
    ActionBarConfig bar;
    bar.keys[9] = key(Key::F1);  // F1 held by another cell keeps cell 0 from taking the F1 line...
    hotkey_model::HotkeyConfig lines{{hotkey_model::Hotkey{key(Key::F2), hotkey_model::Say{"hi", true}},
                                 hotkey_model::Hotkey{key(Key::F3), hotkey_model::Item{100, 4, ItemUseMode::OnSelf}},
                                 hotkey_model::Hotkey{KeyCombo{0, 1, 0, Key::F2}, hotkey_model::Say{"shifted", false}},
                                 hotkey_model::Hotkey{key(Key::F1), hotkey_model::Say{"stays", false}},
                                 hotkey_model::Hotkey{key(Key::F4), hotkey_model::Say{"elsewhere", false}}}};
    const std::vector<KeyCombo> other = {key(Key::F4)};  // ...and F4 on another bar keeps cell 3 empty
    ASSERT_TRUE(move_manager_fkeys_to_cells(bar, lines, other));
    ASSERT_TRUE(bar.cells[1]);
    EXPECT_EQ(*bar.cells[1], (ActionBinding{"", TextSlot{"hi", true}, key(Key::F2), ItemUseMode::Use}));
    ASSERT_TRUE(bar.cells[2]);
    EXPECT_EQ(*bar.cells[2], (ActionBinding{"", ItemSlot{100, 4}, key(Key::F3), ItemUseMode::OnSelf}));
    EXPECT_FALSE(bar.cells[0]);
    EXPECT_FALSE(bar.cells[3]);
    // Two of the five lines moved into cells. The F2 line with a modifier is no plain function key
    // and stays, now first, followed by the F1 and F4 lines whose keys are held elsewhere.
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(lines.lines[0].combo, (KeyCombo{0, 1, 0, Key::F2}));
    EXPECT_TRUE(bar.manager_keys_moved);
    EXPECT_FALSE(move_manager_fkeys_to_cells(bar, lines, other));
    EXPECT_EQ(lines.lines.size(), 3u);
}

TEST(ActionBarLabels, CellsDescribeTheirActions) {
    const auto& row = kemu::game::catalog::MARKET_CATALOG.front();
    std::string_view name = row.name;
    // Labels leave out the article of the catalog name, so the expected text is built from the
    // name without it.
    if (name.starts_with("an ")) name.remove_prefix(3);
    else if (name.starts_with("a ")) name.remove_prefix(2);
    EXPECT_EQ(slot_label(ItemSlot{row.id, 1}), fmt::format("#{}", name));
    EXPECT_EQ(slot_label(ItemSlot{row.id, 5}), fmt::format("#{} x5", name));
    // The next check needs an id without a catalog name; should 7 ever get one, this stops the
    // test before a misleading failure.
    ASSERT_FALSE(kemu::game::catalog::name(7));
    EXPECT_EQ(item_label(7, 0), "#7");
    EXPECT_EQ(slot_label(SpellSlot{"asha ula", "Ash Mend"}), "Ash Mend");
    EXPECT_EQ(slot_label(TextSlot{"hi there", false}), "hi there");
    EXPECT_EQ(slot_label(BattleSlot{BattleAction::Prev}), "Previous monster from battle");
    EXPECT_EQ(slot_label(BattleSlot{BattleAction::Stop}), "Stop attack");
}

}  // namespace
}  // namespace vandel::actionbar

namespace vandel::actionbar {
namespace {

TEST(SpellTable, HoldsEveryRowOnceSortedByNameWithLowerCaseWords) {
    const auto table = spell_model::table();
    ASSERT_EQ(table.size(), 135u);
    std::set<std::string_view> words;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        if (i > 0) {
            // Strictly less proves both the order and that no name occurs twice.
            EXPECT_LT(table[i - 1].name, table[i].name);
        }
        // Saved bars identify a spell by its words alone, so two rows with the same words could
        // not be told apart on reading.
        EXPECT_TRUE(words.insert(table[i].words).second);
        EXPECT_EQ(table[i].words.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos);
        EXPECT_GE(table[i].kind, 1);
        EXPECT_LE(table[i].kind, 3);
    }
}

TEST(ActionBarEdits, AssigningASpellFillsTheCellFromItsTableRow) {
    ActionBarConfig bar;
    bar.keys[4] = hotkey_model::KeyCombo{0, 0, 0, kemu::platform::Key::F5};
    assign_spell(bar, 4, 0);
    ASSERT_TRUE(bar.cells[4]);
    const auto& slot = std::get<SpellSlot>(bar.cells[4]->slot);
    EXPECT_EQ(slot.words, spell_model::table()[0].words);
    EXPECT_EQ(slot.name, spell_model::table()[0].name);
    EXPECT_EQ(bar.key_of(4), (hotkey_model::KeyCombo{0, 0, 0, kemu::platform::Key::F5}));
    // A row past the table changes nothing.
    const auto before = bar;
    // With 135 rows the last valid index is 134.
    assign_spell(bar, 5, 135);
    EXPECT_EQ(bar, before);
    // The words read back to the same name.
    EXPECT_EQ(decode_action_bar(encode_action_bar(bar), spell_model::table()), bar);
}

TEST(ActionBarEdits, OnlySixSpellsTakeAParameter) {
    std::size_t with_parameter = 0;
    // Each true result adds 1 to the count.
    for (const auto& spell : spell_model::table()) with_parameter += spell_takes_parameter(spell.words);
    EXPECT_EQ(with_parameter, 6u);
    // Case and outer spaces do not matter, but the words must match as a whole: a trailing "x"
    // makes it no known spell.
    EXPECT_TRUE(spell_takes_parameter("  ASHA Ula "));
    EXPECT_FALSE(spell_takes_parameter("asha ula x"));
    EXPECT_FALSE(spell_takes_parameter(""));
}

}  // namespace
}  // namespace vandel::actionbar
