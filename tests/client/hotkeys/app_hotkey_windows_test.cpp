// The hotkey windows for a character in the world, through ClientApp::input and the window messages: the
// cell-key capture, the add-hotkey capture, the assign window's confirmation and the select-object pick,
// with what each leaves in the character's files.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/spell_model/table.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using hotkey_model::KeyCombo;
using kemu::platform::Key;
using kemu::platform::Modifiers;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace fs = std::filesystem;
namespace in = kemu::platform::input;
using Button = kemu::platform::MouseButton::Kind;

constexpr KeyCombo window_combo(Key key, bool ctrl = false, bool shift = false) {
    return KeyCombo{std::uint8_t(ctrl), std::uint8_t(shift), 0, key};
}
constexpr std::string_view kLockedNotice = "Action bars are locked. Unlock them in Options to change them.";
constexpr std::uint16_t kPotion = 2882, kVial = 2874, kSword = 2900, kArrow = 2133;

class HotkeyWindows : public vandel::testing::AppFixture {
protected:
    app::options::OptionsFeature& options() const { return app->feature<app::options::OptionsFeature>(); }

    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Cara"; }
    fs::path hotkeys_file() const { return config / "hotkeys" / "Aurel" / "Cara.txt"; }
    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Cara.txt"; }

    // Cara: one hotkey line on F9; bar 0 holds a potion on F1, the keys F2 to F4 on empty cells 1 to 3 and
    // Ctrl+F5 to Ctrl+F12 on the rest (so the line stays a line when she enters); bar 2 (hidden) has Shift+F1
    // on its empty cell 0.
    void SetUp() override {
        AppFixture::SetUp();
        write_file(hotkeys_file(), "F9|say|1|hello\n");
        std::string bar0 = "# default keys filled\n# manager keys moved\n0|item|F1|2882:1\n1|key|F2|\n2|key|F3|\n3|key|F4|\n";
        for (int i = 4; i < 12; ++i) bar0 += fmt::format("{}|key|Ctrl+F{}|\n", i, i + 1);
        write_file(bar0_file(), bar0);
        write_file(blobs() / "action_bar_3.txt", "0|key|Shift+F1|\n");
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Cara"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
        ASSERT_TRUE(app->in_world);
    }
    bool press(Key code, Modifiers m = {}) {
        const bool quit = app->input(in::Key{code, m, true});
        app->input(in::Key{code, m, false});
        return quit;
    }
    void type(char32_t c) { app->input(in::Text{c}); }
    void click(Button kind) {
        app->input(in::MouseButton{{kind}, true, {}});
        app->input(in::MouseButton{{kind}, false, {}});
    }
    std::optional<std::string> status() const {
        const auto& slot = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return slot ? std::optional(slot->text) : std::nullopt;
    }
    actionbar::ActionBarConfig bar_on_disk(std::size_t bar) const {
        const auto file = bar == 0 ? bar0_file() : blobs() / fmt::format("action_bar_{}.txt", bar + 1);
        return fs::exists(file) ? actionbar::decode_action_bar(read_file(file), spell_model::table()) : actionbar::ActionBarConfig{};
    }
    // Every cell of the nine bars that holds `c`, as (bar, cell).
    std::vector<std::pair<std::size_t, std::size_t>> holders(const KeyCombo& c) const {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (std::size_t bar = 0; bar < 9; ++bar) {
            for (std::size_t cell = 0; cell < 12; ++cell) {
                if (hotkeys().state.bar(bar).key_of(cell) == c) out.emplace_back(bar, cell);
            }
        }
        return out;
    }
    const std::string& capture_message() const {
        static const std::string none;
        return hotkeys().windows.key_capture_message ? *hotkeys().windows.key_capture_message : none;
    }
};

TEST_F(HotkeyWindows, TheCellKeyCaptureAsksTwiceForACellsKeyAndLeavesItOnOneCell) {
    auto& w = hotkeys().windows;
    struct Step {
        const char* name;
        std::function<void()> act;
        bool open_after;
        std::string message;
    };
    const Modifiers shift{false, true, false};
    hotkeys().open_cell_key_capture(0, 5);
    const std::vector<Step> steps = {
        {"a cell's key asks", [&] { press(Key::F2); }, true, "F2 is used by action bar 1, slot 2. Press it again to replace."},
        {"another cell's key asks anew", [&] { press(Key::F3); }, true, "F3 is used by action bar 1, slot 3. Press it again to replace."},
        {"pressed again it moves", [&] { press(Key::F3); }, false, ""},
        {"reopened", [&] { hotkeys().open_cell_key_capture(0, 6); }, true, ""},
        {"a hotkey line's key is refused", [&] { press(Key::F9); }, true, "F9 is already used by hotkey 1."},
        {"and refused again", [&] { press(Key::F9); }, true, "F9 is already used by hotkey 1."},
        {"a key without a name does nothing", [&] { press(static_cast<Key>(74)); }, true, "F9 is already used by hotkey 1."},
        {"a right click passes", [&] { click(Button::Right); }, true, "F9 is already used by hotkey 1."},
        {"a left click closes", [&] { click(Button::Left); }, false, ""},
        {"on a hidden bar's key", [&] { hotkeys().open_cell_key_capture(0, 7); press(Key::F1, shift); }, true,
         "Shift+F1 is used by action bar 3, slot 1. Press it again to replace."},
        {"taken over", [&] { press(Key::F1, shift); }, false, ""},
        {"Ctrl+Backspace closes", [&] { hotkeys().open_cell_key_capture(0, 8); press(Key::Backspace, Modifiers{true, false, false}); }, false, ""},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(w.cell_key_capture.has_value(), s.open_after) << s.name;
        EXPECT_EQ(capture_message(), s.message) << s.name;
    }
    EXPECT_EQ(holders(window_combo(Key::F3)), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 5}}));
    EXPECT_EQ(holders(window_combo(Key::F1, false, true)), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 7}}));
    EXPECT_EQ(bar_on_disk(0).key_of(5), window_combo(Key::F3));
    EXPECT_EQ(bar_on_disk(0).key_of(2), std::nullopt);
    EXPECT_EQ(bar_on_disk(2).key_of(0), std::nullopt);
    EXPECT_EQ(bar_on_disk(0).key_of(8), window_combo(Key::F9, true));

    // Locked bars: the notice shows and the capture closes without a change.
    app->settings.action_bars_locked = true;
    hotkeys().open_cell_key_capture(0, 8);
    press(Key::F7);
    EXPECT_FALSE(w.cell_key_capture);
    EXPECT_EQ(status(), kLockedNotice);
    EXPECT_EQ(hotkeys().state.bar0.key_of(8), window_combo(Key::F9, true));
}

TEST_F(HotkeyWindows, AReportBeingWrittenOrDeathEndsBothCaptures) {
    struct Case {
        const char* name;
        std::function<void(ClientApp&)> open;
    };
    const Case cases[] = {
        {"the bug report", [](ClientApp& a) { a.feature<app::reports::ReportsFeature>().state.bug.open = true; }},
        {"the rule-violation report",
         [](ClientApp& a) { a.feature<app::reports::ReportsFeature>().state.rule_violation.open = true; }},
        {"death", [](ClientApp& a) { a.dead = true; }},
    };
    for (const auto& c : cases) {
        options().window.open = true;
        hotkeys().open_cell_key_capture(0, 5);
        options().hotkey_page.add_capture.emplace();
        c.open(*app);
        press(Key::F6);
        EXPECT_FALSE(hotkeys().windows.cell_key_capture) << c.name;
        EXPECT_FALSE(options().hotkey_page.add_capture) << c.name;
        EXPECT_FALSE(hotkeys().state.bar0.key_of(5) == window_combo(Key::F6)) << c.name;
        app->feature<app::reports::ReportsFeature>().state.bug.open =
            app->feature<app::reports::ReportsFeature>().state.rule_violation.open = app->dead = false;
    }
}

TEST_F(HotkeyWindows, TheAddCaptureFillsTheFirstFreeCellThenMakesALineAndOpensTheAssignWindow) {
    auto& page = options().hotkey_page;
    auto& w = hotkeys().windows;
    options().window.open = true;
    hotkeys().state.bar0.keys[4].reset();
    page.add_capture.emplace();
    // Text and releases never pass while it is open.
    type(U'x');
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    press(Key::F7);
    EXPECT_FALSE(page.add_capture);
    EXPECT_EQ(hotkeys().state.bar0.key_of(4), window_combo(Key::F7));
    EXPECT_EQ(bar_on_disk(0).key_of(4), window_combo(Key::F7));
    EXPECT_EQ(page.selection, (app::options::LineRef{app::options::CellRow{0, 4}}));
    ASSERT_TRUE(w.assign_open);
    EXPECT_EQ(w.assign_cell, (std::pair<std::size_t, std::size_t>{0, 4}));
    // The character of the completing key does not reach the assign window's field.
    type(U'7');
    EXPECT_EQ(w.assign_text, "");
    type(U'a');
    EXPECT_EQ(w.assign_text, "a");
    press(Key::Escape);
    EXPECT_FALSE(w.assign_open);

    // With every shown cell in use the key becomes a hotkey line saying nothing.
    page.add_capture.emplace();
    press(Key::Digit1, Modifiers{true, false, false});
    ASSERT_EQ(hotkeys().state.hotkeys.lines.size(), 2u);
    EXPECT_EQ(hotkeys().state.hotkeys.lines[1],
              (hotkey_model::Hotkey{window_combo(Key::Digit1, true), hotkey_model::Say{"", false}}));
    EXPECT_NE(read_file(hotkeys_file()).find("Ctrl+1"), std::string::npos);
    EXPECT_EQ(w.assign_line, 1u);
    EXPECT_TRUE(w.assign_open);
    w.assign_open = false;

    // A cell's key asks twice; with the bars locked the second press changes nothing and the capture stays.
    app->settings.action_bars_locked = true;
    page.add_capture.emplace();
    press(Key::F2);
    EXPECT_EQ(*page.add_capture, "F2 is used by action bar 1, slot 2. Press it again to replace.");
    press(Key::F2);
    EXPECT_TRUE(page.add_capture);
    EXPECT_EQ(status(), kLockedNotice);
    EXPECT_EQ(holders(window_combo(Key::F2)), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}}));
    EXPECT_EQ(hotkeys().state.hotkeys.lines.size(), 2u);
    // Without the Options window the capture closes and lets the key go.
    options().window.open = false;
    press(Key::F5);
    EXPECT_FALSE(page.add_capture);
}

TEST_F(HotkeyWindows, ConfirmingWritesTheLineFromTheItemOrTheText) {
    auto& w = hotkeys().windows;
    auto& lines = hotkeys().state.hotkeys.lines;
    struct Case {
        const char* name;
        std::string item_text;
        std::uint8_t count;
        std::string text;
        hotkey_model::HotkeyAction want;
    };
    const std::vector<Case> cases = {
        {"a stackable item keeps its count", "+2133", 5, "ignored", hotkey_model::Item{kArrow, 5, hotkey_model::ItemUseMode::OnTarget}},
        {"any other item counts one", " 2900 ", 5, "", hotkey_model::Item{kSword, 1, hotkey_model::ItemUseMode::OnTarget}},
        {"a fluid container counts its kind, at most 17", "2874", 30, "", hotkey_model::Item{kVial, 17, hotkey_model::ItemUseMode::OnTarget}},
        {"0 is no item", "0", 1, " hi ", hotkey_model::Say{" hi ", true}},
        {"a negative number is no item", "-3", 1, "x", hotkey_model::Say{"x", true}},
        {"past 16 bits is no item", "70000", 1, "y", hotkey_model::Say{"y", true}},
        {"letters are no item", "abc", 1, "z", hotkey_model::Say{"z", true}},
    };
    for (const auto& c : cases) {
        app->open_hotkey_assign(0);
        w.assign_item_text = c.item_text;
        w.assign_count = c.count;
        w.assign_text = c.text;
        w.assign_mode = hotkey_model::ItemUseMode::OnTarget;
        press(Key::Enter);
        EXPECT_FALSE(w.assign_open) << c.name;
        EXPECT_EQ(lines[0].action, c.want) << c.name;
    }
    // An item not allowed on hotkeys keeps the window open and changes nothing.
    app->open_hotkey_assign(0);
    w.assign_item_text = "2150";  // an apple
    press(Key::Enter);
    EXPECT_TRUE(w.assign_open);
    EXPECT_EQ(lines[0].action, (hotkey_model::HotkeyAction{hotkey_model::Say{"z", true}}));
    // Both fields empty removes the line, and the list is saved.
    w.assign_item_text.clear();
    w.assign_text = "   ";
    press(Key::Enter);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(read_file(hotkeys_file()).find("|say|"), std::string::npos);
}

TEST_F(HotkeyWindows, ConfirmingWritesTheCellAsItemSpellTextOrNothing) {
    auto& w = hotkeys().windows;
    const auto& words = spell_model::table()[0].words;
    struct Case {
        const char* name;
        std::string item_text;
        std::string text;
        bool send;
        std::optional<actionbar::ActionSlot> want;
        std::string param;
    };
    const std::vector<Case> cases = {
        {"a spell's words sent at once", "", fmt::format("{} \"Name\"", words), true,
         actionbar::SpellSlot{std::string(words), std::string(spell_model::table()[0].name)}, "Name"},
        {"the same text not sent", "", fmt::format("{} \"Name\"", words), false,
         actionbar::TextSlot{fmt::format("{} \"Name\"", words), false}, ""},
        {"any other text", "", "hello there", true, actionbar::TextSlot{"hello there", true}, ""},
        {"an item wins over a text", "2882", "hello", true, actionbar::ItemSlot{kPotion, 1}, ""},
        {"nothing empties the cell", "", "", true, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        app->open_action_text_assign_on(0, 6);
        w.assign_item_text = c.item_text;
        w.assign_text = c.text;
        w.assign_send = c.send;
        press(Key::Enter);
        const auto saved = bar_on_disk(0);
        const auto& cell = saved.cells[6];
        EXPECT_EQ(cell ? std::optional(cell->slot) : std::nullopt, c.want) << c.name;
        EXPECT_EQ(cell ? cell->param : "", c.param) << c.name;
    }
    // Opening on a cell that holds an item shows an empty item field; OK then empties the cell.
    app->open_action_text_assign_on(0, 0);
    EXPECT_EQ(w.assign_item_text, "");
    EXPECT_EQ(w.assign_count, 1);
    // Locked bars: the notice, the window closes, the cell stays.
    app->settings.action_bars_locked = true;
    press(Key::Enter);
    EXPECT_FALSE(w.assign_open);
    EXPECT_EQ(status(), kLockedNotice);
    EXPECT_TRUE(bar_on_disk(0).cells[0]);
}

TEST_F(HotkeyWindows, AnObjectPickShowsTheCrosshairWithItsSelectObjectHint) {
    link_system_fonts();
    app::hotkeys::AssignMsg m;
    m.kind = app::hotkeys::AssignMsg::Kind::ChooseAssignItem;
    app->open_hotkey_assign(0);
    app->apply_ui_message(ui_bridge::UiMsg{m});
    ASSERT_TRUE(hotkeys().windows.select_pick);
    app->sync_crosshair_root();
    ASSERT_TRUE(app->feature<app::map_pick::MapPickFeature>().crosshair_memo);
    EXPECT_EQ(app->feature<app::map_pick::MapPickFeature>().crosshair_memo->second, "Select object");
    EXPECT_TRUE(app->ui.tree->is_open("crosshair"));
    // Escape ends the pick, and the crosshair goes with it.
    press(Key::Escape);
    app->sync_crosshair_root();
    EXPECT_FALSE(app->feature<app::map_pick::MapPickFeature>().crosshair_memo);
    EXPECT_FALSE(app->ui.tree->is_open("crosshair"));
}

TEST_F(HotkeyWindows, TheWindowMessagesChooseClearAndPickBattleActions) {
    auto& w = hotkeys().windows;
    const auto send = [&](app::hotkeys::AssignMsg::Kind kind, std::uint8_t arg = 0) {
        app::hotkeys::AssignMsg m;
        m.kind = kind;
        m.arg = arg;
        app->apply_ui_message(ui_bridge::UiMsg{m});
    };
    using Kind = app::hotkeys::AssignMsg::Kind;
    // "Choose" on a line starts a pick, which hides the window; Escape cancels the pick alone.
    app->open_hotkey_assign(0);
    send(Kind::ChooseAssignItem);
    EXPECT_EQ(w.select_pick, 0u);
    press(Key::Escape);
    EXPECT_FALSE(w.select_pick);
    EXPECT_TRUE(w.assign_open);
    // A right click cancels a pick; a left click on nothing ends it with no change.
    send(Kind::ChooseAssignItem);
    click(Button::Right);
    EXPECT_FALSE(w.select_pick);
    send(Kind::ChooseAssignItem);
    click(Button::Left);
    EXPECT_FALSE(w.select_pick);
    EXPECT_EQ(w.assign_item_text, "");
    // "Choose" on a cell opens the item picker seeded with the typed id; its choice fills the window and
    // leaves the cell to the window's OK.
    app->open_action_text_assign_on(0, 9);
    w.assign_item_text = "+2900";
    send(Kind::ChooseAssignItem);
    ASSERT_TRUE(app->feature<app::item_selector::ItemSelectorFeature>().state);
    EXPECT_EQ(app->feature<app::item_selector::ItemSelectorFeature>().state->selected_id(), kSword);
    press(Key::Enter);
    EXPECT_FALSE(app->feature<app::item_selector::ItemSelectorFeature>().state);
    EXPECT_EQ(w.assign_item_text, "2900");
    EXPECT_EQ(w.assign_focus, app::hotkeys::AssignFocus::Item);
    EXPECT_FALSE(bar_on_disk(0).cells[9]);
    // A battle button makes the cell a battle cell and closes the window.
    send(Kind::AssignBattleAction, 2);
    EXPECT_FALSE(w.assign_open);
    ASSERT_TRUE(bar_on_disk(0).cells[9]);
    EXPECT_EQ(bar_on_disk(0).cells[9]->slot, (actionbar::ActionSlot{actionbar::BattleSlot{actionbar::BattleAction::Stop}}));
    // Clear on a line removes it and saves the list.
    app->open_hotkey_assign(0);
    send(Kind::ClearAssignTarget);
    EXPECT_TRUE(hotkeys().state.hotkeys.lines.empty());
    EXPECT_FALSE(w.assign_open);
    EXPECT_EQ(read_file(hotkeys_file()).find("hello"), std::string::npos);
}

}  // namespace
}  // namespace vandel
