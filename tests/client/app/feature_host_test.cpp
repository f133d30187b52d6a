#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/app/feature.hpp"
#include "client/app/hud_frame/topmenu_toggles.hpp"
#include "client/input_model/shortcuts.hpp"
#include "client/ui_bridge/ui_msg.hpp"
#include "game/game_state.hpp"
#include "ui/text.hpp"

namespace vandel::app {
namespace {

using input_model::TakerResult;

const char* merge_note(MergeStage stage) {
    switch (stage) {
        case MergeStage::Animation: return "merge-animation";
        case MergeStage::BeforeConsole: return "merge-before";
        case MergeStage::Console: return "merge-console";
        case MergeStage::Announcements: return "merge-announcements";
        case MergeStage::OnScreen: return "merge-on-screen";
        case MergeStage::AfterMessages: return "merge-after";
        case MergeStage::HandOff: return "merge-hand-off";
        case MergeStage::Walk: return "merge-walk";
    }
    return "merge-unknown";
}

// A feature that writes its name into the shared log at every hook, and answers the key and window
// questions as it is told.
class Recorder final : public Feature {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void merge_world(const kemu::game::GameState&, MergeStage stage) override { note(merge_note(stage)); }
    bool hides_talk(std::string_view, std::uint8_t, const std::vector<kemu::game::VipEntry>&) const override {
        return hides;
    }
    void lay_out(const FrameLayout&) override { note("lay-out"); }
    void upkeep(kemu::base::SteadyTime) override { note("upkeep"); }
    void band_step(kemu::base::SteadyTime) override { note("band"); }
    void sync_roots(const SyncPass&) override { note("sync"); }
    TakerResult take_keys(const kemu::platform::InputEvent&) override {
        note("keys");
        return keys;
    }
    bool covers_world(float, float) override {
        note("covers");
        return covers;
    }
    bool modal_open(std::optional<ToggleId>) const override { return modal; }
    bool window_open() const override { return window; }
    void leave_game() override { note("leave"); }
    void logged_out() override { note("logout"); }

    TakerResult keys = TakerResult::NotTaken;
    bool covers = false, modal = false, window = false, hides = false;

private:
    void note(const char* hook) { log.push_back(name + ":" + hook); }

    std::string name;
    std::vector<std::string>& log;
};

struct Declared {
    std::vector<std::string> log;
    FeatureHost host;
    std::vector<Recorder*> features;

    explicit Declared(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto feature = std::make_unique<Recorder>(name, log);
            features.push_back(feature.get());
            host.add(std::move(feature));
        }
    }
};

TEST(FeatureHost, EveryLoopVisitsTheFeaturesInTheirDeclaredOrder) {
    kemu::game::GameState next;
    // Nothing is measured: the recorders only note the call.
    const kemu::ui::text::TextMetrics metrics{nullptr, nullptr};
    const kemu::platform::InputEvent key = kemu::platform::input::Text{'a'};
    struct Case {
        const char* hook;
        std::function<void(FeatureHost&)> run;
    };
    const Case cases[] = {
        {"merge-animation", [&](FeatureHost& h) { h.merge_world(next, MergeStage::Animation); }},
        {"merge-before", [&](FeatureHost& h) { h.merge_world(next, MergeStage::BeforeConsole); }},
        {"merge-console", [&](FeatureHost& h) { h.merge_world(next, MergeStage::Console); }},
        {"merge-announcements", [&](FeatureHost& h) { h.merge_world(next, MergeStage::Announcements); }},
        {"merge-on-screen", [&](FeatureHost& h) { h.merge_world(next, MergeStage::OnScreen); }},
        {"merge-after", [&](FeatureHost& h) { h.merge_world(next, MergeStage::AfterMessages); }},
        {"merge-hand-off", [&](FeatureHost& h) { h.merge_world(next, MergeStage::HandOff); }},
        {"merge-walk", [&](FeatureHost& h) { h.merge_world(next, MergeStage::Walk); }},
        {"lay-out", [&](FeatureHost& h) { h.lay_out({metrics, 1280, 720, true}); }},
        {"upkeep", [](FeatureHost& h) { h.upkeep({}); }},
        {"band", [](FeatureHost& h) { h.band({}, {}); }},
        {"sync", [](FeatureHost& h) { h.sync_roots({}); }},
        {"keys", [&](FeatureHost& h) { h.take_keys(key); }},
        {"covers", [](FeatureHost& h) { h.covers_world(0, 0); }},
        {"leave", [](FeatureHost& h) { h.leave_game(); }},
        {"logout", [](FeatureHost& h) { h.logged_out(); }},
    };
    for (const auto& c : cases) {
        // Declared against the alphabet, so that no sorting can pass for the declared order.
        Declared d{"market", "cyclopedia", "store", "outfit"};
        c.run(d.host);
        const std::string hook = c.hook;
        EXPECT_EQ(d.log, (std::vector<std::string>{"market:" + hook, "cyclopedia:" + hook, "store:" + hook,
                                                   "outfit:" + hook}))
            << hook;
    }
}

// The window roots follow an order of their own where one is declared: those named first, in that order, then
// the rest in theirs, a feature added later among them; every other loop keeps the declared order.
TEST(FeatureHost, TheRootsFollowTheirOwnOrderWhereOneIsDeclared) {
    Declared d{"hotkeys", "options", "move", "outfit"};
    d.host.order_root_syncs({d.features[1], d.features[3]});
    d.host.add(std::make_unique<Recorder>("late", d.log));
    d.host.sync_roots({});
    EXPECT_EQ(d.log, (std::vector<std::string>{"options:sync", "outfit:sync", "hotkeys:sync", "move:sync", "late:sync"}));
    d.log.clear();
    d.host.upkeep({});
    EXPECT_EQ(d.log, (std::vector<std::string>{"hotkeys:upkeep", "options:upkeep", "move:upkeep", "outfit:upkeep",
                                               "late:upkeep"}));
}

TEST(FeatureHost, TheBandSetsItsLayerAgainAfterEveryStep) {
    Declared d{"market", "store"};
    d.host.band({}, [&] { d.log.push_back("layer"); });
    EXPECT_EQ(d.log, (std::vector<std::string>{"market:band", "layer", "store:band", "layer"}));
}

TEST(FeatureHost, TheFirstFeatureThatTakesAKeyAnswersAndTheRestNeverSeeIt) {
    const kemu::platform::InputEvent key = kemu::platform::input::Text{'a'};
    struct Case {
        TakerResult first, second;
        TakerResult answer;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {TakerResult::NotTaken, TakerResult::NotTaken, TakerResult::NotTaken, {"hotkeys:keys", "market:keys"}},
        {TakerResult::NotTaken, TakerResult::Taken, TakerResult::Taken, {"hotkeys:keys", "market:keys"}},
        {TakerResult::Taken, TakerResult::Taken, TakerResult::Taken, {"hotkeys:keys"}},
        {TakerResult::Quit, TakerResult::Taken, TakerResult::Quit, {"hotkeys:keys"}},
    };
    for (const auto& c : cases) {
        Declared d{"hotkeys", "market"};
        d.features[0]->keys = c.first;
        d.features[1]->keys = c.second;
        EXPECT_EQ(d.host.take_keys(key), c.answer);
        EXPECT_EQ(d.log, c.asked);
    }
}

// The window questions, and whether talk is kept off the map, are answered yes when any feature says so.
TEST(FeatureHost, AWindowQuestionIsAnsweredYesWhenAnyFeatureSaysSo) {
    struct Case {
        bool first, second;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        Declared d{"options", "store"};
        d.features[0]->covers = d.features[0]->modal = d.features[0]->window = d.features[0]->hides = c.first;
        d.features[1]->covers = d.features[1]->modal = d.features[1]->window = d.features[1]->hides = c.second;
        const bool any = c.first || c.second;
        EXPECT_EQ(d.host.covers_world(1, 2), any) << c.first << c.second;
        EXPECT_EQ(d.host.modal_open(std::nullopt), any) << c.first << c.second;
        EXPECT_EQ(d.host.window_open(), any) << c.first << c.second;
        EXPECT_EQ(d.host.hides_talk("Speaker", 1, {}), any) << c.first << c.second;
    }
    EXPECT_FALSE(FeatureHost{}.window_open());
    EXPECT_FALSE(FeatureHost{}.hides_talk("Speaker", 1, {}));
}

// Two features of their own types, one with a second base before its feature base, so that its feature part
// does not start where the whole object does.
struct Tally {
    int count = 0;
};
class Counter final : public Feature {
public:
    int value = 1;
};
class Labelled final : public Tally, public Feature {
public:
    const char* label = "labelled";
};

TEST(FeatureHost, EachFeatureIsFoundByItsOwnTypeAndNoOtherTypeFindsOne) {
    FeatureHost host;
    auto& counter = host.add(std::make_unique<Counter>());
    auto& labelled = host.add(std::make_unique<Labelled>());
    EXPECT_EQ(&host.get<Counter>(), &counter);
    EXPECT_EQ(&host.get<Labelled>(), &labelled);
    EXPECT_STREQ(host.get<Labelled>().label, "labelled");
    // A binding asks by the run-time type and gets the whole feature back.
    EXPECT_EQ(host.find(typeid(Labelled)), static_cast<void*>(&labelled));
    EXPECT_EQ(host.find(typeid(Feature)), nullptr);
    EXPECT_EQ(host.find(typeid(Tally)), nullptr);
    EXPECT_EQ(FeatureHost{}.find(typeid(Counter)), nullptr);
}

// Two windows' messages, and a feature of each that applies its own and writes down what it got.
struct SellMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "sell"};
    int amount = 0;
};
struct LookMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "look"};
    std::string what;
};
struct UnclaimedMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "unclaimed"};
};
class Seller final : public Feature {
public:
    void routes(MessageRoutes& routes) override { routes.add(*this, &Seller::sell); }
    void sell(const SellMsg& msg) { sold.push_back(msg.amount); }
    std::vector<int> sold;
};
class Looker final : public Feature {
public:
    void routes(MessageRoutes& routes) override { routes.add(*this, &Looker::look); }
    void look(const LookMsg& msg) { seen.push_back(msg.what); }
    std::vector<std::string> seen;
};
class SecondSeller final : public Feature {
public:
    void routes(MessageRoutes& routes) override { routes.add(*this, &SecondSeller::sell); }
    void sell(const SellMsg&) {}
};

TEST(FeatureHost, AMessageGoesToTheFeatureThatDeclaredItsTypeAndNoOther) {
    FeatureHost host;
    auto& looker = host.add(std::make_unique<Looker>());
    auto& seller = host.add(std::make_unique<Seller>());
    host.route_messages();
    EXPECT_TRUE(host.apply(ui_bridge::UiMsg{SellMsg{3}}));
    EXPECT_TRUE(host.apply(ui_bridge::UiMsg{LookMsg{"chest"}}));
    EXPECT_TRUE(host.apply(ui_bridge::UiMsg{SellMsg{5}}));
    EXPECT_EQ(seller.sold, (std::vector<int>{3, 5}));
    EXPECT_EQ(looker.seen, (std::vector<std::string>{"chest"}));
    // A type no feature applies is not taken: the dispatcher goes on to the groups' handlers.
    EXPECT_FALSE(host.apply(ui_bridge::UiMsg{UnclaimedMsg{}}));
    EXPECT_FALSE(FeatureHost{}.apply(ui_bridge::UiMsg{SellMsg{1}}));
}

TEST(FeatureHostDeathTest, TwoFeaturesApplyingOneMessageEndTheProgramWithItsName) {
    FeatureHost host;
    host.add(std::make_unique<Seller>());
    host.add(std::make_unique<SecondSeller>());
    EXPECT_DEATH(host.route_messages(), "the UI message sell is applied by two features");
}

TEST(FeatureHostDeathTest, AFeatureAskedForAndNotDeclaredEndsTheProgramWithItsName) {
    FeatureHost host;
    host.add(std::make_unique<Counter>());
    const std::type_info* declared[] = {&typeid(Counter)};
    host.require(declared);  // all there: nothing happens
    const std::type_info* asked[] = {&typeid(Counter), &typeid(Labelled)};
    EXPECT_DEATH(host.require(asked), "a feature asked for is missing: vandel::app::.*Labelled");
    // Asked for later all the same (in a build without assertions too): the same end, not a null reference.
    EXPECT_DEATH(host.get<Labelled>(), "is missing: vandel::app::.*Labelled");
}

TEST(FeatureHostDeathTest, ACoreStepThatReadsTheApplicationEndsTheProgramWithItsNameInAChainNotGivenIt) {
    FeatureHost host;
    Steps<void()> chain{host};
    EXPECT_DEATH(chain.step("batch time", +[](ClientApp&) {}), "the core step batch time reads the application");
}

// Every Ctrl shortcut has one step: a table that leaves one out, or declares one twice, ends the program at start
// with the shortcut's name, as the label the player reads it by.
TEST(FeatureHostDeathTest, ACtrlShortcutWithoutAStepOrWithTwoEndsTheProgramWithItsName) {
    using S = input_model::shortcuts::CtrlShortcut;
    FeatureHost host;
    CtrlShortcuts shortcuts{host};
    shortcuts.shortcut(S::Logout, CtrlShortcuts::Repeats::Yes, std::function<void()>{[] {}});
    EXPECT_DEATH(shortcuts.require_all(), "the Ctrl shortcut Character list has no step");
    EXPECT_DEATH(shortcuts.shortcut(S::Logout, CtrlShortcuts::Repeats::No, std::function<void()>{[] {}}),
                 "the Ctrl shortcut Log out is declared twice");
    EXPECT_DEATH(shortcuts.shortcut(S::ZoomIn, CtrlShortcuts::Repeats::Yes, +[](ClientApp&) {}),
                 "the core step Zoom in reads the application");
}

// A window the top menu switches: shown while its lamp is lit.
class Lamp final : public Feature {
public:
    bool lit() const { return shown; }
    void flip() { shown = !shown; }
    bool shown = false;
};

// Every toggle of the top menu has one owner, who answers for it: a table that leaves one out, or names one
// twice, ends the program at start with the toggle's name.
TEST(FeatureHostDeathTest, ATopMenuToggleWithoutAnOwnerOrWithTwoEndsTheProgramWithItsName) {
    FeatureHost host;
    auto& lamp = host.add(std::make_unique<Lamp>());
    hud_frame::TopMenuToggles toggles{host};
    toggles.toggle(ToggleId::Cyclopedia, &Lamp::lit, &Lamp::flip);
    toggles.apply(ToggleId::Cyclopedia);
    EXPECT_TRUE(lamp.shown);
    EXPECT_TRUE(toggles.on(ToggleId::Cyclopedia));
    EXPECT_DEATH(toggles.require_all(), "the top menu's toggle Skills has no owner");
    EXPECT_DEATH(toggles.toggle(ToggleId::Cyclopedia, &Lamp::lit, &Lamp::flip),
                 "the top menu's toggle Cyclopedia is declared twice");
}

}  // namespace
}  // namespace vandel::app
