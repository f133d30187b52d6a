// The Options window on a ClientApp without window or renderer: its messages through the one dispatcher, what
// they change and save, the Big Slot clean-up, the hotkeys page's rows and messages, and the root itself.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/options/hotkey_lines.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/options/setting_rows.hpp"
#include "client/persist/paths.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

namespace ku = kemu::ui;
using Kind = app::options::OptionsMsg::Kind;
using hotkey_model::KeyCombo;
using kemu::platform::Key;
using vandel::testing::read_file;

// Fills the three fields the dock tests set; the rest keep their defaults, so the item counts as
// docked until a test gives it a floating position.
dock_model::DockItem item(dock_model::DockKind kind, std::uint64_t column, std::uint32_t order) {
    dock_model::DockItem i;
    i.kind = kind;
    i.column = column;
    i.order = order;
    return i;
}

// Which fields matter depends on the kind: a toggle reads its row from arg; a slider move reads
// the slider from arg and the position from number; a choice reads its row from arg and the picked
// option from index; a click on a key line names a hotkey line by index or, when cell is set, a
// bar and cell.
ui_bridge::UiMsg options_msg(Kind kind, std::uint8_t arg = 0, std::int32_t number = 0, std::uint64_t index = 0,
                           std::optional<std::pair<std::uint64_t, std::uint64_t>> cell = std::nullopt) {
    app::options::OptionsMsg m;
    m.kind = kind;
    m.arg = arg;
    m.number = number;
    m.index = index;
    m.cell = cell;
    return ui_bridge::UiMsg{m};
}

// The app is driven through its messages and then read directly: feature state and settings change
// as soon as a message is applied, while the window's tree follows at the next redraw.
class Options : public testing::AppFixture {
protected:
    app::options::OptionsFeature& options() const { return app->feature<app::options::OptionsFeature>(); }

    app::dock::DockFeature& dock() const { return app->feature<app::dock::DockFeature>(); }

    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    // The base fixture must be set up first and the app made before its screen can be set. Nothing
    // here saves the settings, so a test can take the file's existence as proof that its own
    // message wrote it.
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->set_screen(Screen::InGame);
    }
    // The message is applied before this returns, so a test may check state on the next line
    // without drawing a frame.
    void send(Kind kind, std::uint8_t arg = 0, std::int32_t number = 0, std::uint64_t index = 0) {
        app->apply_ui_message(options_msg(kind, arg, number, index));
    }
    void click_cell(std::size_t bar, std::size_t cell) {
        app->apply_ui_message(options_msg(Kind::ClickKeyLine, 0, 0, 0, std::pair<std::uint64_t, std::uint64_t>{bar, cell}));
    }
    std::filesystem::path settings_file() const { return config / "settings.cfg"; }
    // A missing file reads as empty text, so a search for a saved setting fails as an ordinary
    // expectation instead of on reading the file.
    std::string saved() const { return std::filesystem::exists(settings_file()) ? read_file(settings_file()) : ""; }
};

TEST_F(Options, TogglesTakeEffectAtOnceAndAreSaved) {
    send(Kind::ToggleSetting, 0);
    EXPECT_FALSE(app->settings.show_names);
    EXPECT_NE(saved().find("show_names=0"), std::string::npos);

    send(Kind::ToggleSetting, app::options::kRowChatPanel);
    EXPECT_FALSE(app->live_panels.chat);

    // The earlier toggles have already written the file. Removing it makes the existence check
    // below prove that this toggle saves too.
    std::filesystem::remove(settings_file());
    send(Kind::ToggleSetting, app::options::kRowAutoReconnect);
    EXPECT_FALSE(app->settings.auto_reconnect);
    bool sent = false;
    for (const auto& c : fake_net.commands()) {
        // The last such command decides: sent ends true when it switches reconnecting off,
        // matching the setting, and stays false when no such command was queued.
        if (const auto* on = std::get_if<net::cmd::SetAutoReconnect>(&c)) sent = !on->on;
    }
    EXPECT_TRUE(sent);
    EXPECT_TRUE(std::filesystem::exists(settings_file()));

    // Without a renderer the VSync row only changes the setting; a row past the table saves, changes nothing.
    send(Kind::ToggleSetting, app::options::kRowVsync);
    EXPECT_FALSE(app->settings.vsync);
    const auto before = app->settings;
    send(Kind::ToggleSetting, 31);
    EXPECT_EQ(app->settings, before);
}

TEST_F(Options, ASliderMoveChangesTheSettingAndWaitsForTheReleaseToSave) {
    // 969 is the slider's position and not a frame rate: it maps to a limit of 627. The slider's
    // number stays in pending_slider_save, which marks a change that has taken effect but is not
    // on disk yet.
    send(Kind::DragSlider, 2, 969);
    EXPECT_EQ(app->settings.fps_limit, 627u);
    EXPECT_EQ(options().pending_slider_save, 2);
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    // The frame budget follows at once.
    EXPECT_EQ(app->frame_budget(), app::frame_budget_for(627u));
    send(Kind::DragSlider, 11, 5);  // no such slider
    // The unknown slider must not replace or clear the pending 2, or the earlier drag would lose
    // its save at the release.
    EXPECT_EQ(options().pending_slider_save, 2);
}

TEST_F(Options, VisitWebsiteHandsTheSiteToTheOpenerAsOneArgument) {
    // With no site set there is nothing to open, so no program may be started at all.
    app->feature<app::login::LoginFeature>().form.site.reset();
    send(Kind::OpenWebsite);
    EXPECT_TRUE(started.empty());
    app->feature<app::login::LoginFeature>().form.site = "https://example.org/";
    send(Kind::OpenWebsite);
    ASSERT_EQ(started.size(), 1u);
    // The site is an element of its own after the program's name, and it arrives without the
    // trailing slash that the form's value had.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org"}));
}

TEST_F(Options, TheTopMenuToggleOpensAndClosesTheWindowWithItsCaptures) {
    app->apply_ui_message(ui_bridge::UiMsg{app::options::ToggleOptions{}});
    EXPECT_TRUE(options().window.open);
    // The message flips the open flag only; the root appears in the tree, and further down leaves
    // it, when the app redraws.
    app->redraw();
    ASSERT_TRUE(app->ui.tree->is_open("options"));
    // Both captures are set by hand so that closing has something to end. Left running, they would
    // go on waiting for a key with no window to show it.
    hotkeys().windows.assign_open = true;
    options().hotkey_page.rebinding = 0;
    app->apply_ui_message(ui_bridge::UiMsg{app::options::ToggleOptions{}});
    EXPECT_FALSE(options().window.open);
    EXPECT_FALSE(hotkeys().windows.assign_open);
    EXPECT_FALSE(options().hotkey_page.rebinding);
    app->redraw();
    EXPECT_FALSE(app->ui.tree->is_open("options"));
}

// Keys and typed text pass the window's root as they pass every window root: the keys of open windows serve
// the window in their order. A capture of a shortcut's combination takes the key it waits for, Tab changes no
// console tab and leaves the window open, and Escape closes it; pointer events find the root live again.
TEST_F(Options, KeysPassTheWindowToTheKeysOfOpenWindowsWhichServeItsCapturesAndEscape) {
    options().window.open = true;
    app->redraw();
    auto& tree = *app->ui.tree;
    ASSERT_TRUE(tree.is_open("options"));
    // True takes the root out of input so that a key goes past it, and false brings it back. Both
    // directions are tried directly before real events rely on them.
    app->sync_options_root(true);
    EXPECT_TRUE(tree.root("options")->inert);
    app->sync_options_root(false);
    EXPECT_FALSE(tree.root("options")->inert);

    // Sends the press and the release, as a real key stroke does, through the app's whole input
    // path.
    const auto press = [&](Key code, kemu::platform::Modifiers m = {}) {
        app->input(kemu::platform::input::Key{code, m, true});
        app->input(kemu::platform::input::Key{code, m, false});
    };
    // "Battle list" waits for its new combination: F9 becomes it.
    const auto battle_list = input_model::shortcuts::CtrlShortcut::BattleList;
    // usage_capture holds the number of the shortcut waiting for a key; 255 means that none waits.
    options().hotkey_page.usage_capture = static_cast<std::uint8_t>(battle_list);
    press(Key::F9);
    EXPECT_EQ(options().hotkey_page.usage_capture, 255);
    // The three leading zeros are the modifiers, all up; in the other tests a leading 1 shows as
    // Ctrl. The new combination is stored as an override for this shortcut.
    EXPECT_EQ(app->settings.shortcut_overrides.at(battle_list), (KeyCombo{0, 0, 0, Key::F9}));
    EXPECT_TRUE(options().window.open);

    const auto tab = app->feature<app::chat::ChatFeature>().panel.active;
    press(Key::Tab);
    EXPECT_EQ(app->feature<app::chat::ChatFeature>().panel.active, tab);
    EXPECT_TRUE(options().window.open);
    app->input(kemu::platform::input::MouseMoved{3, 3});
    // The key events before this may have left the root inert; a pointer event has to make it live
    // again, or the window would stop answering the mouse.
    EXPECT_FALSE(tree.root("options")->inert);
    // The capture ended with F9, so Escape has no waiting shortcut to serve and reaches the window
    // itself.
    press(Key::Escape);
    EXPECT_FALSE(options().window.open);
}

TEST_F(Options, RowsStandAtTheirPlacesAndTheCircleSlidersComeAndGo) {
    options().window.open = true;
    app->redraw();
    auto& tree = *app->ui.tree;
    const auto body = tree.logical_rect("options/tabs/general");
    ASSERT_TRUE(body);
    // Gives a row's top relative to the tab's body, so the numbers hold wherever the window
    // stands. A missing row gives -1, which matches none of the expected places.
    const auto row_y = [&](std::string_view path) {
        const auto r = tree.logical_rect(path);
        return r ? r->y - body->y : -1.0f;
    };
    EXPECT_EQ(row_y("options/tabs/general/auto_chase_override"), 32.0f);
    EXPECT_EQ(row_y("options/tabs/general/display_text"), 52.0f);
    EXPECT_FALSE(tree.logical_rect("options/tabs/general/circle_opacity_slider"));
    // Rows are 20 apart and start at 32, so eight rows stand above this one: 32 + 160 = 192.
    EXPECT_EQ(row_y("options/tabs/general/bars_bottom"), 32.0f + 20 * 8);

    send(Kind::ToggleSetting, app::options::kRowCircles);
    app->redraw();
    const auto label = tree.logical_rect("options/tabs/general/circle_opacity_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x - body->x, 18.0f);
    // The first circle row takes the place bars_bottom had, at 192, with its label one pixel
    // lower, at 193.
    EXPECT_EQ(label->y - body->y, 32.0f + 20 * 8 + 1);
    // Switching the circles on puts five rows in between, so bars_bottom moves from 192 to 32 +
    // 260 = 292. Switching them off has to take the same five away.
    EXPECT_EQ(row_y("options/tabs/general/bars_bottom"), 32.0f + 20 * 13);
}

TEST_F(Options, NoLabelRunsUnderItsSliderOrItsBoxesAtAnyZoom) {
    options().window.open = true;
    // The circle sliders are laid out only while the circles are on; without this the lookups
    // below would find no rectangles.
    app->settings.health_mana_circles = true;
    // The comparisons are strict, so rectangles that merely touch do not overlap: a label ending
    // at x = 100 beside a slider starting at 100 passes.
    const auto overlap = [](const kemu::graphics::Rect& a, const kemu::graphics::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const std::uint8_t zoom : {0, 1, 2}) {
        app->settings.ui_scale = zoom;
        app->redraw();
        app->redraw();
        auto& tree = *app->ui.tree;
        for (const std::string_view prefix : {"health_circle_colour", "mana_circle_colour", "circle_distance", "hotkey_delay"}) {
            const auto label = tree.logical_rect(fmt::format("options/tabs/general/{}_label", prefix));
            const auto slider = tree.logical_rect(fmt::format("options/tabs/general/{}_slider", prefix));
            const auto value = tree.logical_rect(fmt::format("options/tabs/general/{}_value", prefix));
            ASSERT_TRUE(label && slider && value) << prefix;
            // The label as wide as its text at this zoom, clear of the slider; the slider clear of its value.
            EXPECT_FALSE(overlap(*label, *slider)) << prefix << " zoom " << int(zoom);
            EXPECT_FALSE(overlap(*slider, *value)) << prefix << " zoom " << int(zoom);
        }
        // The choice rows' boxes likewise stand after their labels.
        for (const std::string_view key : {"bars_bottom", "bars_left", "bars_right"}) {
            const auto label = tree.logical_rect(fmt::format("options/tabs/general/{}_label", key));
            const auto boxes = tree.logical_rect(fmt::format("options/tabs/general/{}", key));
            ASSERT_TRUE(label && boxes) << key;
            EXPECT_FALSE(overlap(*label, *boxes)) << key << " zoom " << int(zoom);
        }
    }
}

// A text size picked with the window open (the Interface tab's zoom row) lays the window out at that size at
// once: its tab strip stays inside it, and it is as wide as the window opened afresh at that size.
TEST_F(Options, ATextSizePickedInTheWindowKeepsTheTabStripInsideIt) {
    // The row's number as ChooseOption takes it in arg; the chosen size travels in index and lands
    // in ui_scale.
    constexpr std::uint8_t zoom_row = 5;
    options().window.open = true;
    send(Kind::SelectOptionsTab, 3);
    const auto strip_and_window = [&] {
        auto& tree = *app->ui.tree;
        const auto last_tab = tree.logical_rect("options/strip/5");
        const auto window = tree.logical_rect("options");
        EXPECT_TRUE(last_tab && window);
        return std::pair{last_tab.value_or(kemu::graphics::Rect{}), window.value_or(kemu::graphics::Rect{})};
    };
    // The order covers a shrink from 2 to 0 as well as growth by one step at a time, since a width
    // kept from the previous size would show in either direction.
    for (const std::uint8_t size : {2, 0, 1, 2}) {
        send(Kind::ChooseOption, zoom_row, 0, size);
        app->redraw();
        app->redraw();
        ASSERT_EQ(app->settings.ui_scale, size);
        const auto [tab, window] = strip_and_window();
        // The limit is the inner edge of the window's border, not its outer edge, so the last tab
        // may not cover the border either.
        EXPECT_LE(tab.x + tab.w, window.x + window.w - ku::widgets::window::INSET) << "text size " << int(size);
        // Closed and opened again at this size, the window is no wider and no narrower.
        send(Kind::CloseOptions);
        // This redraw lets the tree drop the closed window. Without it the flag would be open
        // again before the tree noticed, and the old layout would be compared with itself.
        app->redraw();
        options().window.open = true;
        app->redraw();
        EXPECT_EQ(strip_and_window().second.w, window.w) << "text size " << int(size);
    }
}

TEST_F(Options, BigSlotCleanUpMovesItemsOfASideSwitchedOff) {
    struct Case {
        std::uint8_t slots_after;  // the Big Slot bits left on
        std::uint64_t map_column;
        std::uint32_t map_order;
    };
    // extra_big has bit 1 for the left Big Slot and bit 2 for the right. The first case goes from
    // 3 to 2 and the minimap moves over to the right slot; the second goes from 1 to 0, so no slot
    // is left and it heads column 1.
    for (const Case& c : {Case{2, dock_model::right_big_slot, 0}, Case{0, 1, 0}}) {
        dock().dock.left = 1;
        dock().dock.right = 1;
        // The dock outlives each round of the loop, and the first round moves its items, so each
        // case starts from a fresh list.
        dock().dock.items.clear();
        dock().dock.items.push_back(item(dock_model::minimap_kind, dock_model::left_big_slot, 0));
        dock().dock.items.push_back(item(dock_model::DockKind::panel(dock_model::skills_panel), 1, 0));
        dock().dock.items.push_back(item(dock_model::DockKind::panel(dock_model::vip_panel), 1, 4));
        app->settings.extra_big = static_cast<std::uint8_t>(c.slots_after | 1);
        send(Kind::ChooseOption, app::options::kChoiceBigSlot, 0, 0);  // the left Big Slot goes off
        ASSERT_EQ(app->settings.extra_big, c.slots_after);
        const auto& items = dock().dock.items;
        EXPECT_EQ(items[0].column, c.map_column);
        EXPECT_EQ(items[0].order, c.map_order);
        // Heading the first right-hand column pushes its items down one place.
        const std::uint32_t pushed = c.map_column == 1 ? 1 : 0;
        // In the second case the minimap takes order 0 in column 1, so the panels there go from 0
        // and 4 to 1 and 5; the gap between them stays. In the first case column 1 is untouched.
        EXPECT_EQ(items[1].order, 0 + pushed);
        EXPECT_EQ(items[2].order, 4 + pushed);
    }
    // Switching a side on moves nothing.
    const auto before = dock().dock.items.size();
    // The option's index names the side, 0 for left and 1 for right, and choosing it flips that
    // side's bit. Both bits are off by now, so this switches the right slot on.
    send(Kind::ChooseOption, app::options::kChoiceBigSlot, 0, 1);
    EXPECT_EQ(dock().dock.items.size(), before);
    EXPECT_EQ(dock().dock.items[0].column, 1u);
}

TEST_F(Options, AnItemNoBigSlotTakesGoesToTheEndOfTheLastColumn) {
    dock().dock.left = 1;
    dock().dock.right = 1;
    dock().dock.items.clear();
    dock().dock.items.push_back(item(dock_model::DockKind::panel(dock_model::vip_panel), dock_model::right_big_slot, 0));
    dock().dock.items.push_back(item(dock_model::DockKind::panel(dock_model::skills_panel), 1, 3));
    dock_model::DockItem floating = item(dock_model::DockKind::panel(dock_model::battle_panel), 1, 9);
    floating.floating = std::pair{10.0f, 10.0f};
    dock().dock.items.push_back(floating);
    app->settings.extra_big = 2;
    // Bit 2 was the only one set, so flipping the right side leaves no Big Slot and the VIP panel
    // has to find a column.
    send(Kind::ChooseOption, app::options::kChoiceBigSlot, 0, 1);
    EXPECT_EQ(dock().dock.items[0].column, 1u);
    // The skills panel has order 3, so the new item gets 3 + 1 = 4. Counting the floating panel's
    // 9 would give 10.
    EXPECT_EQ(dock().dock.items[0].order, 4u);  // after the highest docked order, floating ones aside
}

TEST_F(Options, SelectingATabEndsLineCapturesAndEnteringHotkeysShowsKeysInUse) {
    // A line capture, its error and a usage capture are all set at once to show which of them a
    // change of tab ends.
    options().hotkey_page.rebinding = 1;
    options().hotkey_page.rebind_error = "F1 is reserved";
    options().hotkey_page.usage_capture = 3;
    send(Kind::SelectOptionsTab, 0);
    EXPECT_FALSE(options().hotkey_page.rebinding);
    EXPECT_FALSE(options().hotkey_page.rebind_error);
    EXPECT_EQ(options().hotkey_page.usage_capture, 3);  // a usage capture goes on

    send(Kind::SelectOptionsTab, app::options::kTabHotkeys);
    // Coming from another tab opens the sub-page of keys in use, numbered 1; My hotkeys is 0.
    EXPECT_EQ(options().hotkey_page.sub_page, 1);
    send(Kind::SelectHotkeysTab, 0);
    // Changing the sub-page does end the usage capture, unlike changing the tab above.
    EXPECT_EQ(options().hotkey_page.usage_capture, 255);
    send(Kind::SelectOptionsTab, app::options::kTabHotkeys);
    EXPECT_EQ(options().hotkey_page.sub_page, 0);  // already there: the sub-page stays
    // There is no tab 9: the message is ignored and the window keeps its tab.
    send(Kind::SelectOptionsTab, 9);
    EXPECT_EQ(options().window.tab, app::options::kTabHotkeys);
}

TEST_F(Options, KeysInUseAreGroupedByCategoryWithTheirIds) {
    app->settings.wasd_walking = false;
    // The shortcut has an override and a running capture together, so the check below shows that
    // the prompt wins over the stored combination.
    app->settings.shortcut_overrides[input_model::shortcuts::CtrlShortcut::BattleList] = KeyCombo{1, 1, 0, Key::B};
    options().hotkey_page.sub_page = 1;
    options().hotkey_page.usage_capture = static_cast<std::uint8_t>(input_model::shortcuts::CtrlShortcut::BattleList);
    // The lines are a built list, not a live view: after a change to settings or capture they have
    // to be refreshed before they are read.
    options().refresh_hotkey_lines();
    std::vector<std::string> headers;
    std::size_t rows = 0;
    for (const auto& line : options().hotkey_page.lines) {
        if (line.header) {
            // Headers and rows count separately, g0, g1 and so on against r0, r1 and so on. Row
            // numbers run on across the groups, so an id stays unique in the whole list.
            EXPECT_EQ(line.id, "g" + std::to_string(headers.size()));
            headers.push_back(*line.header);
        } else {
            EXPECT_EQ(line.id, "r" + std::to_string(rows++));
            if (line.action_label == "Battle list") {
                EXPECT_EQ(line.key_label, app::options::kPressAKey);
            }
            if (line.action_label == "VIP list") {
                EXPECT_EQ(line.key_label, "Ctrl+P");
            }
        }
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Movement", "Others", "Fighting (auto-move)", "Display", "Menu"}));
    const auto without_wasd = rows;

    app->settings.wasd_walking = true;
    options().refresh_hotkey_lines();
    // The list holds headers as well as rows, so both are added up for the comparison; WASD
    // walking has to bring extra lines.
    EXPECT_GT(options().hotkey_page.lines.size(), without_wasd + headers.size());
}

// Adds one hotkey line and a visible bar with the three sorts of cell: cell 0 has an action and no
// key, cell 1 a key and no action, and the others neither.
class OptionsHotkeys : public Options {
protected:
    void SetUp() override {
        Options::SetUp();
        auto& state = hotkeys().state;
        state.hotkeys.lines.push_back({KeyCombo{1, 0, 0, Key::A}, hotkey_model::Say{"a long greeting for everyone", true}});
        state.bar0.cells[0] = actionbar::ActionBinding{{}, actionbar::TextSlot{"hi", true}, std::nullopt, {}};
        state.bar0.keys[1] = KeyCombo{0, 0, 0, Key::F2};
        // The bar's cells are listed only while the bar is shown; with 0 here its header and rows
        // would be gone.
        app->settings.action_bars_bottom = 1;
        options().hotkey_page.sub_page = 0;
        options().refresh_hotkey_lines();
    }
    // Returns null when no line has the id. The pointer leads into the list itself, so look the
    // line up again after a refresh instead of keeping it.
    const app::options::HotkeyLine* line(std::string_view id) const {
        for (const auto& l : options().hotkey_page.lines) {
            if (l.id == id) return &l;
        }
        return nullptr;
    }
};

TEST_F(OptionsHotkeys, MyHotkeysRowsCarryIdsLabelsAndTheEmptyFlag) {
    const auto& lines = options().hotkey_page.lines;
    // The bar's header at 0, its twelve cells at 1 to 12, the header of the other keys at 13 and
    // the one hotkey line at 14 make 15.
    ASSERT_EQ(lines.size(), 1u + 12u + 1u + 1u);
    EXPECT_EQ(lines[0].id, "bar1");
    EXPECT_EQ(lines[0].header, "Action bar 1");
    ASSERT_TRUE(line("b0s0") && line("b0s1") && line("b0s2"));
    EXPECT_FALSE(line("b0s0")->empty);
    EXPECT_EQ(line("b0s1")->key_label, "F2");
    EXPECT_EQ(line("b0s1")->action_label, "Empty");
    EXPECT_TRUE(line("b0s1")->empty);
    EXPECT_EQ(line("b0s2")->key_label, "-");
    EXPECT_EQ(lines[13].id, "barother");
    ASSERT_TRUE(line("l0"));
    EXPECT_EQ(line("l0")->key_label, "Ctrl+A");
    // The greeting is longer than the column allows, so it is cut to 14 characters, the closing
    // dots included.
    EXPECT_EQ(line("l0")->action_label.size(), 14u);
    EXPECT_TRUE(line("l0")->action_label.ends_with('.'));

    // No bar on any side and no lines: an empty list, and the selection goes.
    options().hotkey_page.selection = app::options::CellRow{0, 0};
    app->settings.action_bars_bottom = 0;
    hotkeys().state.hotkeys.lines.clear();
    options().refresh_hotkey_lines();
    EXPECT_TRUE(options().hotkey_page.lines.empty());
    EXPECT_FALSE(options().hotkey_page.selection);
}

TEST_F(OptionsHotkeys, ASecondClickWithin399MsIsADoubleClick) {
    struct Case {
        int gap_ms;
        bool opens;
    };
    for (const Case& c : {Case{399, true}, Case{400, false}}) {
        hotkeys().windows = {};
        // The clock stands still between the cases, so without this reset the first click of the
        // second case would pair with the last click of the first and count as a double click.
        options().hotkey_page.last_click.reset();
        click_cell(0, 3);
        clock.advance(std::chrono::milliseconds(c.gap_ms));
        click_cell(0, 3);
        // The limit is exclusive: a gap of 399 ms opens the cell's key capture, 400 ms only
        // selects again.
        EXPECT_EQ(hotkeys().windows.cell_key_capture.has_value(), c.opens) << c.gap_ms;
        EXPECT_EQ(options().hotkey_page.selection, (app::options::LineRef{app::options::CellRow{0, 3}}));
    }
    // Two quick clicks on different rows only select the second.
    hotkeys().windows = {};
    click_cell(0, 4);
    clock.advance(std::chrono::milliseconds(300));
    send(Kind::ClickKeyLine, 0, 0, 0);
    EXPECT_EQ(options().hotkey_page.selection, (app::options::LineRef{app::options::HotkeyRow{0}}));
    EXPECT_FALSE(hotkeys().windows.cell_key_capture);
    // A double click on a hotkey line captures its key next.
    clock.advance(std::chrono::milliseconds(100));
    send(Kind::ClickKeyLine, 0, 0, 0);
    // This click comes 100 ms after the one that selected the line, so the two pair up. A hotkey
    // line is captured in the page's own rebinding field, not in the cell capture of the hotkeys
    // windows.
    EXPECT_EQ(options().hotkey_page.rebinding, 0u);
    options().refresh_hotkey_lines();
    EXPECT_EQ(line("l0")->key_label, app::options::kPressAKey);
}

TEST_F(OptionsHotkeys, RemovingACellIsRefusedWhileTheBarsAreLocked) {
    app->settings.action_bars_locked = true;
    click_cell(0, 0);
    send(Kind::ClearKeyLine);
    EXPECT_TRUE(hotkeys().state.bar0.cells[0].has_value());
    // A refused removal drops the selection as well, so the cell has to be clicked again before
    // the next try.
    EXPECT_FALSE(options().hotkey_page.selection);
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_NE(status->text.find("Action bars are locked"), std::string::npos);

    app->settings.action_bars_locked = false;
    // Moves past the double-click time. Otherwise the next click on the same cell would pair with
    // the first one and open its key capture.
    clock.advance(std::chrono::seconds(1));
    click_cell(0, 0);
    send(Kind::ClearKeyLine);
    EXPECT_FALSE(hotkeys().state.bar0.cells[0].has_value());

    // A hotkey line goes from the list; without a hotkeys file nothing is written.
    send(Kind::ClickKeyLine, 0, 0, 0);
    send(Kind::ClearKeyLine);
    EXPECT_TRUE(hotkeys().state.hotkeys.lines.empty());
    send(Kind::ClearKeyLine);  // nothing selected: nothing happens
}

TEST_F(OptionsHotkeys, DefaultKeysClearOnlyTheShortcutOverrides) {
    app->settings.shortcut_overrides[input_model::shortcuts::CtrlShortcut::VipList] = KeyCombo{1, 0, 0, Key::F8};
    // A capture is left running to show that asking the question ends it, so the next key cannot
    // be taken as a new combination behind the question.
    options().hotkey_page.usage_capture = 6;
    send(Kind::AskDefaultKeys);
    EXPECT_TRUE(options().hotkey_page.defaults_confirm);
    EXPECT_EQ(options().hotkey_page.usage_capture, 255);

    // Answer 0 means no and 1 means yes. A no leaves the override in place and writes no settings
    // file.
    send(Kind::AnswerDefaultKeys, 0);
    EXPECT_FALSE(options().hotkey_page.defaults_confirm);
    EXPECT_EQ(app->settings.shortcut_overrides.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(settings_file()));

    send(Kind::AskDefaultKeys);
    send(Kind::AnswerDefaultKeys, 1);
    EXPECT_TRUE(app->settings.shortcut_overrides.empty());
    // The hotkey line and the bar's cell are the player's own and stay; the reset reaches only the
    // overrides of the built-in shortcuts.
    EXPECT_EQ(hotkeys().state.hotkeys.lines.size(), 1u);
    EXPECT_TRUE(hotkeys().state.bar0.cells[0].has_value());
    EXPECT_TRUE(std::filesystem::exists(settings_file()));
}

TEST_F(OptionsHotkeys, TheDefaultsQuestionOpensOverAnInertWindow) {
    options().window.open = true;
    options().window.tab = app::options::kTabHotkeys;
    app->redraw();
    auto& tree = *app->ui.tree;
    ASSERT_TRUE(tree.is_open("options"));
    EXPECT_FALSE(tree.root("options")->inert);
    send(Kind::AskDefaultKeys);
    app->redraw();
    EXPECT_TRUE(tree.is_open("hotkey_defaults"));
    // The question is a root of its own, and the window under it goes inert so that it takes no
    // input until the answer.
    EXPECT_TRUE(tree.root("options")->inert);
    // Closing the window while the question is open has to take the question along, or it would
    // stay on screen without its window.
    send(Kind::CloseOptions);
    app->redraw();
    EXPECT_FALSE(tree.is_open("hotkey_defaults"));
    EXPECT_FALSE(tree.is_open("options"));
}

}  // namespace
}  // namespace vandel
