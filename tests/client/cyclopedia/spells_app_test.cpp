// The spells archive in the application: a click selects and asks for the detail, a second click within
// 400 ms on the manual clock says the words of the built-in spell table (never the server's), the filter and
// the scroll messages, and assigning the selected spell to the first free cell of Action Bar 1.

#include <gtest/gtest.h>

#include <limits>

#include <chrono>

#include "client/spells/table.hpp"
#include "cyclopedia/cyclopedia_support.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using Tag = ui_host::CyclopediaMsg::Tag;

// Mending Word's words are the built-in "asha ula", written here in other capitals; Light's are not built in.
const std::string spells_list =
    R"({"t":"spells","v":"S","part":0,"of":1,"rows":[[3,"Mending Word"," ASHA Ula ",12,2,40,false,"Healing",204,"instant"],)"
    R"([1,"Light","utevo lux",8,0,20,false,"Support",255,"instant"]]})";

class CyclopediaSpells : public CyclopediaApp {
protected:
    void SetUp() override {
        CyclopediaApp::SetUp();
        app->cyclopedia.ui.open = true;
        app->cyclopedia.ui.tab = Tab::Archive;
        answer_texts({spells_list});
        (void)fake_net.commands();
    }
    std::vector<std::string> said() {
        std::vector<std::string> out;
        for (auto& c : fake_net.commands()) {
            if (auto* s = std::get_if<net::cmd::Say>(&c)) out.push_back(s->text);
        }
        return out;
    }
    void click(std::uint16_t id) { send(Tag::ClickSpellRow, std::uint64_t{id}); }
};

TEST_F(CyclopediaSpells, ADoubleClickSaysTheBuiltInWordsOnlyWithin400Ms) {
    click(3);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Spell{3}}}));
    EXPECT_EQ(app->cyclopedia.ui.archive.selected, 3);
    clock.advance(399ms);
    click(3);
    EXPECT_EQ(said(), (std::vector<std::string>{"asha ula"}));
    // The double click used the first click up: a third quick click is a first click again (and asks again).
    clock.advance(10ms);
    click(3);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Spell{3}}}));
    clock.advance(400ms);
    click(3);
    EXPECT_TRUE(said().empty()) << "400 ms is two single clicks";
    // Words the built-in table does not hold are never said, whatever the server sent.
    click(1);
    clock.advance(100ms);
    click(1);
    EXPECT_TRUE(said().empty());
    // A click on another row in between is a single click on that row.
    click(3);
    clock.advance(100ms);
    click(1);
    clock.advance(100ms);
    click(3);
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(app->cyclopedia.ui.archive.selected, 3);
}

TEST_F(CyclopediaSpells, FilterAndScrollMessages) {
    auto& archive = app->cyclopedia.ui.archive;
    send(Tag::SpellsVocation, std::uint64_t{7});
    EXPECT_EQ(archive.filter, app::cyclopedia::SpellFilter::All);
    archive.list_scroll = 20;
    send(Tag::SpellsVocation, std::uint64_t{6});
    EXPECT_EQ(archive.filter, app::cyclopedia::SpellFilter::Rune);
    EXPECT_EQ(archive.list_scroll, 0);
    send(Tag::SpellsVocation, std::uint64_t{0});
    band();
    ASSERT_EQ(archive.shown.size(), 2u);
    EXPECT_EQ(std::get<1>(archive.shown[0]), "Light");
    send(Tag::SpellsScroll, -3.0f);  // two rows never scroll
    EXPECT_EQ(archive.list_scroll, 0);
    // Nor does a scroll bar's offset, which must be a number to count.
    send(Tag::SpellsScrollTo, 50.0f);
    EXPECT_EQ(archive.list_scroll, 0);
    archive.list_scroll = 10;
    send(Tag::SpellsScrollTo, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(archive.list_scroll, 10);
    archive.list_scroll = 0;
    send(Tag::SpellSubTab, std::uint64_t{1});
    EXPECT_TRUE(archive.second_sub_tab);
    send(Tag::SpellSubTab, std::uint64_t{2});
    EXPECT_FALSE(archive.second_sub_tab);
}

TEST_F(CyclopediaSpells, AssignOpensTheAssignWindowOnTheFirstFreeCellWithTheBuiltInWords) {
    // Not built in: nothing.
    click(1);
    send(Tag::AssignSpell);
    EXPECT_FALSE(app->hotkey_windows.assign_open);
    clock.advance(1s);
    click(3);
    app->ensure_action_bars();
    auto cfg = app->hotkey_state.bar(0);
    cfg.cells[0] = actionbar::ActionBinding{"", actionbar::TextSlot{"hi", true}, std::nullopt, {}};
    cfg.cells[1] = actionbar::ActionBinding{"", actionbar::TextSlot{"ho", true}, std::nullopt, {}};
    app->set_action_bar_cfg(0, std::move(cfg));
    send(Tag::AssignSpell);
    ASSERT_TRUE(app->hotkey_windows.assign_open);
    EXPECT_EQ(app->hotkey_windows.assign_cell, (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(app->hotkey_windows.assign_text, "asha ula");
    EXPECT_TRUE(app->hotkey_windows.assign_send);
}

TEST_F(CyclopediaSpells, AFullFirstBarSaysSo) {
    clock.advance(1s);
    click(3);
    app->ensure_action_bars();
    auto cfg = app->hotkey_state.bar(0);
    for (auto& cell : cfg.cells) cell = actionbar::ActionBinding{"", actionbar::TextSlot{"x", true}, std::nullopt, {}};
    app->set_action_bar_cfg(0, std::move(cfg));
    send(Tag::AssignSpell);
    EXPECT_FALSE(app->hotkey_windows.assign_open);
    const auto& status = app->screen_messages.at(chat::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Action Bar 1 is full. Clear a slot first.");
}

}  // namespace
}  // namespace vandel::testing
