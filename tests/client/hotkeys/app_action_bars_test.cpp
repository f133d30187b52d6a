// The action bars on screen: where the cells of a strip go, what a cell shows and says in its tooltip, how
// its text is laid out, and the messages of the root applied by the application (fire, drops between cells
// and off the bars, the lock), with what each leaves in the bars.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/hotkeys/cell_face.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/spell_model/table.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using hotkey_model::KeyCombo;
using kemu::graphics::Rect;
using kemu::platform::Key;
using vandel::testing::write_file;
namespace fs = std::filesystem;
using Msg = app::hotkeys::ActionBarMsg;
using Payload = kemu::ui::dnd::Payload;

// Each case hands cell_rects a bar's geometry and checks how many cells come back and where the
// first one lies. No window or application is needed, so the layout arithmetic is tested alone.
TEST(ActionBarCells, StripsPlaceTheirCells) {
    struct Case {
        const char* name;
        // The bar's own rect, a rect these cases leave empty, the band its cells share, and the
        // bar's number. The side bars here (3, 4 and 7) leave the band empty, so their cells
        // follow from the bar's rect alone.
        app::hotkeys::BarGeom geom;
        std::size_t count;
        // Measured from the bar's own corner, not the window's: a band at x 120.5 in a bar at x
        // 100 starts at 20.5, and the cell is expected on the whole pixel 20.
        Rect first;
    };
    // On a bottom bar a cell gets a twelfth of the band's width, but no more than the band's
    // height: 600 / 12 = 50 is cut to 36, while 300 / 12 = 25 stays. On a side bar the expected
    // tops leave 18 px out of the height before the stack is centred: (100 - 18 - 36) / 2 = 23,
    // (2000 - 18 - 12 * 36) / 2 = 775, and (100 - 18 - 41) / 2 = 20.5, which becomes 20.
    const Case cases[] = {
        {"a wide bottom bar caps cells at 36 px", {{100, 500, 640, 40}, {}, {120.5f, 502, 600, 36}, 0}, 12, {20, 2, 36, 36}},
        {"a narrow bottom bar shares its width", {{0, 500, 320, 40}, {}, {10, 502, 300, 36}, 1}, 12, {10, 2, 25, 36}},
        {"a side bar 100 px high holds one cell, centred", {{0, 0, 40, 100}, {}, {}, 4}, 1, {2, 23, 36, 36}},
        {"a side bar 60 px high holds none", {{0, 0, 40, 60}, {}, {}, 7}, 0, {}},
        {"a tall side bar holds twelve at most", {{0, 0, 40, 2000}, {}, {}, 3}, 12, {2, 775, 36, 36}},
        // A larger text size makes the bars thicker (app::hotkeys::cell_side): the cells follow.
        {"a grown bottom bar's cells are as high as its cells' band", {{0, 500, 640, 45}, {}, {10, 502, 600, 41}, 0}, 12, {10, 2, 41, 41}},
        {"a grown side bar's cells are 4 px narrower than it", {{0, 0, 45, 100}, {}, {}, 4}, 1, {2, 20, 41, 41}},
    };
    for (const Case& c : cases) {
        const auto cells = app::hotkeys::cell_rects(c.geom);
        // The count has to hold before front() is read, since front() on an empty vector is
        // undefined; the case with no cells skips that check for the same reason.
        ASSERT_EQ(cells.size(), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_EQ(cells.front(), c.first) << c.name;
        }
    }
}

// Cells 0 and 1 have just a key, held in the bar's keys, while cell 2 carries its key inside its
// binding; the face must find the key in either place.
TEST(ActionBarCells, AFaceShowsTheBindingAndTheKey) {
    actionbar::ActionBarConfig bar;
    bar.keys[0] = KeyCombo{0, 0, 0, Key::F3};
    // The three flags are Ctrl, Shift and Alt in that order, so {0, 1, 1} reads S+A+Q here and {1,
    // 1, 0} below reads C+S+F5.
    bar.keys[1] = KeyCombo{0, 1, 1, Key::Q};
    bar.cells[2] = actionbar::ActionBinding{"", actionbar::TextSlot{"heal friend now", false}, KeyCombo{1, 1, 0, Key::F5}};
    bar.cells[3] = actionbar::ActionBinding{"", actionbar::BattleSlot{actionbar::BattleAction::Prev}, std::nullopt};
    actionbar::assign_spell(bar, 4, 1);
    const auto& spell = spell_model::table()[1];

    const auto empty = app::hotkeys::cell_face(bar, 0, false);
    EXPECT_EQ(empty.tooltip, "Empty slot (F3)");
    EXPECT_EQ(empty.key_label, "F3");
    EXPECT_EQ(app::hotkeys::cell_face(bar, 1, false).key_label, "S+A+Q");
    const auto text = app::hotkeys::cell_face(bar, 2, false);
    EXPECT_EQ(text.key_label, "C+S+F5");
    EXPECT_EQ(text.tooltip, "heal friend now (Ctrl+Shift+F5)");
    EXPECT_EQ(text.label_tone, 2);
    const auto battle = app::hotkeys::cell_face(bar, 3, false);
    EXPECT_EQ(battle.label, "Prev monster");
    // With no key on the binding the tooltip is the bare action, without the brackets that cell
    // 2's tooltip ends in.
    EXPECT_EQ(battle.tooltip, "Previous target");
    const auto spell_face = app::hotkeys::cell_face(bar, 4, false);
    EXPECT_EQ(spell_face.icon, 1u);
    EXPECT_EQ(spell_face.label, std::string(spell.name));
    EXPECT_EQ(spell_face.tooltip, std::string(spell.words));
    // Cells run from 0 to 11; asking for 12 yields a default face instead of reading past the bar.
    EXPECT_EQ(app::hotkeys::cell_face(bar, 12, false), app::hotkeys::CellFace{});
}

TEST(ActionBarCells, CellTextKeepsTenCharactersOnTwoLines) {
    // Every character 5 px wide.
    const auto measure = [](std::string_view s) { return 5.0f * static_cast<float>(s.size()); };
    // Leading spaces go before the ten characters are counted: "heal frien" is kept, whereas
    // counting the spaces would leave "heal fri". Each line is centred and put on a whole pixel:
    // (34 - 20) / 2 = 7 for "heal", and (34 - 25) / 2 = 4.5, so 4, for "frien".
    const auto lines = app::hotkeys::hotkey_cell_text("  heal friend now", Rect{0, 0, 34, 34}, measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (app::hotkeys::CellLine{"heal", 7, 12}));
    EXPECT_EQ(lines[1], (app::hotkeys::CellLine{"frien", 4, 22}));
    // A word wider than the cell breaks between characters.
    const auto broken = app::hotkeys::hotkey_cell_text("abcdefghij", Rect{10, 0, 22, 34}, measure);
    // Four characters take 20 px and fit the 22 px cell, a fifth would need 25. Ten characters
    // would then want three lines, so "ij" is dropped.
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].text, "abcd");
    EXPECT_EQ(broken[1].text, "efgh");
    // The limit of 4 includes the dot, which leaves three letters.
    EXPECT_EQ(app::hotkeys::hotkey_slot_label("abcdef", 4), "abc.");
}

// Tests call enter() first, send messages with apply(), then compare the bars in memory with what
// on_disk() decodes from their files. enter() is not part of SetUp, so a test that leaves it out
// has no character and no bars to work on.
class ActionBarsApp : public vandel::testing::AppFixture {
protected:
    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    fs::path bar0_file() const { return config / "actionbar" / "Aurel" / "Bea.txt"; }
    fs::path blobs() const { return config / "blobs" / "char" / "Aurel" / "Bea"; }

    void enter() {
        // Each line is cell|kind|key|content. A "key" line gives an unbound cell its key, so cells
        // 0 to 11 answer to F1 to F12 while just 2 and 5 hold an action.
        write_file(bar0_file(), "# default keys filled\n# manager keys moved\n"
                                "2|text|F3|1:two\n5|text|F6|1:five\n6|key|F7|\n7|key|F8|\n8|key|F9|\n9|key|F10|\n"
                                "10|key|F11|\n11|key|F12|\n0|key|F1|\n1|key|F2|\n3|key|F4|\n4|key|F5|\n");
        // These files count bars from one: action_bar_5.txt is bar 4 in the code, as on_disk()
        // also reckons with bar + 1.
        write_file(blobs() / "action_bar_5.txt", "0|text|Ctrl+F1|1:zero\n");
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
        // A failed ASSERT here leaves enter() but not the test that called it. The commands sent
        // on entering are then taken off the queue, so a test sees just those it causes itself.
        ASSERT_TRUE(app->in_world);
        (void)fake_net.commands();
    }
    // The message goes in through the application's own dispatch, as one from the interface would,
    // so checks such as the lock and the open windows are exercised too.
    void apply(auto kind) { app->apply_ui_message(ui_bridge::UiMsg{Msg{std::move(kind)}}); }
    // For cells that are empty or hold a text: std::get throws on another kind of slot, which is
    // why the spell tests read the binding directly.
    std::optional<std::string> text_at(std::size_t bar, std::size_t cell) const {
        const auto& binding = hotkeys().state.bar(bar).cells[cell];
        if (!binding) return std::nullopt;
        return std::get<actionbar::TextSlot>(binding->slot).text;
    }
    actionbar::ActionBarConfig on_disk(std::size_t bar) const {
        return actionbar::decode_action_bar(vandel::testing::read_file(bar == 0 ? bar0_file() : blobs() / fmt::format("action_bar_{}.txt", bar + 1)));
    }
};

// The steps build on one another, so their order matters. Cell 2 starts as "two" and cell 5 as
// "five"; the first drop swaps them, the second trades "two" in cell 5 for "zero" on bar 4, and
// the third empties cell 2, which by then holds "five".
TEST_F(ActionBarsApp, DropsMoveActionsAndKeysStayWithTheirCells) {
    enter();
    // Within a bar the two cells trade actions; F3 and F6 stay on cells 2 and 5.
    apply(Msg::DropOnCell{Payload{Payload::BarCell{0, 2}}, 0, 5});
    EXPECT_EQ(text_at(0, 5), "two");
    EXPECT_EQ(text_at(0, 2), "five");
    EXPECT_EQ(hotkeys().state.bar0.key_of(5), (KeyCombo{0, 0, 0, Key::F6}));
    // Across bars the actions trade places and both bars are saved.
    apply(Msg::DropOnCell{Payload{Payload::BarCell{0, 5}}, 4, 0});
    EXPECT_EQ(text_at(4, 0), "two");
    EXPECT_EQ(text_at(0, 5), "zero");
    EXPECT_EQ(on_disk(4).key_of(0), (KeyCombo{1, 0, 0, Key::F1}));
    EXPECT_EQ(on_disk(0).key_of(5), (KeyCombo{0, 0, 0, Key::F6}));
    // Dragged off the bars a cell empties and keeps its key.
    apply(Msg::DropOffBars{Payload{Payload::BarCell{0, 2}}});
    EXPECT_EQ(text_at(0, 2), std::nullopt);
    // The emptied cell has no binding left to carry a key, so F3 is looked up in the bar's keys.
    EXPECT_EQ(on_disk(0).keys[2], (KeyCombo{0, 0, 0, Key::F3}));

    // A bar >= 9 or a cell >= 12 on either side does nothing, and neither do other payloads.
    const auto before = hotkeys().state.bar0;
    apply(Msg::DropOnCell{Payload{Payload::BarCell{9, 0}}, 0, 5});
    apply(Msg::DropOnCell{Payload{Payload::BarCell{0, 12}}, 0, 5});
    apply(Msg::DropOnCell{Payload{Payload::BarCell{0, 5}}, 0, 12});
    apply(Msg::DropOnCell{Payload{Payload::Named{"x"}}, 0, 5});
    apply(Msg::DropOffBars{Payload{Payload::BarCell{0, 12}}});
    EXPECT_EQ(hotkeys().state.bar0, before);

    // Locked bars refuse every drop with the notice; the lock message flips the setting.
    apply(Msg::ToggleBarLock{});
    ASSERT_TRUE(app->settings.action_bars_locked);
    apply(Msg::DropOnCell{Payload{Payload::BarCell{0, 5}}, 0, 0});
    apply(Msg::DropOnCell{Payload{Payload::Spell{3}}, 0, 0});
    apply(Msg::DropOffBars{Payload{Payload::BarCell{0, 5}}});
    // Compared with the copy taken before the out-of-range drops, so all three kinds of refused
    // drop (a cell, a spell, off the bars) must leave the bar untouched.
    EXPECT_EQ(hotkeys().state.bar0, before);
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->text,
              "Action bars are locked. Unlock them in Options to change them.");
    apply(Msg::ToggleBarLock{});
    apply(Msg::DropOnCell{Payload{Payload::Spell{3}}, 0, 0});
    ASSERT_TRUE(hotkeys().state.bar0.cells[0]);
    // The payload's 3 is an index into the spell table, while the slot stores the spell's words.
    EXPECT_EQ(std::get<actionbar::SpellSlot>(hotkeys().state.bar0.cells[0]->slot).words, spell_model::table()[3].words);
}

// The drop as the bars' cell sends it; the drag that carries a spell out of the archive ends in the same place.
TEST_F(ActionBarsApp, ASpellFromTheOpenCyclopediaBindsUnlessAnotherWindowStandsOverIt) {
    struct Case {
        const char* name;
        bool cyclopedia, options;
        bool binds;
    };
    const Case cases[] = {
        {"no window open", false, false, true},
        {"the cyclopedia it was carried from", true, false, true},
        {"the options window over the cyclopedia", true, true, false},
        {"the options window alone", false, true, false},
    };
    enter();
    for (const Case& c : cases) {
        // A copy of the bar is changed and handed back whole. Without this reset a spell bound by
        // one case would still be there in the next and look like a wrongly accepted drop.
        auto cleared = hotkeys().state.bar0;
        actionbar::clear_slot(cleared, 0);
        // This has to reach the file as well: the third case expects an empty cell on disk right
        // after the second one saved a spell there.
        app->set_action_bar_cfg(0, std::move(cleared));
        app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = c.cyclopedia;
        app->feature<app::options::OptionsFeature>().window.open = c.options;
        // Clears the previous case's notice, so that the status line read below can come from this
        // drop alone.
        app->screen_messages.clear_all();
        apply(Msg::DropOnCell{Payload{Payload::Spell{3}}, 0, 0});
        EXPECT_EQ(hotkeys().state.bar0.cells[0].has_value(), c.binds) << c.name;
        EXPECT_EQ(on_disk(0).cells[0].has_value(), c.binds) << c.name;
        // A refused drop says why; one taken says nothing.
        const auto& said = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        EXPECT_EQ(said ? said->text : "<nothing>",
                  c.binds ? "<nothing>" : "Close the other window before putting a spell on an action bar.")
            << c.name;
    }
}

TEST_F(ActionBarsApp, AClickedCellFiresAndShowsItsFiredSecond) {
    enter();
    apply(Msg::FireSlot{0, 5});
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::Say>(sent[0]).text, "five");
    // The value starts at 1 and falls evenly to 0 over one second of the fixture's clock: after
    // 250 ms it is 0.75. At 2.25 s it stays at 0 rather than going negative.
    EXPECT_FLOAT_EQ(hotkeys().action_cell_face(0, 5).fired, 1.0f);
    clock.advance(250ms);
    EXPECT_FLOAT_EQ(hotkeys().action_cell_face(0, 5).fired, 0.75f);
    clock.advance(2s);
    EXPECT_EQ(hotkeys().action_cell_face(0, 5).fired, 0.0f);
    // Numbers past the bars fire nothing.
    apply(Msg::FireSlot{9, 0});
    // Bars run from 0 to 8 and cells from 0 to 11, so each message is one past the end. The queue
    // was emptied when "five" was read, so anything found in it now would come from these two.
    apply(Msg::FireSlot{0, 12});
    EXPECT_TRUE(fake_net.commands().empty());
}

}  // namespace
}  // namespace vandel
