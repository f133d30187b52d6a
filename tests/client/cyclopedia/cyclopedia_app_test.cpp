// The cyclopedia in the application: what each tab asks for and when, the deadlines seen from the frame (the
// warning, the unavailable state, Retry; also while the window is closed), the gate of its messages, Back,
// leaving the game, and the world merge's share (details, vocation, kill counts and stages, lagging creature
// details).

#include <gtest/gtest.h>

#include <chrono>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace gc = kemu::game::cyclopedia;

const std::string items_a = R"({"t":"items","v":"A","voc":2,"part":0,"of":1,"rows":[[10,"a sword",20,0,0,1],[11,"an axe",17,0,0,2]]})";

using CyclopediaRequests = CyclopediaApp;

TEST_F(CyclopediaRequests, EachTabAsksForItsListWithTheHeldVersion) {
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    // A new tab asks; the tab shown asks nothing, even while unavailable.
    send(Tag::SelectTab, std::uint64_t{2});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Spells{""}}}));
    send(Tag::SelectTab, std::uint64_t{2});
    EXPECT_TRUE(requests().empty());
    send(Tag::SelectTab, std::uint64_t{5});  // past the five tabs
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab, Tab::Archive);
    send(Tag::SelectTab, std::uint64_t{1});
    send(Tag::SelectTab, std::uint64_t{3});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Bestiary{""}}, {Request::Charms{""}}}));
    // Once a list is held its version travels with the next request.
    answer_texts({items_a});
    send(Tag::SelectTab, std::uint64_t{0});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Items{"A"}}}));
    // Retry asks again on the tab shown; on the houses tab it does nothing.
    send(Tag::Retry);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Items{"A"}}}));
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab = Tab::Houses;
    send(Tag::Retry);
    EXPECT_TRUE(requests().empty());
    // A closed window takes no message at all.
    send(Tag::CloseWindow);
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open);
    send(Tag::SelectTab, std::uint64_t{0});
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab, Tab::Houses);
    EXPECT_TRUE(requests().empty());
}

TEST_F(CyclopediaRequests, APopUpMenuOpenAtThePressLetsOnlyItsOwnMessagesPass) {
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.menu_open = true;
    send(Tag::SelectTab, std::uint64_t{1});
    send(Tag::Back);
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab, Tab::Items);
    EXPECT_TRUE(requests().empty());
    // The next left press finds no menu open, and the window's messages pass again.
    app->input(kemu::platform::input::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.menu_open);
    send(Tag::SelectTab, std::uint64_t{1});
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab, Tab::Bestiary);
}

TEST_F(CyclopediaRequests, OfflineAListCannotBeAskedSoItsTabOffersRetry) {
    app->net.reset();
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    ASSERT_TRUE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open);
    EXPECT_EQ(state(Tab::Items), State::Unavailable);
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().cache.items_pending)
        << "no deadline for a list never asked";
    send(Tag::Retry);
    EXPECT_EQ(state(Tab::Items), State::Unavailable);
    // Back online, Retry asks and the tab loads.
    app->net.emplace(fake_net.handle());
    send(Tag::Retry);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Items{""}}}));
    EXPECT_EQ(state(Tab::Items), State::Loading);
}

TEST_F(CyclopediaRequests, AListMissingItsDeadlineIsLoggedOnceAndRetryLoadsIt) {
    LogCapture log;
    const std::string warning = "cyclopedia: list did not arrive in time catalog=";
    const auto warnings = [&] {
        std::vector<std::string> out;
        const std::string text = log.text();
        for (std::size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) {
            out.push_back(text.substr(at + warning.size(), text.find_first_of("\r\n", at) - at - warning.size()));
        }
        return out;
    };
    app->apply_topmenu_toggle(app::ToggleId::Cyclopedia);
    band();
    EXPECT_EQ(state(Tab::Items), State::Loading);
    clock.advance(4999ms);
    band();
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(state(Tab::Items), State::Loading);
    clock.advance(1ms);  // exactly at the deadline
    band();
    band();
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Items"}));
    EXPECT_EQ(state(Tab::Items), State::Unavailable);
    // Retry: Loading again, and the answer makes it Ready.
    (void)requests();
    send(Tag::Retry);
    EXPECT_EQ(state(Tab::Items), State::Loading);
    answer_texts({items_a});
    EXPECT_EQ(state(Tab::Items), State::Ready);
    // Two lists missing their deadlines in one frame: two warnings, in the cache's order.
    app->request_cyclopedia_list(gc::Catalog::Bestiary);
    app->request_cyclopedia_list(gc::Catalog::Spells);
    clock.advance(5s);
    band();
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Items", "Spells", "Bestiary"}));
}

TEST_F(CyclopediaRequests, ListsMissTheirDeadlinesWhileTheWindowIsClosed) {
    LogCapture log;
    ASSERT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open);
    // Asked with the window closed, as the tracker asks for its progress and the charm buttons for the charms.
    app->request_cyclopedia_list(gc::Catalog::Bestiary);
    app->request_charms();
    clock.advance(4999ms);
    band();
    EXPECT_EQ(state(Tab::Bestiary), State::Loading);
    EXPECT_EQ(state(Tab::Charms), State::Loading);
    clock.advance(1ms);
    band();
    EXPECT_EQ(state(Tab::Bestiary), State::Unavailable);
    EXPECT_EQ(state(Tab::Charms), State::Unavailable);
    EXPECT_TRUE(log.contains("cyclopedia: list did not arrive in time catalog=Bestiary"));
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open) << "the deadline opens nothing";
}

TEST_F(CyclopediaRequests, BackTakesTheNewestEntryOfTheTabShown) {
    auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
    ui.open = true;
    ui.history = {{Tab::Archive, 1}, {Tab::Items, 5}, {Tab::Archive, 2}, {Tab::Items, 6}};
    ui.tab = Tab::Archive;
    send(Tag::Back);
    EXPECT_EQ(ui.archive.selected, 2);
    EXPECT_EQ(ui.history, (std::vector<std::pair<Tab, std::uint16_t>>{{Tab::Archive, 1}, {Tab::Items, 5}, {Tab::Items, 6}}));
    ui.history = {{Tab::Archive, 1}};
    ui.tab = Tab::Items;
    send(Tag::Back);  // no entry of the items tab: nothing changes
    EXPECT_EQ(ui.items.selected, std::nullopt);
    EXPECT_EQ(ui.history.size(), 1u);
    // The bestiary steps back through its own views; with none left, nothing happens.
    using View = app::cyclopedia::bestiary::BestiaryView;
    ui.tab = Tab::Bestiary;
    app->open_bestiary_creature(7);
    send(Tag::Back);
    EXPECT_EQ(ui.bestiary.view, View{View::Classes{}});
    EXPECT_EQ(ui.bestiary.selected, std::nullopt);
    send(Tag::Back);
    EXPECT_EQ(ui.bestiary.view, View{View::Classes{}});
}

TEST_F(CyclopediaRequests, LeavingTheGameResetsTheWindowButKeepsTheLists) {
    app->apply_topmenu_toggle(app::ToggleId::MagicalArchive);
    answer_texts({items_a});
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.item_details[10] = gc::ItemDetail{};
    app->feature<app::cyclopedia::CyclopediaFeature>().cache.spells_unavailable = true;
    app->leave_game();
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open);
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.tab, Tab::Items);
    EXPECT_TRUE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.item_details.empty());
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().cache.version(gc::Catalog::Items), "A");
    EXPECT_TRUE(app->feature<app::cyclopedia::CyclopediaFeature>().cache.spells_unavailable);
}

// ---- The world merge

class CyclopediaMerge : public CyclopediaApp {
protected:
    // A bestiary of one creature (id 5, "easy": stages at 10, 50 and 100 kills) held by the cache.
    void hold_bestiary() {
        answer_texts({R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,1]},"part":0,"of":1,)"
                      R"("rows":[[5,"Wolf","mammal","easy","common",10,[1,2,3,4]]]})"});
    }
    std::string creature(int stage, int kills) {
        return R"({"t":"creature","id":5,"stage":)" + std::to_string(stage) + R"(,"kills":)" + std::to_string(kills) + "}";
    }
    std::string kill(int kills) { return R"({"t":"kill","id":5,"kills":)" + std::to_string(kills) + "}"; }
    // The window open on the wolf's page.
    void show_wolf() {
        auto& ui = app->feature<app::cyclopedia::CyclopediaFeature>().ui;
        ui.open = true;
        ui.tab = Tab::Bestiary;
        app->open_bestiary_creature(5);
    }
    const auto& bestiary() const { return app->feature<app::cyclopedia::CyclopediaFeature>().ui.bestiary; }
};

TEST_F(CyclopediaMerge, DetailsAndTheItemsVocationAreKept) {
    answer_texts({items_a});
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.list_vocation, 2);
    answer_texts({R"({"t":"items","v":"C","voc":4,"part":1,"of":2,"rows":[]})"});
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.list_vocation, 2)
        << "only piece 0 carries the vocation";
    answer_texts({R"({"t":"items","v":"A","voc":0,"same":true})"});
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.list_vocation, std::nullopt);
    answer_texts({R"({"t":"item","id":10,"attrs":{"weight":100},"sell_to":[],"buy_from":[],"market":{},"skip":true})",
                  R"({"t":"spell","id":3,"range":4,"teachers":[]})"});
    EXPECT_TRUE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.item_details.at(10).skip);
    EXPECT_EQ(app->feature<app::cyclopedia::CyclopediaFeature>().ui.spell_details.at(3).range, 4);
    answer_texts({R"({"t":"progress","kills":[[5,12],[6,1]],"charm_points":40})"});
    EXPECT_EQ(bestiary().kills, (std::map<std::uint16_t, std::uint32_t>{{5, 12}, {6, 1}}));
    EXPECT_EQ(bestiary().charm_points, 40u);
    EXPECT_TRUE(bestiary().progress_seen);
}

TEST_F(CyclopediaMerge, AKillThatRaisesTheStageAsksForTheCreatureAgain) {
    hold_bestiary();
    show_wolf();
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Creature{5}}}));
    // The first kills reach stage 1 while the request is still in flight: nothing more is asked.
    answer_texts({kill(12), creature(1, 12)});
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(bestiary().details.contains(5));
    // 20 kills stay in stage 1: only the count changes.
    answer_texts({kill(20)});
    EXPECT_EQ(bestiary().kills.at(5), 20u);
    EXPECT_TRUE(bestiary().details.contains(5));
    EXPECT_TRUE(requests().empty());
    // 100 kills complete the creature: its detail goes, the page asks again, and so does the bestiary list.
    answer_texts({kill(100)});
    EXPECT_FALSE(bestiary().details.contains(5));
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Creature{5}}, {Request::Bestiary{"B"}}}));
}

TEST_F(CyclopediaMerge, ALaggingCreatureDetailIsAskedAgainOnlyAtTheRetry) {
    hold_bestiary();
    answer_texts({kill(60)});  // stage 2 known locally
    show_wolf();
    ASSERT_EQ(requests().size(), 1u);
    // An answer still at stage 1 is not kept, and nothing is asked at once, however often it comes.
    for (int i = 0; i < 3; ++i) {
        answer_texts({creature(1, 12)});
        band();
    }
    EXPECT_FALSE(bestiary().details.contains(5));
    EXPECT_TRUE(requests().empty());
    // 5 s after the request the creature shown is asked again.
    clock.advance(5s);
    band();
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Creature{5}}}));
    // A detail at the known stage is kept and ends the request.
    answer_texts({creature(2, 60)});
    EXPECT_EQ(bestiary().details.at(5).stage, 2);
    EXPECT_FALSE(bestiary().requested.contains(5));
    // Without the creature in the held list the stage cannot be compared: the detail is kept.
    answer_texts({R"({"t":"creature","id":9,"stage":0,"kills":0})"});
    EXPECT_TRUE(bestiary().details.contains(9));
}

}  // namespace
}  // namespace vandel::testing
