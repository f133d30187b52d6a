// The spells archive in the application: a click selects and asks for the detail, a second click within
// 400 ms on the manual clock says the words of the built-in spell table (never the server's), the filter and
// the scroll messages, assigning the selected spell to the first free cell of Action Bar 1, and the press on a
// row that carries its spell towards the action bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/spell_model/table.hpp"
#include "cyclopedia/cyclopedia_support.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;

// Mending Word's words are the built-in "asha ula", written here in other capitals; Light's are not built in.
const std::string spells_list =
    R"({"t":"spells","v":"S","part":0,"of":1,"rows":[[3,"Mending Word"," ASHA Ula ",12,2,40,false,"Healing",204,"instant"],)"
    R"([1,"Light","utevo lux",8,0,20,false,"Support",255,"instant"]]})";

class CyclopediaSpells : public CyclopediaApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    app::hotkeys::HotkeysFeature& hotkeys() const { return app->feature<app::hotkeys::HotkeysFeature>(); }

    void SetUp() override {
        CyclopediaApp::SetUp();
        cyclopedia().ui.open = true;
        cyclopedia().ui.tab = Tab::Archive;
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
    EXPECT_EQ(cyclopedia().ui.archive.selected, 3);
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
    EXPECT_EQ(cyclopedia().ui.archive.selected, 3);
}

TEST_F(CyclopediaSpells, APressOnAListedRowCarriesItsBuiltInSpellWhenNothingElseHasThePointer) {
    namespace in = kemu::platform::input;
    band();  // laid out: the hit map holds the rows in view
    const auto& hits = cyclopedia().hits.archive.rows;
    ASSERT_EQ(hits.size(), 2u);
    const auto middle = [&](std::uint16_t id) {
        const auto row = std::ranges::find(hits, id, [](const auto& hit) { return hit.second; });
        EXPECT_NE(row, hits.end());
        return std::pair{row->first.x + row->first.w / 2, row->first.y + row->first.h / 2};
    };
    const auto mending = app::cyclopedia::spells::spell_index(cyclopedia().cache, 3);
    ASSERT_TRUE(mending);
    auto& ui = cyclopedia().ui;
    struct Case {
        const char* name;
        std::uint16_t row;
        void (*set)(ClientApp&, bool on);
        bool carried;
    };
    const Case cases[] = {
        {"Mending Word's row", 3, [](ClientApp&, bool) {}, true},
        {"a row whose words are not built in", 1, [](ClientApp&, bool) {}, false},
        {"another window open", 3,
         [](ClientApp& a, bool on) { a.feature<app::options::OptionsFeature>().window.open = on; }, false},
        {"a price waiting in the charm dialog", 3,
         [](ClientApp& a, bool on) {
             a.feature<app::cyclopedia::CyclopediaFeature>().ui.charms.quote =
                 on ? std::optional(kemu::game::cyclopedia::charms::CharmQuote{}) : std::nullopt;
         },
         false},
        {"a context menu open", 3,
         [](ClientApp& a, bool on) {
             if (on)
                 a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows(
                     {app::context_menu::MenuRow{"Look", {}}}, 600, 600);
             else a.feature<app::context_menu::ContextMenuFeature>().close_context_menu();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*app, true);
        const auto [x, y] = middle(c.row);
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        EXPECT_EQ(app->spell_drag, c.carried ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*mending)) : std::nullopt);
        // The release, here on no action-bar cell, ends it and binds nothing.
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
        EXPECT_FALSE(app->spell_drag);
        EXPECT_FALSE(hotkeys().state.bar0.cells[0]);
        c.set(*app, false);
        ui.open = true;
        band();
    }
    // Off the archive the hit map is empty and a press there carries nothing.
    ui.tab = Tab::Items;
    band();
    EXPECT_TRUE(hits.empty());
}

TEST_F(CyclopediaSpells, FilterAndScrollMessages) {
    auto& archive = cyclopedia().ui.archive;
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
    EXPECT_FALSE(hotkeys().windows.assign_open);
    clock.advance(1s);
    click(3);
    app->ensure_action_bars();
    auto cfg = hotkeys().state.bar(0);
    cfg.cells[0] = actionbar::ActionBinding{"", actionbar::TextSlot{"hi", true}, std::nullopt, {}};
    cfg.cells[1] = actionbar::ActionBinding{"", actionbar::TextSlot{"ho", true}, std::nullopt, {}};
    app->set_action_bar_cfg(0, std::move(cfg));
    send(Tag::AssignSpell);
    ASSERT_TRUE(hotkeys().windows.assign_open);
    EXPECT_EQ(hotkeys().windows.assign_cell, (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(hotkeys().windows.assign_text, "asha ula");
    EXPECT_TRUE(hotkeys().windows.assign_send);
}

// The footer's assign button clicked as the player clicks it, through the input routing and the toolkit: while it
// cannot act it says why on the status line and assigns nothing; once it can, the click opens the assign window.
TEST_F(CyclopediaSpells, ADisabledAssignSaysWhyWhenClicked) {
    const auto clicked = [&] {
        app->screen_messages.clear(chat_model::ScreenZone::StatusLine);
        EXPECT_TRUE(click_part("assign"));
        const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return status ? status->text : std::string("(nothing)");
    };
    EXPECT_EQ(clicked(), "Select a spell first.");
    click(1);  // Light: its words are not built in
    EXPECT_EQ(clicked(), "This spell cannot be assigned to an action bar.");
    EXPECT_FALSE(hotkeys().windows.assign_open) << "a refusal assigns nothing";
    clock.advance(1s);
    click(3);
    EXPECT_EQ(clicked(), "(nothing)") << "Mending Word can be assigned: nothing to say";
    EXPECT_TRUE(hotkeys().windows.assign_open) << "the click assigns it";
}

TEST_F(CyclopediaSpells, AFullFirstBarSaysSo) {
    clock.advance(1s);
    click(3);
    app->ensure_action_bars();
    auto cfg = hotkeys().state.bar(0);
    for (auto& cell : cfg.cells) cell = actionbar::ActionBinding{"", actionbar::TextSlot{"x", true}, std::nullopt, {}};
    app->set_action_bar_cfg(0, std::move(cfg));
    send(Tag::AssignSpell);
    EXPECT_FALSE(hotkeys().windows.assign_open);
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Action Bar 1 is full. Clear a slot first.");
}

}  // namespace
}  // namespace vandel::testing
