// The item selector in the application: opened on a cell (seeded with what the cell holds), driven by its
// messages and keys, and confirmed into the cell, or refused for an item a cell may not hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "ui/tree/tree.hpp"

namespace {

using kemu::platform::Key;
using SelectMsg = vandel::app::item_selector::ItemSelectorMsg;
using Kind = SelectMsg::Kind;

class ItemSelectorApp : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
        app->screen = vandel::Screen::InGame;
        app->in_world = true;
        app->character = vandel::persist::CharacterKey{"Velka", "Hero"};
    }
    void msg(SelectMsg m) { app->apply_ui_message(vandel::ui_bridge::UiMsg{m}); }
    void key(Key k) { app->input(kemu::platform::input::Key{k, {}, true}); }
    void type(std::string_view text) {
        for (const char c : text) app->input(kemu::platform::input::Text{static_cast<char32_t>(c)});
    }
    std::optional<vandel::actionbar::ActionSlot> cell(std::size_t bar, std::size_t index) {
        const auto& binding = app->feature<vandel::app::hotkeys::HotkeysFeature>().state.bar(bar).cells[index];
        return binding ? std::optional(binding->slot) : std::nullopt;
    }
};

TEST_F(ItemSelectorApp, TypedIdAndCountAreConfirmedIntoTheCell) {
    app->open_item_selector_on(1, 4);
    ASSERT_TRUE(app->feature<vandel::app::item_selector::ItemSelectorFeature>().open());
    key(Key::Tab);  // the ID field takes the digits
    type("2133x7");  // arrows; the letter is ignored, a fifth digit fits, a sixth would not
    EXPECT_EQ(app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->id_text, "21337");
    key(Key::Backspace);
    EXPECT_EQ(app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->selected_id(), 2133);
    msg(SelectMsg{Kind::CountUp});
    msg(SelectMsg{Kind::CountUp});
    EXPECT_EQ(app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->count, 3);
    key(Key::Enter);
    EXPECT_FALSE(app->feature<vandel::app::item_selector::ItemSelectorFeature>().open());
    EXPECT_EQ(cell(1, 4), (vandel::actionbar::ActionSlot{vandel::actionbar::ItemSlot{2133, 3}}));

    // Opened again on that cell it starts from the cell's item; food is refused and the cell keeps its arrows.
    app->open_item_selector_on(1, 4);
    EXPECT_EQ(app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->id_text, "2133");
    EXPECT_EQ(app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->count, 3);
    msg(SelectMsg{Kind::ClearItem});
    msg(SelectMsg{Kind::Select, 0, 2150, 1});  // an apple
    msg(SelectMsg{Kind::Confirm});
    EXPECT_FALSE(app->feature<vandel::app::item_selector::ItemSelectorFeature>().open());
    EXPECT_EQ(cell(1, 4), (vandel::actionbar::ActionSlot{vandel::actionbar::ItemSlot{2133, 3}}));
}

TEST_F(ItemSelectorApp, SearchKeysArrowsAndWheelMoveThroughTheList) {
    app->open_item_selector_on(0, 0);
    type("fluid");
    auto& s = *app->feature<vandel::app::item_selector::ItemSelectorFeature>().state;
    s.refresh();
    ASSERT_FALSE(s.entries.empty());
    key(Key::Down);
    EXPECT_TRUE(s.is_choice(s.entries[0])) << "Down with nothing chosen takes the first row";
    key(Key::Up);
    EXPECT_TRUE(s.is_choice(s.entries[0])) << "Up on the first row stays";
    msg(SelectMsg{Kind::ClearSearch});
    msg(SelectMsg{Kind::Scroll, 0, 0, 0, -1.0f});
    EXPECT_EQ(s.scroll, 48.0f);
    msg(SelectMsg{Kind::Scroll, 0, 0, 0, 3.0f});
    EXPECT_EQ(s.scroll, 0.0f);
    // A scroll bar's offset is held within the list (rows of 34 px in a 340 px view); one that is no number,
    // like such a wheel turn, changes nothing.
    const float most = std::max(0.0f, static_cast<float>(s.entries.size()) * 34.0f - 340.0f);
    ASSERT_GT(most, 48.0f);
    const std::pair<float, float> cases[] = {{48, 48}, {-5, 0}, {1e30f, most}, {most + 1, most}};
    for (const auto& [to, expected] : cases) {
        msg(SelectMsg{Kind::ScrollTo, 0, 0, 0, to});
        EXPECT_EQ(s.scroll, expected) << to;
    }
    msg(SelectMsg{Kind::ScrollTo, 0, 0, 0, std::numeric_limits<float>::quiet_NaN()});
    msg(SelectMsg{Kind::Scroll, 0, 0, 0, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(s.scroll, most);
    key(Key::Escape);
    EXPECT_FALSE(app->feature<vandel::app::item_selector::ItemSelectorFeature>().open());
    EXPECT_FALSE(cell(0, 0));
}

}  // namespace

namespace {

class ItemSelectorWindow : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->set_screen(vandel::Screen::InGame);
        app->character = vandel::persist::CharacterKey{"Velka", "Hero"};
    }
};

TEST_F(ItemSelectorWindow, TheWindowListsTheRowsInViewAndFollowsTheChoice) {
    app->open_item_selector_on(0, 2);
    app->feature<vandel::app::item_selector::ItemSelectorFeature>().state->search = "sword";
    app->redraw();
    ASSERT_TRUE(app->ui.tree->is_open("item_select"));
    auto& tree = *app->ui.tree;
    // The short sword's row is in the list; the OK button waits for a choice.
    const auto row = tree.logical_rect("item_select/list/2900");
    ASSERT_TRUE(row) << "no row for the short sword";
    EXPECT_EQ(row->h, 34.0f);
    app->apply_ui_message(vandel::ui_bridge::UiMsg{SelectMsg{Kind::Select, 0, 2900, 1}});
    app->redraw();
    EXPECT_TRUE(tree.logical_rect("item_select/picture")) << "the preview shows the chosen item";
    app->apply_ui_message(vandel::ui_bridge::UiMsg{SelectMsg{Kind::Close}});
    app->redraw();
    EXPECT_FALSE(tree.is_open("item_select"));
}

}  // namespace
