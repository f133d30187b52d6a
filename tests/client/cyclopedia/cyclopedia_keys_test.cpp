// The cyclopedia's keys through the application's input entry: every key, character and wheel turn stays with
// the open window; the search field holding the keyboard types (30 characters at most); Tab moves the keyboard
// among the fields of the page shown; Escape drops the bestiary search's focus, then closes an open pop-up menu,
// then the window; a left press takes the keyboard from every search field.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/items/page.hpp"
#include "client/support/tab_script.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/field/cursor.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel::testing {
namespace {

namespace in = kemu::platform::input;
using kemu::platform::Key;
using View = app::cyclopedia::bestiary::BestiaryView;

class CyclopediaKeys : public CyclopediaApp {
protected:
    void SetUp() override {
        CyclopediaApp::SetUp();
        app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    }
    void key(Key k) {
        app->input(in::Key{k, {}, true});
        app->input(in::Key{k, {}, false});
    }
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    }
    auto& ui() { return app->feature<app::cyclopedia::CyclopediaFeature>().ui; }
};

TEST_F(CyclopediaKeys, NothingReachesTheWorldOrTheChatWhileItIsOpen) {
    type(U"hello");
    key(Key::Enter);
    key(Key::Up);
    app->input(in::MouseWheel{0, 1, {}});
    EXPECT_TRUE(fake_net.commands().empty()) << "a walk or a chat line went out";
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    EXPECT_TRUE(ui().items.search.empty()) << "no field had the keyboard";
    EXPECT_TRUE(ui().open);
}

TEST_F(CyclopediaKeys, TheSearchFieldWithTheKeyboardTakesThirtyPrintableCharacters) {
    struct Case {
        Tab tab;
        std::string& (*search)(app::cyclopedia::CyclopediaUi&);
        void (*focus)(app::cyclopedia::CyclopediaUi&);
        float* (*scroll)(app::cyclopedia::CyclopediaUi&);
    };
    const Case cases[] = {
        {Tab::Items, [](app::cyclopedia::CyclopediaUi& u) -> std::string& { return u.items.search; },
         [](app::cyclopedia::CyclopediaUi& u) { u.items.text_focus = app::cyclopedia::ItemTextFocus::Search; },
         [](app::cyclopedia::CyclopediaUi& u) { return &u.items.list_scroll; }},
        {Tab::Archive, [](app::cyclopedia::CyclopediaUi& u) -> std::string& { return u.archive.search; },
         [](app::cyclopedia::CyclopediaUi& u) { u.archive.search_focus = true; },
         [](app::cyclopedia::CyclopediaUi& u) { return &u.archive.list_scroll; }},
        {Tab::Bestiary, [](app::cyclopedia::CyclopediaUi& u) -> std::string& { return u.bestiary.search; },
         [](app::cyclopedia::CyclopediaUi& u) { u.bestiary.search_focus = true; },
         [](app::cyclopedia::CyclopediaUi& u) { return &u.bestiary.loot_scroll; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        ui().tab = c.tab;
        c.focus(ui());
        *c.scroll(ui()) = 40;
        // Control characters and those from 127 to 159 are dropped; a many-byte character counts once.
        type(U"R\u00e4t\x01\x85");
        EXPECT_EQ(c.search(ui()), "R\xC3\xA4t");
        EXPECT_EQ(*c.scroll(ui()), 0.0f);
        type(std::u32string(40, U'x'));
        EXPECT_EQ(kemu::ui::widgets::field::cursor::char_count(c.search(ui())), 30u);
        key(Key::Backspace);
        EXPECT_EQ(kemu::ui::widgets::field::cursor::char_count(c.search(ui())), 29u);
        c.search(ui()).clear();
        type(U"\u00e4");
        key(Key::Backspace);  // a whole character goes
        EXPECT_EQ(c.search(ui()), "");
        EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    }
}

TEST_F(CyclopediaKeys, BackspaceWithAModifierLeavesTheItemsAndArchiveFieldsAsTheyAre) {
    using kemu::platform::Modifiers;
    struct Case {
        Tab tab;
        app::cyclopedia::ItemTextFocus items_focus;
        bool archive_focus, bestiary_focus;
        bool plain_only;  // the items and archive fields; the bestiary's search takes any Backspace
    };
    const Case cases[] = {
        {Tab::Items, app::cyclopedia::ItemTextFocus::Search, false, false, true},
        {Tab::Items, app::cyclopedia::ItemTextFocus::OwnValue, false, false, true},
        {Tab::Archive, app::cyclopedia::ItemTextFocus::None, true, false, true},
        {Tab::Bestiary, app::cyclopedia::ItemTextFocus::None, false, true, false},
    };
    const Modifiers held[] = {{.ctrl = true}, {.shift = true}, {.alt = true}};
    // The text of the field each case types into.
    const auto text = [&](const Case& c) -> std::string {
        if (c.items_focus == app::cyclopedia::ItemTextFocus::OwnValue) return app::cyclopedia::items::own_value_text(*app);
        if (c.tab == Tab::Items) return ui().items.search;
        return c.tab == Tab::Archive ? ui().archive.search : ui().bestiary.search;
    };
    ui().items.selected = 3;
    for (const auto& c : cases) {
        for (const auto& m : held) {
            SCOPED_TRACE(::testing::Message() << "tab " << static_cast<int>(c.tab) << " focus " << static_cast<int>(c.items_focus)
                                              << " ctrl " << m.ctrl << " shift " << m.shift << " alt " << m.alt);
            ui().tab = c.tab;
            ui().items.text_focus = c.items_focus;
            ui().archive.search_focus = c.archive_focus;
            ui().bestiary.search_focus = c.bestiary_focus;
            type(U"12");
            const std::string before = text(c);
            ASSERT_FALSE(before.empty());
            app->input(in::Key{Key::Backspace, m, true});
            app->input(in::Key{Key::Backspace, m, false});
            EXPECT_EQ(text(c), c.plain_only ? before : before.substr(0, before.size() - 1));
            key(Key::Backspace);
            EXPECT_EQ(text(c), before.substr(0, before.size() - (c.plain_only ? 1 : 2))) << "a plain Backspace removes one";
            EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
        }
    }
}

TEST_F(CyclopediaKeys, TheBestiarySearchShowsItsResultsAndItsLastCharacterReturnsToTheClasses) {
    ui().tab = Tab::Bestiary;
    app->open_bestiary_creature(7);
    ui().bestiary.search_focus = true;
    type(U"a");
    EXPECT_EQ(ui().bestiary.view, View{View::Search{}});
    EXPECT_EQ(ui().bestiary.back, (std::vector<View>{View{View::Classes{}}, View{View::Creature{7}}}));
    type(U"b");
    EXPECT_EQ(ui().bestiary.back.size(), 2u) << "the search view is pushed once";
    key(Key::Backspace);
    key(Key::Backspace);
    EXPECT_EQ(ui().bestiary.view, View{View::Classes{}});
    EXPECT_EQ(ui().bestiary.back.size(), 2u) << "the history is left as it is";
    // Escape only takes the keyboard from the search; a second Escape closes the window.
    key(Key::Escape);
    EXPECT_FALSE(ui().bestiary.search_focus);
    EXPECT_TRUE(ui().open);
    key(Key::Escape);
    EXPECT_FALSE(ui().open);
}

TEST_F(CyclopediaKeys, EscapeClosesAnOpenPopUpMenuBeforeTheWindow) {
    app->sync_cyclopedia_root(false);
    app->with_ui([](ClientApp&, kemu::ui::tree::Ui& tree) {
        auto element = kemu::ui::tree::Element::make(kemu::ui::widgets::flex::Flex{});
        element.common.key = kemu::ui::id::Segment::name("cyc_filter_menu");
        kemu::ui::tree::RootSpec menu{.element = std::move(element),
                                      .backdrop = std::nullopt,
                                      .kind = kemu::ui::tree::RootKind::overlay(),
                                      .on_close = std::nullopt,
                                      .enter_target = std::nullopt,
                                      .owner = std::nullopt,
                                      .placement = {}};
        const auto anchor = tree.find("cyclopedia");
        ASSERT_TRUE(anchor);
        tree.open_popup(std::move(menu), *anchor);
    });
    key(Key::Escape);
    EXPECT_TRUE(ui().open);
    EXPECT_FALSE(ui().archive.filter_menu_open);
    EXPECT_FALSE(*app->with_ui([](ClientApp&, kemu::ui::tree::Ui& tree) { return tree.is_open("cyc_filter_menu"); }));
    key(Key::Escape);
    EXPECT_FALSE(ui().open);
}

TEST_F(CyclopediaKeys, ALeftPressTakesTheKeyboardFromEverySearchField) {
    ui().items.text_focus = app::cyclopedia::ItemTextFocus::OwnValue;
    ui().archive.search_focus = true;
    ui().bestiary.search_focus = true;
    app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    EXPECT_EQ(ui().items.text_focus, app::cyclopedia::ItemTextFocus::None);
    EXPECT_FALSE(ui().archive.search_focus);
    EXPECT_FALSE(ui().bestiary.search_focus);
}

// The items page's two fields: Tab gives the search the keyboard, then the selected item's own value (which takes
// digits), and round again, each with its text selected for what is typed to replace.
TEST_F(CyclopediaKeys, TabMovesTheKeyboardBetweenTheItemsSearchAndTheOwnValue) {
    answer_texts({R"({"t":"items","v":"A","part":0,"of":1,"rows":[[10,"a short sword",20,0,0,1],[12,"a bread",6,0,0,0]]})"});
    ui().items.selected = 10;
    const auto settle = [&] {
        app->frame_ui(clock.now());
        band();
    };
    settle();
    const auto& items = ui().items;
    run_tab_script(*app, "items page",
                   {{"search", "cyclopedia/search", [&](const ClientApp&) { return items.search; }, U"sw", "w"},
                    {"own value", "cyclopedia/own_value", [&](const ClientApp&) { return app::cyclopedia::items::own_value_text(*app); },
                     U"7", "7"}},
                   settle);
    // Without a selected item the own value takes no keyboard: Tab keeps it on the search.
    ui().items.selected.reset();
    ui().items.text_focus = app::cyclopedia::ItemTextFocus::Search;
    key(Key::Tab);
    EXPECT_EQ(ui().items.text_focus, app::cyclopedia::ItemTextFocus::Search);
}

// A page of one field: Tab gives it the keyboard, its text selected, and keeps it there. A page not shown yet (its
// list still on its way) has no field to give it.
TEST_F(CyclopediaKeys, TabGivesAPageOfOneFieldItsSearch) {
    ui().tab = Tab::Archive;
    key(Key::Tab);
    EXPECT_FALSE(ui().archive.search_focus) << "the archive's list has not come";
    answer_texts({R"({"t":"spells","v":"S","part":0,"of":1,"rows":[[3,"Mending Word","asha ula",12,2,40,false,"Healing",204,"instant"]]})"});
    band();
    key(Key::Tab);
    EXPECT_TRUE(ui().archive.search_focus);
    key(Key::Tab);
    type(U"me");
    EXPECT_TRUE(ui().archive.search_focus);
    EXPECT_EQ(ui().archive.search, "me");
    // Given the keyboard again by Tab, the search has its text selected: what is typed replaces it.
    ui().archive.search_focus = false;
    key(Key::Tab);
    type(U"he");
    EXPECT_EQ(ui().archive.search, "he");

    answer_texts({R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,)"
                  R"("rows":[[5,"Wolf","beast","easy","common",10,[1,2,3,4]]]})"});
    ui().tab = Tab::Bestiary;
    band();
    app->input(in::Key{Key::Tab, kemu::platform::Modifiers{false, true, false}, true});
    type(U"w");
    EXPECT_TRUE(ui().bestiary.search_focus);
    EXPECT_EQ(ui().bestiary.search, "w");
}

}  // namespace
}  // namespace vandel::testing
