// Editing hotkeys and action-bar cells for a character that entered the world from a fixture configuration
// tree: the conflict check, the two cell edits, rebinding a hotkey line, the "My hotkeys" rows and the cell
// under a drag, with what each leaves in the character's files.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/spell_model/table.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using app::hotkeys::AskAgain;
using app::hotkeys::CellRef;
using app::hotkeys::ComboCheck;
using app::hotkeys::Free;
using app::hotkeys::Refused;
using app::hotkeys::TakeFromCell;
using hotkey_model::KeyCombo;
using kemu::platform::Key;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace fs = std::filesystem;
namespace ku = kemu::ui;

// The flags become 0 or 1 bytes in KeyCombo's order of ctrl, shift, alt, then the key:
// combo(Key::B, true) gives {1, 0, 0, Key::B}. The comparisons below need that order, since a
// swapped flag would still compile.
constexpr KeyCombo combo(Key key, bool ctrl = false, bool shift = false, bool alt = false) {
    return KeyCombo{std::uint8_t(ctrl), std::uint8_t(shift), std::uint8_t(alt), key};
}

// The tests compare this text letter by letter, and its length matters too: its 62 characters give
// the 3100 ms checked further down, so a change of wording changes that number as well.
constexpr std::string_view kLocked = "Action bars are locked. Unlock them in Options to change them.";

// A test calls write_tree() first and enter() second, because the character's files are read on
// entry. Files a test adds or spoils go between the two calls; what is written after enter()
// stands for what a later save must replace.
class HotkeyEditing : public vandel::testing::AppFixture {
protected:
    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }
    fs::path hotkeys_file() const { return config / "hotkeys" / "Aurel" / "Bea.txt"; }
    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }

    // Bea's files: three hotkey lines; bar 0 already migrated, F1 to F12 on its cells (so no line moves in),
    // cell 0 holding an item; bar 2 (hidden while only the bottom bar shows) holds Ctrl+F6 and Ctrl+A on its
    // empty cells 5 and 6.
    void write_tree() {
        // Two of these keys are claimed twice on purpose: Ctrl+A is also on cell 6 of bar 2, and
        // Ctrl+Q is a reserved shortcut. Lines are indexed from 0 but named from 1 in messages, so
        // F9 is index 1 and reads "hotkey 2".
        write_file(hotkeys_file(), "Ctrl+A|say|1|hello\nF9|item-target|3|250\nCtrl+Q|say|0|draft\n");
        std::string bar0 = "# default keys filled\n# manager keys moved\n0|item|F1|100:1\n";
        // Cell i gets key F(i+1), so i = 1 writes "1|key|F2|" and i = 11 writes "11|key|F12|".
        // With cell 0 on F1, F9 ends up both here on cell 8 and on the second hotkey line, which
        // the conflict cases depend on.
        for (int i = 1; i < 12; ++i) bar0 += fmt::format("{}|key|F{}|\n", i, i + 1);
        write_file(bar0_file(), bar0);
        // Record names count from 1 while bars count from 0, so action_bar_3 is bar 2. The cells
        // hold a key but no action, which shows that an empty cell still owns its key.
        write_file(blobs() / "action_bar_3.txt", "5|key|Ctrl+F6|\n6|key|Ctrl+A|\n");
    }

    // The character list chose Bea; the server lets her in.
    void enter() {
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
        ASSERT_TRUE(app->in_world);
        // With walking on WASD switched off, W is an ordinary key, and the conflict table expects
        // it to be free.
        app->settings.wasd_walking = false;
    }

    // An empty status line comes back as nullopt, so a test can tell "no notice was shown" from a
    // notice with some text.
    std::optional<std::string> status() const {
        const auto& slot = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return slot ? std::optional(slot->text) : std::nullopt;
    }
    // Decodes the file afresh on each call, so a check through it proves that an edit was saved
    // and not just made in memory. In memory bar 0 is state.bar0 and bar n is state.bars[n - 1],
    // while on disk bar n is action_bar_(n + 1): bar 2 is bars[1] and action_bar_3.txt.
    actionbar::ActionBarConfig bar_on_disk(std::size_t bar) const {
        const auto file = bar == 0 ? bar0_file() : blobs() / fmt::format("action_bar_{}.txt", bar + 1);
        return actionbar::decode_action_bar(read_file(file), spell_model::table());
    }
};

// Turns a check result into one string so that the table can compare every kind of outcome alike.
// Results other than Free and TakeFromCell are shown by their text, so a refusal and a request to
// press again differ here by wording alone. The cell numbers are printed from 0: "TakeFromCell 2
// 5" is the cell that messages call action bar 3, slot 6.
std::string describe(const ComboCheck& check) {
    return std::visit([](const auto& c) -> std::string {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, Free>) return "Free";
        else if constexpr (std::is_same_v<T, TakeFromCell>) return fmt::format("TakeFromCell {} {}", c.cell.bar, c.cell.cell);
        else return c.text;
    }, check);
}

// The cases pin the order of precedence: a reserved key is refused first, then a key of a hotkey
// line, and last comes a cell's key, the one kind that a second press can take over.
TEST_F(HotkeyEditing, CheckComboRefusesReservedAndLineKeysAndAsksTwiceForACellsKey) {
    write_tree();
    enter();
    // The override moves the VIP list from Ctrl+P to F11, which has two effects tested below: F11
    // is refused and Ctrl+P becomes free. F11 also sits on cell 10 of bar 0, so its case shows the
    // reservation winning over a cell too.
    app->settings.shortcut_overrides[input_model::shortcuts::CtrlShortcut::VipList] = combo(Key::F11);
    struct Case {
        const char* name;
        KeyCombo combo;
        std::optional<std::size_t> skip_line;
        std::optional<CellRef> skip_cell;
        std::optional<KeyCombo> pending;
        std::string want;
    };
    const Case cases[] = {
        {"free", combo(Key::K), {}, {}, {}, "Free"},
        {"Backspace before anything else", combo(Key::Backspace, true), {}, {}, {},
         "Ctrl+Backspace is reserved for going back."},
        {"a Ctrl shortcut", combo(Key::B, true), {}, {}, {}, "Ctrl+B is reserved for \"Battle list\"."},
        {"an override", combo(Key::F11), {}, {}, {}, "F11 is reserved for \"VIP list\"."},
        {"an overridden default is free", combo(Key::P, true), {}, {}, {}, "Free"},
        {"a walking key", combo(Key::Numpad7), {}, {}, {}, "Numpad7 is reserved for \"Walk up-left\"."},
        {"W while WASD walking is off", combo(Key::W), {}, {}, {}, "Free"},
        // Ctrl+Q is Log out's default, ahead of the line that holds it.
        {"reserved before a line", combo(Key::Q, true), {}, {}, {}, "Ctrl+Q is reserved for \"Log out\"."},
        {"a hotkey line", combo(Key::F9), {}, {}, {}, "F9 is already used by hotkey 2."},
        {"a line skipped falls to the cell", combo(Key::F9), 1, {}, {},
         "F9 is used by action bar 1, slot 9. Press it again to replace."},
        {"a line wins over a cell, even pressed twice", combo(Key::A, true), {}, {}, combo(Key::A, true),
         "Ctrl+A is already used by hotkey 1."},
        {"a filled cell", combo(Key::F1), {}, {}, {}, "F1 is used by action bar 1, slot 1. Press it again to replace."},
        {"an empty cell of a hidden bar", combo(Key::F6, true), {}, {}, {},
         "Ctrl+F6 is used by action bar 3, slot 6. Press it again to replace."},
        {"pressed again", combo(Key::F6, true), {}, {}, combo(Key::F6, true), "TakeFromCell 2 5"},
        {"another combination pending", combo(Key::F6, true), {}, {}, combo(Key::F1),
         "Ctrl+F6 is used by action bar 3, slot 6. Press it again to replace."},
        {"the cell skipped", combo(Key::F2), {}, CellRef{0, 1}, {}, "Free"},
    };
    // The earlier press is passed in as an argument, so a case can stand for a second press
    // without making a first one.
    for (const Case& c : cases) {
        EXPECT_EQ(describe(app->check_combo(c.combo, c.skip_line, c.skip_cell, c.pending)), c.want) << c.name;
    }
}

TEST_F(HotkeyEditing, ReleasingAKeyFromACellSavesItsBarUnlessTheBarsAreLocked) {
    write_tree();
    enter();
    // Built by hand in place of a second press through check_combo, so this test covers the
    // release alone. Cell {2, 5} is the empty one holding Ctrl+F6.
    const ComboCheck take = TakeFromCell{CellRef{2, 5}};

    app->settings.action_bars_locked = true;
    EXPECT_FALSE(app->release_owner(take));
    EXPECT_EQ(status(), kLocked);
    EXPECT_EQ(bar_on_disk(2).keys[5], combo(Key::F6, true));

    app->settings.action_bars_locked = false;
    EXPECT_TRUE(app->release_owner(take));
    // The release must show both in memory, where bar 2 is bars[1], and in the saved record. The
    // neighbouring cell's Ctrl+A is checked afterwards because saving rewrites the bar and must
    // not lose the other keys.
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.bars[1].key_of(5), std::nullopt);
    EXPECT_EQ(bar_on_disk(2).keys[5], std::nullopt);
    EXPECT_EQ(bar_on_disk(2).keys[6], combo(Key::A, true));
    // Any other result changes nothing.
    EXPECT_FALSE(app->release_owner(Free{}));
}

TEST_F(HotkeyEditing, EditingACellSetsItsKeyOrAssignsASpellAndSavesTheBar) {
    write_tree();
    enter();
    // The same row number, 3, is given to AssignSpell below, so the words and name expected in the
    // saved cell come from the table and not from literals.
    const auto& spell = spell_model::table()[3];

    // A key goes into a filled cell's binding and into an empty cell's key; bar 0 goes to its own file.
    app->edit_bar(0, 0, app::hotkeys::SetCellKey{combo(Key::F4, true)});
    // Cell 7 held F8 with no action, so G replaces that key in the keys array. Cell 0 holds an
    // item, and there the key is looked for inside the binding.
    app->edit_bar(0, 7, app::hotkeys::SetCellKey{combo(Key::G)});
    auto bar0 = bar_on_disk(0);
    ASSERT_TRUE(bar0.cells[0]);
    EXPECT_EQ(bar0.cells[0]->key, combo(Key::F4, true));
    EXPECT_EQ(bar0.keys[7], combo(Key::G));
    // Comparing the whole bar catches a save that drops or alters a cell the edits did not touch.
    EXPECT_EQ(bar0, app->feature<app::hotkeys::HotkeysFeature>().state.bar0);

    // A spell dropped on cell 5 of bar 2 keeps the cell's key; its record is action_bar_3.
    app->edit_bar(2, 5, app::hotkeys::AssignSpell{3});
    const auto bar2 = bar_on_disk(2);
    ASSERT_TRUE(bar2.cells[5]);
    EXPECT_EQ(bar2.cells[5]->slot, (actionbar::ActionSlot{actionbar::SpellSlot{std::string(spell.words), std::string(spell.name)}}));
    EXPECT_EQ(bar2.key_of(5), combo(Key::F6, true));
    // Bar 0 is saved in the actionbar directory, so following the numbering of the other bars down
    // to action_bar_1 would leave a second copy of it.
    EXPECT_FALSE(fs::exists(blobs() / "action_bar_1.txt"));

    // A cell past the bar changes nothing, though the bar is stored; a bar past the nine does nothing.
    fs::remove(blobs() / "action_bar_5.txt");
    // Cells run from 0 to 11, so 12 is the first one past the end. The record was removed just
    // before, so finding it again proves that the bar was stored, and its equality with a default
    // bar proves that H went nowhere.
    app->edit_bar(4, 12, app::hotkeys::SetCellKey{combo(Key::H)});
    EXPECT_EQ(bar_on_disk(4), actionbar::ActionBarConfig{});
    EXPECT_TRUE(fs::exists(blobs() / "action_bar_5.txt"));
    // Bars run from 0 to 8. The empty status line after this call also shows that none of the
    // edits so far, valid or out of range, raised a notice.
    app->edit_bar(9, 0, app::hotkeys::SetCellKey{combo(Key::H)});
    EXPECT_EQ(status(), std::nullopt);

    // Locked bars refuse both edits with the notice, which lasts 62 characters x 50 ms.
    app->settings.action_bars_locked = true;
    // Taken after the lock is set and compared byte for byte after both refused edits, so even a
    // rewrite with other content would show.
    const auto before = read_file(bar0_file());
    app->edit_bar(0, 3, app::hotkeys::SetCellKey{combo(Key::J)});
    app->edit_bar(0, 4, app::hotkeys::AssignSpell{0});
    EXPECT_EQ(read_file(bar0_file()), before);
    EXPECT_FALSE(app->feature<app::hotkeys::HotkeysFeature>().state.bar0.cells[4]);
    EXPECT_EQ(status(), kLocked);
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->duration_ms, 3100u);
}

TEST_F(HotkeyEditing, EditsOfABarWhoseRecordWasUnreadableStayInMemoryAndAreNoticedOnce) {
    write_tree();
    // Writing a file below this path makes action_bar_4.txt a directory, which cannot be read as a
    // record. The inner file serves as a witness: its content at the end shows that no save
    // replaced the directory.
    write_file(blobs() / "action_bar_4.txt" / "keep", "x");  // a record that cannot be read
    enter();
    const std::string notice = "Action bar 4 could not be read, so changes to it are not saved.";

    app->edit_bar(3, 0, app::hotkeys::SetCellKey{combo(Key::Y)});
    EXPECT_EQ(status(), notice);
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.bars[2].keys[0], combo(Key::Y));
    // Clearing the line is what makes the next check meaningful: without it the first notice would
    // still be there, and a silent second edit could not be told from a repeated notice.
    app->screen_messages.clear(chat_model::ScreenZone::StatusLine);
    app->edit_bar(3, 1, app::hotkeys::AssignSpell{0});
    EXPECT_EQ(status(), std::nullopt);
    EXPECT_TRUE(app->feature<app::hotkeys::HotkeysFeature>().state.bars[2].cells[1]);
    EXPECT_EQ(read_file(blobs() / "action_bar_4.txt" / "keep"), "x");

    // The next entry of the character tells again.
    app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
    // The same application enters again without make_app(), so a notice after this edit shows that
    // entry itself resets the "already told" state.
    fake_net.push(net::ev::EnteredWorld{77, false, false});
    app->woken();
    app->edit_bar(3, 2, app::hotkeys::SetCellKey{combo(Key::U)});
    EXPECT_EQ(status(), notice);
}

TEST_F(HotkeyEditing, RebindingAHotkeyLineChecksItsKeyAndSavesTheList) {
    write_tree();
    enter();
    auto& page = app->feature<app::options::OptionsFeature>().hotkey_page;
    // Reads the keys back from the file, in file order, so each use checks what was saved and also
    // that rebinding leaves the lines in their places.
    const auto line_keys = [&] {
        std::vector<std::string> keys;
        for (const auto& line : hotkey_model::decode_hotkeys(read_file(hotkeys_file())).lines) keys.push_back(hotkey_model::combo_label(line.combo));
        return keys;
    };
    // Stands for the player having started a rebind of the second line. The field stays at 1
    // through each refusal and is cleared by success, which is how the page knows whether to go on
    // capturing.
    page.rebinding = 1;

    // Refused: the page says why and keeps capturing.
    app->rebind_hotkey(1, Key::A, {.ctrl = true});
    EXPECT_EQ(page.rebind_error, "Ctrl+A is already used by hotkey 1.");
    EXPECT_EQ(page.rebinding, 1u);

    // A cell's key asks twice; another combination in between starts over.
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    EXPECT_EQ(page.rebind_error, "Ctrl+F6 is used by action bar 3, slot 6. Press it again to replace.");
    EXPECT_EQ(page.rebind_pending, combo(Key::F6, true));
    // Ctrl+B is reserved, so it is refused and also clears the pending Ctrl+F6. The next Ctrl+F6
    // therefore counts as a first press and only asks again.
    app->rebind_hotkey(1, Key::B, {.ctrl = true});
    EXPECT_EQ(page.rebind_pending, std::nullopt);
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    EXPECT_EQ(page.rebind_pending, combo(Key::F6, true));

    // The second press with the bars locked takes nothing and the line keeps its key.
    app->settings.action_bars_locked = true;
    // This press matches the pending combination, so the check allows the takeover and it is the
    // lock that stops it. Line and cell must fail together: a line saved with Ctrl+F6 while the
    // cell kept it would give the key two owners.
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    EXPECT_EQ(status(), kLocked);
    EXPECT_EQ(line_keys(), (std::vector<std::string>{"Ctrl+A", "F9", "Ctrl+Q"}));
    EXPECT_EQ(bar_on_disk(2).keys[5], combo(Key::F6, true));
    EXPECT_EQ(page.rebinding, 1u);

    // Unlocked, two presses take the key from the cell and give it to the line; both files change.
    app->settings.action_bars_locked = false;
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    EXPECT_EQ(line_keys(), (std::vector<std::string>{"Ctrl+A", "Ctrl+F6", "Ctrl+Q"}));
    EXPECT_EQ(bar_on_disk(2).keys[5], std::nullopt);
    EXPECT_EQ(page.rebinding, std::nullopt);
    EXPECT_EQ(page.rebind_error, std::nullopt);
    EXPECT_EQ(page.rebind_pending, std::nullopt);

    // A line rebound to its own key is free: the list is saved again.
    write_file(hotkeys_file(), "stale\n");
    // The line already holds Ctrl+F6, so the keys alone could not show whether a save took place.
    // The file was overwritten with "stale" first, and the right list coming back proves the
    // write.
    app->rebind_hotkey(1, Key::F6, {.ctrl = true});
    EXPECT_EQ(line_keys(), (std::vector<std::string>{"Ctrl+A", "Ctrl+F6", "Ctrl+Q"}));

    // Dropping the capture ends the rebinding and the add-hotkey capture, not the cell-key capture.
    page.rebinding = 0;
    // The fields are filled by hand so that each nullopt below shows a value being cleared, not
    // one that was empty to begin with.
    page.rebind_error = "x";
    page.rebind_pending = combo(Key::F1);
    page.add_capture.emplace("asking");
    app->drop_hotkey_capture();
    EXPECT_EQ(page.rebinding, std::nullopt);
    EXPECT_EQ(page.rebind_error, std::nullopt);
    EXPECT_EQ(page.rebind_pending, std::nullopt);
    EXPECT_EQ(page.add_capture, std::nullopt);
}

TEST_F(HotkeyEditing, AnUnreadableHotkeysFileIsNotWrittenByARebind) {
    write_tree();
    // write_tree() left a regular file under this name, and it has to go before a directory of the
    // same name can be made.
    fs::remove(hotkeys_file());
    write_file(hotkeys_file() / "keep", "x");
    enter();
    // Nothing could be read from the file, so the list is empty and this line gets index 0, the
    // one rebound next. K has no owner, so a single press is enough.
    app->feature<app::hotkeys::HotkeysFeature>().state.hotkeys.lines.push_back(
        {combo(Key::F8), hotkey_model::Say{"added", true}});
    app->rebind_hotkey(0, Key::K, {});
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.hotkeys.lines[0].combo, combo(Key::K));
    EXPECT_EQ(read_file(hotkeys_file() / "keep"), "x");
}

TEST_F(HotkeyEditing, MyHotkeysListsEachShownBarThenTheOtherLines) {
    write_tree();
    // The "-" stands for a cell without a key and is shown the same way in the rows. The "1:"
    // before the text is part of the record's format and does not appear in the label.
    write_file(blobs() / "action_bar_4.txt", "2|text|-|1:a rather long greeting\n");
    enter();
    app->settings.action_bars_bottom = 1;
    app->settings.action_bars_left = 1;  // bars 0 and 3 show
    const auto rows = app->feature<app::hotkeys::HotkeysFeature>().my_hotkey_lines();
    using app::options::MineCell;
    using app::options::MineHeading;
    using app::options::MineHotkey;
    // Two bar headings, 24 cells, one heading and three lines make 30 rows. The headings fall on
    // 0, 13 and 26, so bar 3's cells start at row 14 and its cell 2 is row 16. A change in the
    // number of shown bars shifts every later index.
    ASSERT_EQ(rows.size(), 2u + 24u + 1u + 3u);
    EXPECT_EQ(rows[0], app::options::MineLine(MineHeading{"Action bar 1"}));
    EXPECT_EQ(rows[1], app::options::MineLine(MineCell{0, 0, "F1", actionbar::item_label(100, 1)}));
    EXPECT_EQ(rows[2], app::options::MineLine(MineCell{0, 1, "F2", "Empty"}));
    EXPECT_EQ(rows[3], app::options::MineLine(MineCell{0, 2, "F3", "Empty"}));
    EXPECT_EQ(rows[13], app::options::MineLine(MineHeading{"Action bar 4"}));
    EXPECT_EQ(rows[14], app::options::MineLine(MineCell{3, 0, "-", "Empty"}));
    EXPECT_EQ(rows[16], app::options::MineLine(MineCell{3, 2, "-", "a rather long greeting"}));
    EXPECT_EQ(rows[26], app::options::MineLine(MineHeading{"Other hotkeys"}));
    EXPECT_EQ(rows[27], app::options::MineLine(MineHotkey{0, "Ctrl+A", "hello"}));
    // The file's "3|250" is the count and then the item id, while item_label takes the id first.
    EXPECT_EQ(rows[28], app::options::MineLine(MineHotkey{1, "F9", "use item " + actionbar::item_label(250, 3) + " target"}));
    EXPECT_EQ(rows[29], app::options::MineLine(MineHotkey{2, "Ctrl+Q", "draft"}));

    // Without hotkey lines there is no "Other hotkeys" heading.
    app->feature<app::hotkeys::HotkeysFeature>().state.hotkeys.lines.clear();
    // The 30 rows lose the three lines and their heading, which leaves 26.
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().my_hotkey_lines().size(), 26u);
}

TEST(HotkeyPageLabels, LinesCellsAndCutTexts) {
    using app::hotkeys::hotkey_slot_label;
    // The limit includes the dot that marks a cut: 4 keeps three characters and adds the dot,
    // while a text that fits stays whole. A limit of 0 still yields a lone dot for a text that is
    // not empty, so the result can be longer than the limit there.
    EXPECT_EQ(hotkey_slot_label("abcdef", 4), "abc.");
    EXPECT_EQ(hotkey_slot_label("abcdef", 6), "abcdef");
    EXPECT_EQ(hotkey_slot_label("abcdef", 0), ".");
    EXPECT_EQ(hotkey_slot_label("", 0), "");
    // The text is four characters in six bytes, so a limit of 3 keeps two characters, three bytes,
    // and adds the dot. Counting bytes would cut it elsewhere.
    EXPECT_EQ(hotkey_slot_label("\xc3\xa9t\xc3\xa9s", 3), "\xc3\xa9t.");  // characters, not bytes

    const auto item = [](hotkey_model::ItemUseMode mode) { return hotkey_model::Hotkey{combo(Key::F1), hotkey_model::Item{7, 2, mode}}; };
    EXPECT_EQ(app::options::hotkey_manager_label(item(hotkey_model::ItemUseMode::Use)), "use item #7 x2");
    EXPECT_EQ(app::options::hotkey_manager_label(item(hotkey_model::ItemUseMode::OnSelf)), "use item #7 x2 self");
    EXPECT_EQ(app::options::hotkey_manager_label(item(hotkey_model::ItemUseMode::WithCrosshair)), "use item #7 x2 crosshair");
    // The manager's labels are limited to 14 characters. This text is exactly that long and stays
    // whole; the next has 15, so 13 are kept and the dot makes 14.
    EXPECT_EQ(app::options::hotkey_manager_label({combo(Key::F1), hotkey_model::Say{"exactly 14 chr", true}}), "exactly 14 chr");
    EXPECT_EQ(app::options::hotkey_manager_label({combo(Key::F1), hotkey_model::Say{"fifteen letters", true}}), "fifteen lette.");

    using app::hotkeys::parse_action_cell;
    using Cell = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(parse_action_cell("hud/actionbars/3/11"), (Cell{{3, 11}}));
    // A leading plus is accepted as part of a number, while the list below shows that a minus, a
    // space or an empty part is not. The path must also end right after the cell number.
    EXPECT_EQ(parse_action_cell("hud/actionbars/+3/+4"), (Cell{{3, 4}}));
    EXPECT_EQ(parse_action_cell("hud/actionbars/30/400"), (Cell{{30, 400}}));  // ranges are the caller's
    for (const char* path : {"hud/actionbars/3", "hud/actionbars/3/lock", "hud/actionbars/3/4/x", "hud/actionbarsx/3/4",
                             "hud/other/3/4", "hud/actionbars/ 3/4", "hud/actionbars/-3/4", "hud/actionbars//4"}) {
        EXPECT_EQ(parse_action_cell(path), std::nullopt) << path;
    }
}

// A solid box that draws nothing, standing in for the bars' widgets.
struct Box final : ku::tree::Widget {
    std::string_view kind() const override { return "box"; }
    // A solid hit makes the box take the pointer, which the hover and drop checks need in order to
    // find the cell.
    std::uint8_t hit() const override { return ku::input::Solid; }
};

// open_bars() must run first in each test: it builds the tree and fills `inside` with the cell's
// centre, the point used as "over the cell". The boxes are 40 units wide and high, so the tests
// use (500, 500) as a point away from them.
class ActionDrop : public vandel::testing::AppFixture {
protected:
    // A root "hud/actionbars" at the top left holding bar 3's cell 11 as a 40 x 40 box.
    void open_bars() {
        link_system_fonts();
        make_app();
        // The first redraw brings the interface up; the tree can be changed only once it is Ready.
        app->redraw();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
        app->with_ui([](ClientApp&, ku::tree::Ui& tree) {
            ku::layout::Layout fixed;
            fixed.width = ku::layout::Size::fixed(40);
            fixed.height = ku::layout::Size::fixed(40);
            // The names build the path that is looked up later: "11" inside "3" inside
            // "actionbars" under the root "hud" gives hud/actionbars/3/11, the form
            // parse_action_cell reads as bar 3, cell 11.
            auto cell = ku::tree::Element::make(Box{}, {}).with_layout(fixed).named("11");
            auto bar = ku::tree::Element::make(Box{}, {}).with_layout(fixed).named("3");
            bar.common.children.push_back(std::move(cell));
            auto root = ku::tree::Element::make(Box{}, {}).with_layout(fixed).named("actionbars");
            root.common.children.push_back(std::move(bar));
            ku::tree::RootSpec root_spec{std::move(root), {}, ku::tree::RootKind::window(), {}, {}, "hud", {}};
            root_spec.position = std::pair{0.0f, 0.0f};
            tree.open(std::move(root_spec));
        });
        // The new root needs a frame before its layout can be asked for, so the rectangle is read
        // after this redraw.
        app->redraw();
        const auto r = app->ui.tree->rect("hud/actionbars/3/11");
        ASSERT_TRUE(r);
        inside = {r->x + r->w / 2, r->y + r->h / 2};
    }
    std::pair<float, float> inside;
};

TEST_F(ActionDrop, AMenuOpenedOverACellEndsTheCellsHoverAndItsTooltip) {
    open_bars();
    app->input(kemu::platform::input::MouseMoved{inside.first, inside.second});
    // The hover must exist before the menu opens, or its absence afterwards would prove nothing.
    ASSERT_TRUE(app->ui.tree->input_state.hovered);
    app->open_action_slot_menu(3, 11, inside.first, inside.second);
    app->sync_context_menu_root();
    ASSERT_TRUE(app->feature<app::context_menu::ContextMenuFeature>().menu);
    // The cell's tooltip would stand over the menu's rows: the hover starts again at the next move.
    EXPECT_FALSE(app->ui.tree->input_state.hovered);
    // The start time has to go along with the hover, since a leftover one could count toward the
    // tooltip's delay.
    EXPECT_FALSE(app->ui.tree->input_state.hover_since);
}

TEST_F(ActionDrop, ARoutedMoveMovesTheDropTargetBeforeAnyFrame) {
    open_bars();
    app->with_ui([&](ClientApp&, ku::tree::Ui& tree) {
        tree.input_state.drag = ku::dnd::Drag{ku::dnd::Drag::Carry{ku::dnd::Payload{ku::dnd::Payload::Spell{1}}, {}, false, {}}};
    });
    app->feature<app::hotkeys::HotkeysFeature>().state.action_drop_cell.reset();
    // No frame is built between the moves: the drop target is what the last move left.
    app->input(kemu::platform::input::MouseMoved{inside.first, inside.second});
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.action_drop_cell, std::optional(CellRef{3, 11}));
    app->input(kemu::platform::input::MouseMoved{500.0f, 500.0f});
    EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.action_drop_cell, std::nullopt);
}

TEST_F(ActionDrop, TheCellUnderADragIsTheDropTarget) {
    open_bars();
    struct Case {
        const char* name;
        bool item = false;
        bool spell = false;
        bool started = true;
        bool bars_shown = true;
        bool over_container = false;
        bool over_cell = true;
        bool ui_carry = false;
        bool want;
    };
    // A drag the application carries needs three things besides the cell under the pointer: it has
    // started, the bars are shown and no container window covers the spot. The widgets' own
    // payload is accepted in the eighth row with the first two false, because those flags belong
    // to the application's drags.
    const Case cases[] = {
        {"an item over the cell", true, false, true, true, false, true, false, true},
        {"a spell over the cell", false, true, true, true, false, true, false, true},
        {"nothing carried", false, false, true, true, false, true, false, false},
        {"the drag not started yet", true, false, false, true, false, true, false, false},
        {"the bars switched off", true, false, true, false, false, true, false, false},
        {"a container window over the cell", true, false, true, true, true, true, false, false},
        {"beside the cell", true, false, true, true, false, false, false, false},
        {"a payload the widgets carry", false, false, false, false, false, true, true, true},
        {"a payload the widgets carry, beside the cell", false, false, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same point goes into both drag_pointer and the tree's pointer_px, so the two kinds
        // of drag are tested at one position.
        const std::pair<float, float> at = c.over_cell ? inside : std::pair{500.0f, 500.0f};
        app->item_drag.reset();
        if (c.item) app->item_drag = app::drag::ItemDragOrigin{app::drag::OriginKind::ContainerSlot, 100, 1};
        app->spell_drag = c.spell ? std::optional<std::uint16_t>(2) : std::nullopt;
        app->pointer_dragging = c.started;
        app->feature<app::hud_frame::HudFrameFeature>().top_menu_action_bars = c.bars_shown;
        app->drag_pointer = at;
        app->feature<app::containers::ContainersFeature>().windows.clear();
        // The window is 10 by 10 with the pointer at its centre: for a pointer at (20, 20) it
        // would start at (15, 15). Clearing the list first keeps one case's window from covering
        // the cell in the next.
        if (c.over_container)
            app->feature<app::containers::ContainersFeature>().windows.push_back(
                {{at.first - 5, at.second - 5, 10, 10}, {}, 1});
        app->with_ui([&](ClientApp&, ku::tree::Ui& tree) {
            // All cases share one tree, so a payload left from an earlier case would otherwise
            // decide the later ones.
            tree.input_state.drag.reset();
            if (c.ui_carry) tree.input_state.drag = ku::dnd::Drag{ku::dnd::Drag::Carry{ku::dnd::Payload{ku::dnd::Payload::Spell{1}}, {}, false, {}}};
            tree.input_state.pointer_px = at;
        });
        app->feature<app::hotkeys::HotkeysFeature>().state.action_drop_cell = CellRef{8, 8};  // never left over
        // Called directly, without a redraw, so the result comes from the state set above and no
        // frame or input event has a part in it.
        app->refresh_action_drop();
        EXPECT_EQ(app->feature<app::hotkeys::HotkeysFeature>().state.action_drop_cell,
                  c.want ? std::optional(CellRef{3, 11}) : std::nullopt);
    }
}

}  // namespace
}  // namespace vandel
