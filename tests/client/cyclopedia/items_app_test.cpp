// The items page in the application: its messages, selecting an item and its detail request, the skip flag,
// the loot value source, Manage Containers, the own values and the tracked drops with their records, the
// typed own value through the cyclopedia's keys, and the tracked items marked in the console's loot lines (also
// when the list naming them comes in the same update).

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/persist/records.hpp"
#include "client/support/persist_env.hpp"
#include "cyclopedia/cyclopedia_support.hpp"

namespace vandel::testing {
namespace {

using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace in = kemu::platform::input;

const std::string items_list =
    R"({"t":"items","v":"A","voc":2,"part":0,"of":1,"rows":[[10,"a short sword",20,0,0,1],[11,"an axe",17,4,0,2],[12,"a bread",6,0,0,0]]})";
const std::string sword_detail =
    R"({"t":"item","id":10,"attrs":[120],"sell_to":[["Marla","Velka",40,false]],"buy_from":[],"market":[null,70],"skip":false})";

class CyclopediaItems : public CyclopediaApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    void open_items() {
        cyclopedia().ui.open = true;
        answer_texts({items_list});
        (void)requests();
    }
    void key(kemu::platform::Key code) {
        app->input(in::Key{code, {}, true});
        app->input(in::Key{code, {}, false});
    }
    void type(char32_t c) { app->input(in::Text{c}); }
    std::string loot_text() const {
        std::string out;
        for (const auto& e : app->feature<app::chat::ChatFeature>().panel.loot.entries) out += e.text + "\n";
        return out;
    }
};

TEST_F(CyclopediaItems, FilterMessagesResetTheListScrollAndTheHandsExcludeEachOther) {
    open_items();
    auto& items = cyclopedia().ui.items;
    items.list_scroll = 30;
    send(Tag::ToggleOneHandedFilter);
    EXPECT_TRUE(items.one_handed);
    EXPECT_EQ(items.list_scroll, 0);
    send(Tag::ToggleTwoHandedFilter);
    EXPECT_TRUE(items.two_handed);
    EXPECT_FALSE(items.one_handed);
    send(Tag::ToggleLevelFilter);
    items.search = "axe";
    items.category = 17;
    send(Tag::ClearItemFilters);  // "All vocations": the toggles go, the category and the search stay
    EXPECT_FALSE(items.two_handed || items.one_handed || items.level_filter || items.vocation_filter);
    EXPECT_EQ(items.category, 17u);
    EXPECT_EQ(items.search, "axe");
    // The category wheel and a scroll bar drag both stop at 256.
    send(Tag::CategoryScroll, -10.0f);
    EXPECT_EQ(items.category_scroll, 256);
    send(Tag::CategoryScrollTo, 900.0f);
    EXPECT_EQ(items.category_scroll, 256);
    // The shown list follows the filters at the next synchronisation; three rows never scroll.
    send(Tag::ItemsCategory, std::uint64_t{0});
    items.search.clear();
    band();
    EXPECT_EQ(items.shown.size(), 3u);
    send(Tag::ItemsScroll, -2.0f);
    EXPECT_EQ(items.list_scroll, 0);
    // Own value focus needs a selection.
    send(Tag::FocusOwnValue);
    EXPECT_EQ(items.text_focus, app::cyclopedia::ItemTextFocus{});  // none (X11 defines None)
}

TEST_F(CyclopediaItems, AScrollBarsOffsetIsAFiniteNumberHeldWithinItsList) {
    // Ten rows of 34 px in a 172 px view: at most 168; the categories at most 256.
    std::string rows;
    for (int i = 0; i < 10; ++i) rows += fmt::format("{}[{},\"item {}\",1,0,0,0]", i == 0 ? "" : ",", 20 + i, i);
    cyclopedia().ui.open = true;
    answer_texts({R"({"t":"items","v":"B","voc":2,"part":0,"of":1,"rows":[)" + rows + "]}"});
    band();
    auto& items = cyclopedia().ui.items;
    ASSERT_EQ(items.shown.size(), 10u);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        Tag tag;
        float to, expected;
    };
    const Case cases[] = {
        {Tag::ItemsScrollTo, 100, 100},   {Tag::ItemsScrollTo, 500, 168},     {Tag::ItemsScrollTo, -3, 0},
        {Tag::ItemsScrollTo, nan, 40},    {Tag::ItemsScrollTo, inf, 40},      {Tag::ItemsScrollTo, -inf, 40},
        {Tag::CategoryScrollTo, 100, 100}, {Tag::CategoryScrollTo, 1e9f, 256}, {Tag::CategoryScrollTo, nan, 40},
    };
    for (const auto& c : cases) {
        float& offset = c.tag == Tag::ItemsScrollTo ? items.list_scroll : items.category_scroll;
        offset = 40;
        send(c.tag, c.to);
        EXPECT_EQ(offset, c.expected) << static_cast<int>(c.tag) << " to " << c.to;
    }
}

TEST_F(CyclopediaItems, SelectingAsksForTheDetailUntilItArrivesAndSkipFollowsTheServer) {
    open_items();
    send(Tag::SelectItem, std::uint64_t{10});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Item{10}}}));
    send(Tag::SelectItem, std::uint64_t{10});  // asked again: no answer yet; no history for the same item
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Item{10}}}));
    EXPECT_TRUE(cyclopedia().ui.history.empty());
    send(Tag::ToggleSkip);  // no detail: nothing to flip
    EXPECT_TRUE(requests().empty());
    answer_texts({sword_detail});
    send(Tag::SelectItem, std::uint64_t{12});
    send(Tag::SelectItem, std::uint64_t{10});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Item{12}}}));
    EXPECT_EQ(cyclopedia().ui.history.size(), 2u);
    send(Tag::ToggleSkip);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Skip{10, true}}}));
    EXPECT_FALSE(cyclopedia().ui.item_details.at(10).skip);
    // The resulting value: the best NPC price, then the market average as the source, then the own value.
    EXPECT_EQ(app->cyclopedia_resulting(), 40u);
    send(Tag::SetLootSourceMarket, true);
    EXPECT_TRUE(app->settings.cyclopedia_loot_source_market);
    EXPECT_EQ(app->cyclopedia_resulting(), 70u);
}

TEST_F(CyclopediaItems, OwnValuesAreTypedSavedWholeAndReadBack) {
    ASSERT_TRUE(persist::save_client_blob("cyclopedia_values", "12=345\n7=8\n"));
    open_items();
    send(Tag::SelectItem, std::uint64_t{10});
    send(Tag::FocusOwnValue);
    // Digits are appended to the stored number; a leading zero vanishes; letters go nowhere.
    for (char32_t c : {U'0', U'5', U'x', U'1'}) type(c);
    EXPECT_EQ(cyclopedia().ui.items.own_value(10), 51u);
    EXPECT_EQ(persist::load_client_blob("cyclopedia_values"), "7=8\n10=51\n12=345\n");
    key(kemu::platform::Key::Backspace);
    key(kemu::platform::Key::Backspace);
    EXPECT_EQ(cyclopedia().ui.items.own_value(10), std::nullopt);
    EXPECT_EQ(persist::load_client_blob("cyclopedia_values"), "7=8\n12=345\n");
    // An eleventh digit changes nothing.
    for (char32_t c : U"9999999999") {
        if (c) type(c);
    }
    type(U'9');
    EXPECT_EQ(cyclopedia().ui.items.own_value(10), 9999999999u);
    // A save that fails keeps the value, logs it and tells the player.
    const auto record = config / "blobs" / "client" / "cyclopedia_values.txt";
    std::filesystem::remove(record);
    std::filesystem::create_directories(record);  // a directory where the record goes: the save cannot replace it
    LogCapture log;
    key(kemu::platform::Key::Backspace);
    EXPECT_EQ(cyclopedia().ui.items.own_value(10), 999999999u);
    EXPECT_TRUE(log.contains("cyclopedia: saving the own loot values failed"));
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Your own loot values could not be saved.");
}

TEST_F(CyclopediaItems, TrackedDropsFollowTheCharacterAndMarkTheLootLines) {
    ASSERT_TRUE(app->char_blob_save("cyclopedia_tracked", "12\nx\n12\n"));
    open_items();
    band();
    EXPECT_EQ(cyclopedia().ui.items.tracked, (std::set<std::uint16_t>{12}));
    send(Tag::SelectItem, std::uint64_t{10});
    send(Tag::ToggleTracked);
    EXPECT_EQ(app->char_blob_load("cyclopedia_tracked"), "10\n12\n");
    EXPECT_EQ(app->cyclopedia_tracked_names(), (std::vector<std::string>{"a short sword", "a bread"}));
    // A loot line naming a tracked item is marked, in any letter case, and the status line says so.
    auto snapshot = std::make_unique<kemu::game::GameState>();
    snapshot->text_messages = {{22, "Loot of a rat: 2 gold coins, A Short Sword."}, {22, "Loot of a bat: an axe."}};
    fake_net.push(net::ev::World{std::move(snapshot)});
    app->woken();
    EXPECT_NE(loot_text().find("Loot of a rat: 2 gold coins, A Short Sword.\nTracked drop: a short sword\n"), std::string::npos)
        << loot_text();
    EXPECT_EQ(loot_text().find("Tracked drop: an axe"), std::string::npos);
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Tracked drop: a short sword");
    // Toggling twice leaves the set and the record as they were.
    send(Tag::ToggleTracked);
    send(Tag::ToggleTracked);
    EXPECT_EQ(app->char_blob_load("cyclopedia_tracked"), "10\n12\n");
}

TEST_F(CyclopediaItems, ALootLineArrivingWithTheItemListThatNamesItIsMarked) {
    // A character who tracks the short sword enters; no items list is held yet.
    ASSERT_TRUE(app->char_blob_save("cyclopedia_tracked", "10\n"));
    ASSERT_TRUE(app->cyclopedia_tracked_names().empty());
    // The list and the loot line come in one world update.
    auto snapshot = std::make_unique<kemu::game::GameState>();
    auto list = kemu::game::cyclopedia::parse(items_list);
    ASSERT_TRUE(list);
    snapshot->cyclopedia_messages.push_back(std::move(*list));
    snapshot->text_messages = {{22, "Loot of a rat: a short sword."}};
    fake_net.push(net::ev::World{std::move(snapshot)});
    app->woken();
    EXPECT_NE(loot_text().find("Loot of a rat: a short sword.\nTracked drop: a short sword\n"), std::string::npos) << loot_text();
    const auto& status = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Tracked drop: a short sword");
}

TEST_F(CyclopediaItems, ManageContainersShowsTheLootPanelAndClosesTheWindow) {
    open_items();
    app->live_panels.loot = false;
    send(Tag::ManageContainers);
    EXPECT_TRUE(app->live_panels.loot);
    EXPECT_FALSE(cyclopedia().ui.open);
}

}  // namespace
}  // namespace vandel::testing
