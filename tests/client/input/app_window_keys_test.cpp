// The keys of open windows through ClientApp::input with the UI running: whichever window's root stands on
// top, keys and typed text reach the windows in their fixed order, so Escape closes the one that order names
// first. And the merchant, market and cyclopedia keys, which stand in that order (the merchant's and the
// cyclopedia's before their windows exist).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark_feature.hpp"
#include "client/app/dialogs/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace in = kemu::platform::input;

// A window of the game world: how a test opens it, sees it open, and the root the UI shows it in.
struct KeyedWindow {
    std::string name;
    std::string root;
    std::function<void(ClientApp&)> open;
    std::function<bool(const ClientApp&)> is_open;
};

const std::vector<KeyedWindow>& keyed_windows() {
    static const std::vector<KeyedWindow> all = {
        {"options", "options", [](ClientApp& a) { a.feature<app::options::OptionsFeature>().window.open = true; },
         [](const ClientApp& a) { return a.feature<app::options::OptionsFeature>().window.open; }},
        {"vip add", "vip_add", [](ClientApp& a) { a.apply_ui_message(ui_host::UiMsg{hud::vip::OpenVipAdd{}}); },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().add_dialog.has_value(); }},
        {"vip edit", "vip_edit",
         [](ClientApp& a) { a.feature<app::vip::VipFeature>().edit_dialog = app::vip::VipEditDialog{"Friend", "", 7, 0}; },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().edit_dialog.has_value(); }},
        {"ignore list", "ignore_list",
         [](ClientApp& a) { a.feature<app::chat::ChatFeature>().ignore_window.emplace(); },
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().ignore_window.has_value(); }},
        {"map mark", "map_mark", [](ClientApp& a) { a.feature<app::dialogs::MapMarkFeature>().dialog.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::MapMarkFeature>().dialog.has_value(); }},
        {"outfit", "outfit", [](ClientApp& a) { a.feature<app::outfit::OutfitFeature>().dialog.emplace(); },
         [](const ClientApp& a) { return a.feature<app::outfit::OutfitFeature>().dialog.has_value(); }},
        {"channel picker", "channels",
         [](ClientApp& a) { a.feature<app::chat::ChatFeature>().channel_picker.open = true; },
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().channel_picker.open; }},
        {"rule report", "rvr_report",
         [](ClientApp& a) { a.feature<app::reports::ReportsFeature>().state.rule_violation.open = true; },
         [](const ClientApp& a) { return a.feature<app::reports::ReportsFeature>().state.rule_violation.open; }},
        {"move dialog", "move",
         [](ClientApp& a) {
             a.feature<app::dialogs::MoveDialogFeature>().dialog.phase = app::dialogs::MoveDialogState::Phase::Shown;
         },
         [](const ClientApp& a) { return a.feature<app::dialogs::MoveDialogFeature>().dialog.open(); }},
        {"text window", "text_window/",
         [](ClientApp& a) { a.feature<app::dialogs::TextWindowsFeature>().queue.active.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::TextWindowsFeature>().queue.active.has_value(); }},
    };
    return all;
}

const KeyedWindow& window(const std::string& name) {
    for (const auto& w : keyed_windows()) {
        if (w.name == name) return w;
    }
    throw std::invalid_argument(name);
}

class WindowKeys : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        fresh();
    }
    // A new client in the world with its UI running.
    void fresh() {
        make_app();
        app->on_entered_world(1, false, false);
        fake_net.commands();
        settle();
        ASSERT_EQ(app->ui.state, ui_host::UiSlot::State::Ready);
    }
    // An event and a frame, so every window root follows the state.
    void settle() {
        app->input(in::MouseMoved{1, 1});
        app->frame_ui(clock.now());
    }
    bool press(Key code, Modifiers m = {}) { return app->input(in::Key{code, m, true}); }
    void tap(Key code) {
        press(code);
        app->input(in::Key{code, {}, false});
    }
    // The key of the window root the UI would hand a key to.
    std::string top_window_root() const {
        const auto& tree = *app->ui.tree;
        const auto top = tree.top_root(kemu::ui::input::BandRange::all());
        return top ? tree.roots()[*top].key : std::string("-");
    }
};

TEST_F(WindowKeys, EscapeClosesTheWindowTheOrderNamesFirstEvenUnderAnotherOne) {
    struct Case {
        std::string under, over;  // `under` comes first in the order, `over` is opened after it, on top
    };
    const std::vector<Case> cases = {
        {"options", "channel picker"},    {"vip add", "ignore list"},    {"ignore list", "map mark"},
        {"map mark", "vip edit"},         {"vip edit", "outfit"},        {"map mark", "outfit"},
        {"outfit", "move dialog"},        {"channel picker", "text window"},
        {"rule report", "move dialog"},   {"move dialog", "text window"},
    };
    for (const auto& c : cases) {
        fresh();
        window(c.under).open(*app);
        settle();
        window(c.over).open(*app);
        settle();
        ASSERT_TRUE(top_window_root().starts_with(window(c.over).root)) << c.over << " is not on top: " << top_window_root();

        tap(Key::Escape);
        EXPECT_FALSE(window(c.under).is_open(*app)) << c.under << " under " << c.over;
        EXPECT_TRUE(window(c.over).is_open(*app)) << c.over << " over " << c.under;
        // The next Escape reaches the one left.
        settle();
        tap(Key::Escape);
        EXPECT_FALSE(window(c.over).is_open(*app)) << c.over;
    }
}

TEST_F(WindowKeys, TypingUnderTheOptionsWindowReachesTheVipNameWhileEscapeClosesOptions) {
    window("vip add").open(*app);
    settle();
    window("options").open(*app);
    settle();
    for (const char32_t c : U"Bri") {
        if (c) app->input(in::Text{c});
    }
    EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog->name, "Bri");
    tap(Key::Escape);
    EXPECT_FALSE(app->feature<app::options::OptionsFeature>().window.open);
    ASSERT_TRUE(app->feature<app::vip::VipFeature>().add_dialog.has_value());
    tap(Key::Escape);
    EXPECT_FALSE(app->feature<app::vip::VipFeature>().add_dialog.has_value());
}

TEST_F(WindowKeys, AWindowRootTakesThePointerAgainAfterAKey) {
    // Keys pass the window; the next pointer event and the next frame find it live again.
    window("map mark").open(*app);
    settle();
    tap(Key::A);
    EXPECT_TRUE(app->ui.tree->root("map_mark")->inert);
    app->input(in::MouseMoved{2, 2});
    EXPECT_FALSE(app->ui.tree->root("map_mark")->inert);
    tap(Key::A);
    app->frame_ui(clock.now());
    EXPECT_FALSE(app->ui.tree->root("map_mark")->inert);
}

// What each window root lets pass to the keys of open windows, event by event: keys and typed text pass every
// window those keys serve; the wheel passes the text windows, the report composers and the server's dialog as
// well, which scroll by it themselves. A pointer move and the next frame find every root taking input again.
TEST_F(WindowKeys, EachWindowLetsPassWhatTheKeysOfOpenWindowsServe) {
    struct Root {
        std::string window, root;
        bool wheel;  // the wheel passes it too
    };
    const Root roots[] = {
        {"vip add", "vip_add", false},        {"map mark", "map_mark", false}, {"outfit", "outfit", false},
        {"move dialog", "move", false},       {"rule report", "rvr_report", true},
        {"text window", "text_window/", true},
    };
    struct Event {
        const char* name;
        kemu::platform::InputEvent event;
        bool passes, passes_with_wheel;
    };
    const Event events[] = {
        {"key", in::Key{Key::F9, {}, true}, true, true},
        {"text", in::Text{U'a'}, true, true},
        {"wheel", in::MouseWheel{0, 1, {}}, false, true},
        {"move", in::MouseMoved{3, 3}, false, false},
    };
    const auto inert = [&](const std::string& prefix) {
        for (const auto& r : app->ui.tree->roots()) {
            if (r.key.starts_with(prefix)) return r.inert;
        }
        ADD_FAILURE() << prefix << " is not open";
        return false;
    };
    for (const auto& r : roots) {
        fresh();
        window(r.window).open(*app);
        settle();
        for (const auto& e : events) {
            app->input(e.event);
            EXPECT_EQ(inert(r.root), r.wheel ? e.passes_with_wheel : e.passes) << r.window << " after a " << e.name;
            app->frame_ui(clock.now());
            EXPECT_FALSE(inert(r.root)) << r.window << " in the frame after a " << e.name;
        }
    }
}

// The wheel over the bug report's text reaches the composer, which scrolls its rows up from the end.
TEST_F(WindowKeys, TheWheelOverTheBugReportScrollsItsText) {
    app->feature<app::reports::ReportsFeature>().open_bug();
    for (int i = 0; i < 15; ++i) app->feature<app::reports::ReportsFeature>().state.bug.text += "line\n";
    settle();
    settle();
    const auto& bug = app->feature<app::reports::ReportsFeature>().state.bug;
    ASSERT_GT(bug.last_first_row, 1u);
    ASSERT_EQ(bug.first_row, bug.last_first_row);
    const auto r = app->ui.tree->rect("bug_report/text");
    ASSERT_TRUE(r);
    app->input(in::MouseMoved{r->x + r->w / 2, r->y + r->h / 2});
    app->input(in::MouseWheel{0, 1, {}});
    EXPECT_EQ(bug.first_row, bug.last_first_row - 1);
    EXPECT_TRUE(bug.pinned);
}

// ---- The market's window beside the cyclopedia, whose keys come first.

class MarketCyclopediaKeys : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->on_entered_world(1, false, false);
        app->set_screen(Screen::InGame);
        fake_net.commands();
        auto state = std::make_shared<kemu::game::GameState>();
        state->trade.edit().market.emplace();
        app->game = state;
        app->sync_hud_roots();
    }
    bool press(Key code) { return app->input(in::Key{code, {}, true}); }
    bool release(Key code) { return app->input(in::Key{code, {}, false}); }
    std::size_t market_leaves() {
        std::size_t n = 0;
        for (const auto& c : fake_net.commands()) n += std::holds_alternative<net::cmd::MarketLeave>(c);
        return n;
    }
};

TEST_F(MarketCyclopediaKeys, TheMarketKeepsKeysAndDigitsFromTheWorldAndEscapeLeavesIt) {
    app->input(in::MouseWheel{0, 1, {}});
    app->input(in::Text{U'5'});
    press(Key::Left);
    release(Key::Left);
    EXPECT_TRUE(fake_net.commands().empty()) << "the arrow walked";
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    press(Key::Escape);
    release(Key::Escape);
    EXPECT_EQ(market_leaves(), 1u);
}

TEST_F(MarketCyclopediaKeys, TheCyclopediaTakesEveryKeyAndEscapeClosesItBeforeTheMarket) {
    app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
    press(Key::Left);
    release(Key::Left);
    press(Key::Escape);
    EXPECT_FALSE(app->feature<app::cyclopedia::CyclopediaFeature>().ui.open);
    EXPECT_TRUE(fake_net.commands().empty()) << "a walk or a market leave went out under the cyclopedia";
    press(Key::Escape);
    EXPECT_EQ(market_leaves(), 1u);
}

}  // namespace
}  // namespace vandel
