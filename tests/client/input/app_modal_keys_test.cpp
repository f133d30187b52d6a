// The keys of open windows through ClientApp::input in the game world: which open window Escape closes first,
// what the Options window and the full map do with the keys they hold, and the Ctrl shortcut capture of the
// hotkeys page.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/input_model/shortcuts.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/declared_windows.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace in = kemu::platform::input;
using hotkey_model::KeyCombo;
using input_model::shortcuts::CtrlShortcut;

// One window of the game world: how a test opens it and how it sees it open.
struct ModalWindow {
    // The tests pick windows by this string, so a name in a test's list must match one in
    // windows() letter for letter.
    std::string name;
    std::function<void(ClientApp&)> open;
    // Reads the feature's own state rather than anything drawn, so the check also works in tests
    // that link no fonts.
    std::function<bool(const ClientApp&)> is_open;
};

// Builds the table of windows the tests run over. Its order is the order in which open() opens
// windows and open_windows() reports them, so expected lists must follow it. It is not the order
// in which Escape closes them: "options" stands before "map mark" here, yet the full run below
// closes it much later.
std::vector<ModalWindow> windows() {
    return {
        {"cell key capture",
         [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().open_cell_key_capture(0, 3); },
         [](const ClientApp& a) {
             return a.feature<app::hotkeys::HotkeysFeature>().windows.cell_key_capture.has_value();
         }},
        {"select pick", [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().windows.select_pick = 0; },
         [](const ClientApp& a) { return a.feature<app::hotkeys::HotkeysFeature>().windows.select_pick.has_value(); }},
        {"options", [](ClientApp& a) { a.feature<app::options::OptionsFeature>().window.open = true; },
         [](const ClientApp& a) { return a.feature<app::options::OptionsFeature>().window.open; }},
        {"vip add", [](ClientApp& a) { a.feature<app::vip::VipFeature>().open_add(); },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().add_dialog.has_value(); }},
        {"vip edit",
         [](ClientApp& a) { a.feature<app::vip::VipFeature>().edit_dialog = app::vip::VipEditDialog{"Friend", "", 7, 0}; },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().edit_dialog.has_value(); }},
        {"ignore list", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().ignore_window.emplace(); },
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().ignore_window.has_value(); }},
        {"map mark", [](ClientApp& a) { a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog.has_value(); }},
        {"outfit", [](ClientApp& a) { a.feature<app::outfit::OutfitFeature>().dialog.emplace(); },
         [](const ClientApp& a) { return a.feature<app::outfit::OutfitFeature>().dialog.has_value(); }},
        {"item picker", [](ClientApp& a) { a.open_item_selector_on(0, 0); },
         [](const ClientApp& a) { return a.feature<app::item_selector::ItemSelectorFeature>().state.has_value(); }},
        {"channel picker", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().channel_picker.open = true; },
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().channel_picker.open; }},
        {"quest log", [](ClientApp& a) { a.feature<app::quests::QuestsFeature>().windows.show_log(); },
         [](const ClientApp& a) { return a.feature<app::quests::QuestsFeature>().windows.log_open; }},
        {"full map", [](ClientApp& a) { a.feature<app::minimap::MinimapFeature>().view.fullmap_open = true; },
         [](const ClientApp& a) { return a.feature<app::minimap::MinimapFeature>().view.fullmap_open; }},
        {"assign", [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().windows.assign_open = true; },
         [](const ClientApp& a) { return a.feature<app::hotkeys::HotkeysFeature>().windows.assign_open; }},
        {"move dialog",
         [](ClientApp& a) {
             // The phase is set by hand, so the dialog opens without a move request behind it. The
             // check below asks open(), which must hold for this phase.
             a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.phase = app::dialogs::move_dialog::MoveDialogState::Phase::Shown;
         },
         [](const ClientApp& a) { return a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.open(); }},
        {"text window",
         [](ClientApp& a) { a.feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active.has_value(); }},
        {"server dialog", testing::opens("modal_dialog"),
         [](const ClientApp& a) { return a.feature<app::dialogs::modal_dialog::ModalDialogFeature>().dialog.has_value(); }},
    };
}

// Drives a client in the game world by key events and reads back which windows are open. SetUp()
// leaves one client ready; a test that needs a clean start, or a client made under other
// conditions, calls fresh() again.
class ModalKeys : public testing::AppFixture {
protected:
    // Looks the feature up through app on each call, so it follows the client that fresh() puts
    // there. A reference kept from an earlier call must not be used after fresh().
    app::options::OptionsFeature& options() const { return app->feature<app::options::OptionsFeature>(); }

    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        fresh();
    }
    // A new client that just entered the world.
    void fresh() {
        make_app();
        app->on_entered_world(1, false, false);
        // Reading the commands also empties the list, so whatever entering the world sent is not
        // counted by a later check.
        fake_net.commands();
    }
    // Sends the key going down and nothing else; release() sends the other half. The result is
    // that of ClientApp::input, which is false for Escape both when it closes a window and when
    // none is open, so tests judge by the windows' state.
    bool press(Key code, Modifiers m = {}) { return app->input(in::Key{code, m, true}); }
    bool release(Key code, Modifiers m = {}) { return app->input(in::Key{code, m, false}); }
    // Lists the names in the order of windows(), whatever order they were opened in, so the result
    // can be compared with a fixed list.
    std::vector<std::string> open_windows() const {
        std::vector<std::string> out;
        for (const auto& w : windows()) {
            if (w.is_open(*app)) out.push_back(w.name);
        }
        return out;
    }
    // Goes through the table and not through the names: {"options", "outfit", "map mark"} opens
    // the map mark before the outfit. A name the table lacks is skipped silently, so a caller
    // should check how many windows came up.
    void open(const std::vector<std::string>& names) {
        for (const auto& w : windows()) {
            if (std::ranges::find(names, w.name) != names.end()) w.open(*app);
        }
    }
};

TEST_F(ModalKeys, EscapeClosesTheFirstOpenWindowInPriorityOrder) {
    struct Case {
        std::vector<std::string> open;
        // Compared as a whole, so it must be written in the order of windows() and not in the
        // order of the row's open list.
        std::vector<std::string> left_open;  // after one Escape
    };
    // Each row opens two or three windows, or one in the last row, and allows a single Escape. The
    // window that closes is the one missing from the second list, not always the first named:
    // {"options", "assign"} leaves "options" because the assign window goes first.
    const std::vector<Case> cases = {
        {{"cell key capture", "options", "assign"}, {"options", "assign"}},
        {{"select pick", "options", "outfit"}, {"options", "outfit"}},
        {{"options", "outfit", "map mark"}, {"map mark", "outfit"}},
        // The Options window waits while its assign window or the item picker is up.
        {{"options", "assign"}, {"options"}},
        {{"options", "item picker", "assign"}, {"options", "assign"}},
        {{"vip add", "vip edit", "ignore list"}, {"vip edit", "ignore list"}},
        {{"ignore list", "map mark", "channel picker"}, {"map mark", "channel picker"}},
        // The VIP edit dialog's keys come after the Ignore List's and the map-mark dialog's.
        {{"vip edit", "ignore list"}, {"vip edit"}},
        {{"vip edit", "map mark"}, {"vip edit"}},
        {{"vip edit", "outfit"}, {"outfit"}},
        {{"map mark", "outfit"}, {"outfit"}},
        {{"outfit", "item picker"}, {"item picker"}},
        {{"channel picker", "quest log", "full map"}, {"quest log", "full map"}},
        {{"quest log", "full map"}, {"full map"}},
        {{"full map", "assign", "move dialog"}, {"assign", "move dialog"}},
        // The full map steps back while the server's dialog is up.
        {{"full map", "server dialog"}, {"full map"}},
        {{"assign", "move dialog", "text window"}, {"move dialog", "text window"}},
        {{"move dialog", "text window", "server dialog"}, {"text window", "server dialog"}},
        {{"text window", "server dialog"}, {"server dialog"}},
        {{"server dialog"}, {}},
    };
    for (const auto& c : cases) {
        // A new client for each row, since the windows a row leaves open would otherwise join
        // those of the next.
        fresh();
        open(c.open);
        // Catches a misspelled name, which open() skips, and an opener that did not take effect.
        // Without it such a row would test fewer windows than it lists.
        ASSERT_EQ(open_windows().size(), c.open.size()) << c.open.front();
        EXPECT_FALSE(press(Key::Escape));
        release(Key::Escape);
        EXPECT_EQ(open_windows(), c.left_open) << "first open: " << c.open.front();
    }
}

TEST_F(ModalKeys, EscapeWithEveryWindowOpenClosesThemOneByOne) {
    std::vector<std::string> all;
    for (const auto& w : windows()) all.push_back(w.name);
    open(all);
    // The Options window waits for the assign window; the full map waits for the server's dialog.
    const std::vector<std::string> order = {"cell key capture", "select pick", "vip add",   "ignore list",
                                            "map mark",         "vip edit",    "outfit",    "item picker",
                                            "channel picker",   "quest log",   "assign",    "options",
                                            "move dialog",      "text window", "server dialog", "full map"};
    // There are sixteen names for sixteen windows, so each Escape has to close exactly one. The
    // check inside asks only whether the expected window is gone; if a press closed two, the list
    // would run empty before the last round and the assertion at the top would stop the test.
    for (const auto& next : order) {
        ASSERT_FALSE(open_windows().empty());
        press(Key::Escape);
        release(Key::Escape);
        const auto left = open_windows();
        EXPECT_EQ(std::ranges::find(left, next), left.end()) << next;
    }
    EXPECT_TRUE(open_windows().empty());
    // With nothing open, Escape goes on to the world (and is taken there).
    EXPECT_FALSE(press(Key::Escape));
}

TEST_F(ModalKeys, EveryOpenWindowCountsAsModalAndTheFullMapAndQuestLogSpareTheirOwnToggle) {
    for (const auto& w : windows()) {
        // A pending pick is no window of its own: the assign window it belongs to stays open.
        if (w.name == "select pick") continue;
        // One window at a time, so a true answer can come only from the window just opened.
        fresh();
        w.open(*app);
        EXPECT_TRUE(app->modal_open_except(std::nullopt)) << w.name;
        // The window left out is not counted against its own toggle. With just the full map open
        // the answer is false for FullMap and true for QuestLog; with just the quest log open it
        // is the other way round.
        EXPECT_EQ(app->modal_open_except(app::ToggleId::FullMap), w.name != "full map") << w.name;
        EXPECT_EQ(app->modal_open_except(app::ToggleId::QuestLog), w.name != "quest log") << w.name;
    }
}

TEST_F(ModalKeys, TheOptionsWindowHoldsTheDefaultsQuestionAndTheLineCapture) {
    options().window.open = true;
    auto& page = options().hotkey_page;
    // The reset question swallows keys and text; Escape closes it and nothing else.
    page.defaults_confirm = true;
    // An entry for the last check of this part: there is still one override after Escape, so
    // closing the question did not carry out the reset.
    app->settings.shortcut_overrides[CtrlShortcut::BattleList] = KeyCombo{0, 0, 0, Key::F9};
    // A key press and the text it types are separate events, so both are sent to show that neither
    // answers the question.
    press(Key::A);
    app->input(in::Text{U'a'});
    EXPECT_TRUE(page.defaults_confirm);
    press(Key::Escape);
    EXPECT_FALSE(page.defaults_confirm);
    EXPECT_TRUE(options().window.open);
    EXPECT_EQ(app->settings.shortcut_overrides.size(), 1u);

    // A hotkey line's capture: Backspace ends it; then Escape closes the window with its captures.
    hotkeys().state.hotkeys.lines.push_back({KeyCombo{0, 0, 0, Key::F3}, hotkey_model::Say{"hi", true}});
    page.rebinding = 0;
    press(Key::Backspace);
    EXPECT_FALSE(page.rebinding);
    page.rebinding = 0;
    press(Key::F6);
    EXPECT_FALSE(page.rebinding);
    EXPECT_EQ(hotkeys().state.hotkeys.lines[0].combo, (KeyCombo{0, 0, 0, Key::F6}));
    // No capture is running by now, so this Escape reaches the window itself.
    press(Key::Escape);
    EXPECT_FALSE(options().window.open);
}

TEST_F(ModalKeys, AShortcutCaptureTakesFreeKeysRestoresDefaultsAndRefusesCellKeys) {
    options().window.open = true;
    auto& page = options().hotkey_page;
    auto& overrides = app->settings.shortcut_overrides;
    // Cell 2 of bar 0 holds F5.
    hotkeys().state.bar(0).keys[2] = KeyCombo{0, 0, 0, Key::F5};
    struct Case {
        const char* name;
        CtrlShortcut shortcut;
        Key key;
        Modifiers modifiers;
        std::optional<KeyCombo> override_after;  // none: no entry
        bool capturing_after;
        // The message on the page after the key; an empty string stands for no message.
        std::string error;
    };
    const Modifiers ctrl{true, false, false};
    // The rows run in order on one client and build on each other. F9 is stored by the first row
    // and must be gone after the third, which erases the entry instead of storing Ctrl+B. The four
    // VipList rows share one capture: a refusal keeps it running, and the nameless key leaves the
    // F5 message from the row before in place. Reordering rows changes what they should expect.
    const std::vector<Case> cases = {
        {"a free key becomes the override", CtrlShortcut::BattleList, Key::F9, {}, KeyCombo{0, 0, 0, Key::F9}, false, ""},
        {"the same key again ends the capture", CtrlShortcut::BattleList, Key::F9, {}, KeyCombo{0, 0, 0, Key::F9}, false, ""},
        {"the default brings the default back", CtrlShortcut::BattleList, Key::B, ctrl, std::nullopt, false, ""},
        {"another shortcut's default is refused", CtrlShortcut::VipList, Key::B, ctrl, std::nullopt, true,
         "Ctrl+B is reserved for \"Battle list\"."},
        {"a cell's key is never taken", CtrlShortcut::VipList, Key::F5, {}, std::nullopt, true,
         "F5 is used by an action bar slot."},
        {"a key without a name changes nothing", CtrlShortcut::VipList, static_cast<Key>(74), {}, std::nullopt, true,
         "F5 is used by an action bar slot."},
        {"Backspace ends the capture", CtrlShortcut::VipList, Key::Backspace, ctrl, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        // 255 means that no capture is running. A new one starts only then, so after a refusal the
        // next row goes on with the same capture and has to name the same shortcut.
        if (page.usage_capture == 255) page.usage_capture = static_cast<std::uint8_t>(c.shortcut);
        press(c.key, c.modifiers);
        release(c.key, c.modifiers);
        const auto it = overrides.find(c.shortcut);
        // A missing entry is turned into nullopt, so "no override" and "this override" are checked
        // by one comparison.
        EXPECT_EQ(it == overrides.end() ? std::nullopt : std::optional(it->second), c.override_after) << c.name;
        EXPECT_EQ(page.usage_capture != 255, c.capturing_after) << c.name;
        EXPECT_EQ(page.rebind_error.value_or(""), c.error) << c.name;
        EXPECT_TRUE(options().window.open) << c.name;
    }
}

TEST_F(ModalKeys, TheFullMapZoomsStepsFloorsAndSwallowsTyping) {
    app->feature<app::minimap::MinimapFeature>().view.fullmap_open = true;
    auto& view = app->feature<app::minimap::MinimapFeature>().view;
    struct Step {
        std::function<void()> act;
        float zoom;
    };
    const Modifiers none{};
    // Each step starts from the zoom the last one left. Keys and wheel double or halve it between
    // 0.125 and 8: from 2, six presses of Minus give 1, 0.5, 0.25 and 0.125, and the last two
    // change nothing.
    const std::vector<Step> steps = {
        {[&] { press(Key::Equal); }, 8.0f},
        {[&] { press(Key::Equal); }, 8.0f},
        {[&] { app->input(in::MouseWheel{0, 1, none}); }, 8.0f},
        {[&] { press(Key::Minus); }, 4.0f},
        {[&] { app->input(in::MouseWheel{0, -1, none}); }, 2.0f},
        {[&] { for (int i = 0; i < 6; ++i) press(Key::Minus); }, 0.125f},
        {[&] { app->input(in::MouseWheel{0, -1, Modifiers{false, true, false}}); }, 0.125f},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(view.fullmap_zoom, steps[i].zoom) << i;
    }
    // With no zoom stored the map counts as being at 4, so one Minus gives 2.
    view.fullmap_zoom.reset();
    press(Key::Minus);
    EXPECT_EQ(view.fullmap_zoom, 2.0f);

    // Typing stays with the map: the chat line neither opens nor fills.
    app->input(in::Text{U'h'});
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    EXPECT_TRUE(app->feature<app::chat::ChatFeature>().state.input.text.empty());

    // A centre set by hand gives the floor steps a known start. PageDown takes z from 7 to 8, the
    // wheel turned up with Ctrl takes it to 9, and PageUp brings it back to 8.
    view.fullmap_centre = kemu::game::world::Position{100, 100, 7};
    press(Key::PageDown);
    EXPECT_EQ(view.fullmap_centre->z, 8);
    app->input(in::MouseWheel{0, 1, Modifiers{true, false, false}});
    EXPECT_EQ(view.fullmap_centre->z, 9);
    press(Key::PageUp);
    EXPECT_EQ(view.fullmap_centre->z, 8);
    // Space drops the chosen centre altogether instead of moving it, so the optional is empty
    // afterwards.
    press(Key::Space);
    EXPECT_FALSE(view.fullmap_centre);
    press(Key::Escape);
    EXPECT_FALSE(view.fullmap_open);
}

TEST_F(ModalKeys, AnItemPickerOverTheAssignWindowClosesFirstAndTheAssignWindowTypesIntoItsFocusedField) {
    // The line says nothing yet, so the text found in the window later is just what was typed.
    hotkeys().state.hotkeys.lines.push_back({KeyCombo{0, 0, 0, Key::F3}, hotkey_model::Say{"", true}});
    app->open_hotkey_assign(0);
    for (char32_t c : std::u32string(U"hi ")) app->input(in::Text{c});
    EXPECT_EQ(hotkeys().windows.assign_text, "hi ");
    hotkeys().windows.assign_focus = app::hotkeys::AssignFocus::Item;
    // The item field takes digits only and at most six of them: the x is dropped, 1 to 6 are kept
    // and the 7 no longer fits.
    for (char32_t c : std::u32string(U"12x34567")) app->input(in::Text{c});
    EXPECT_EQ(hotkeys().windows.assign_item_text, "123456");
    press(Key::Backspace);
    EXPECT_EQ(hotkeys().windows.assign_item_text, "12345");

    app->open_item_selector_on(0, 0);
    press(Key::Escape);
    EXPECT_FALSE(app->feature<app::item_selector::ItemSelectorFeature>().state);
    EXPECT_TRUE(hotkeys().windows.assign_open);
    press(Key::Escape);
    EXPECT_FALSE(hotkeys().windows.assign_open);
}

TEST_F(ModalKeys, EscapeRefusesAnOpenTradeAfterTheAssignWindowAndBeforeTheMoveDialog) {
    // Counts the refusals sent since the last call, because reading the commands empties the list.
    // The checks below therefore expect 0 and then 1 for each Escape by itself, not a running
    // total.
    const auto refusals = [&] {
        return std::ranges::count_if(fake_net.commands(), [](const net::NetCommand& c) {
            return std::holds_alternative<net::cmd::RejectTrade>(c);
        });
    };
    // The trade's window is drawn: Escape refuses only a trade the player sees.
    link_system_fonts();
    // SetUp() made its client before the fonts were linked, and without fonts the interface cannot
    // be made. This one is made after them and can draw the trade's window.
    fresh();
    auto state = std::make_shared<kemu::game::GameState>();
    state->trade.edit().own_trade = kemu::game::TradeSide{"Hero", {}};
    app->game = state;
    // Any event lets the features follow the new game state; without it the trade's window would
    // not be up when the first key arrives.
    app->input(in::MouseMoved{1, 1});
    ASSERT_TRUE(app->feature<app::trade::TradeFeature>().on_screen());
    hotkeys().windows.assign_open = true;
    app->feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.phase = app::dialogs::move_dialog::MoveDialogState::Phase::Shown;
    press(Key::Escape);
    EXPECT_FALSE(hotkeys().windows.assign_open);
    EXPECT_EQ(refusals(), 0);
    press(Key::Escape);
    EXPECT_EQ(refusals(), 1);
    EXPECT_TRUE(app->feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());
    // Offline nothing is sent, and the key still stops here.
    app->net.reset();
    // The move dialog comes next after the trade, so its staying open shows that the key went no
    // further.
    press(Key::Escape);
    EXPECT_TRUE(app->feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());
}

TEST_F(ModalKeys, APendingPickSwallowsTypingAndEscapeCancelsItAlone) {
    hotkeys().windows.assign_open = true;
    // Zero is a pick like any other here: the optional holds a value, and the checks below ask
    // whether it is there, not what it is.
    hotkeys().windows.select_pick = 0;
    app->input(in::Text{U'q'});
    press(Key::Q);
    EXPECT_TRUE(hotkeys().windows.select_pick);
    EXPECT_TRUE(hotkeys().windows.assign_text.empty());
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    press(Key::Escape);
    EXPECT_FALSE(hotkeys().windows.select_pick);
    // The pick belongs to the assign window, so cancelling it must leave that window open for
    // another Escape.
    EXPECT_TRUE(hotkeys().windows.assign_open);
}

}  // namespace
}  // namespace vandel
