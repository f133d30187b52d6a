// The keys of open windows through ClientApp::input with the UI running: whichever window's root stands on
// top, Escape reaches the windows in their fixed order, so it closes the one that order names first; what is
// typed, Enter and the other keys reach only the window on top, and a window another stands over takes the
// pointer only where it shows (a press there brings it on top). And the merchant, market and cyclopedia keys,
// which stand in that order (the merchant's and the cyclopedia's before their windows exist).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/shop/shop_msg.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/declared_windows.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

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
        {"vip add", "vip_add", [](ClientApp& a) { a.apply_ui_message(ui_bridge::UiMsg{app::vip::OpenVipAdd{}}); },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().add_dialog.has_value(); }},
        {"vip edit", "vip_edit",
         [](ClientApp& a) { a.feature<app::vip::VipFeature>().edit_dialog = app::vip::VipEditDialog{"Friend", "", 7, 0}; },
         [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().edit_dialog.has_value(); }},
        {"ignore list", "ignore_list",
         [](ClientApp& a) { a.feature<app::chat::ChatFeature>().ignore_window.emplace(); },
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().ignore_window.has_value(); }},
        {"map mark", "map_mark", [](ClientApp& a) { a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog.has_value(); }},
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
             a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.phase = app::dialogs::move_dialog::MoveDialogState::Phase::Shown;
         },
         [](const ClientApp& a) { return a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.open(); }},
        {"text window", "text_window/",
         [](ClientApp& a) { a.feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active.emplace(); },
         [](const ClientApp& a) { return a.feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active.has_value(); }},
        {"quest log", "quest_log", [](ClientApp& a) { a.feature<app::quests::QuestsFeature>().windows.show_log(); },
         [](const ClientApp& a) { return a.feature<app::quests::QuestsFeature>().open(); }},
        {"full map", "fullmap", [](ClientApp& a) { a.feature<app::minimap::MinimapFeature>().view.fullmap_open = true; },
         [](const ClientApp& a) { return a.feature<app::minimap::MinimapFeature>().view.fullmap_open; }},
    };
    return all;
}

template <class C>
bool sent(const std::vector<net::NetCommand>& commands) {
    return std::ranges::any_of(commands, [](const auto& c) { return std::holds_alternative<C>(c); });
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
    // A new client in the world, with the server's first update, and its UI running.
    void fresh() {
        make_app();
        app->on_entered_world(1, false, false);
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>()});
        app->woken();
        fake_net.commands();
        settle();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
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
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    }
    // A left click in the middle of the part `path` of the tree, as the platform hands it over; the HUD's roots
    // are laid out first, as a drawn frame leaves them.
    void click(const std::string& path) {
        hud_frames(1);
        const auto r = app->ui.tree->rect(path);
        ASSERT_TRUE(r) << path;
        const float x = r->x + r->w / 2, y = r->y + r->h / 2;
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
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

TEST_F(WindowKeys, TypingUnderTheOptionsWindowLeavesTheVipNameWhileEscapeClosesOptions) {
    window("vip add").open(*app);
    settle();
    window("options").open(*app);
    settle();
    type(U"Bri");
    tap(Key::Enter);
    EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog->name, "") << "the name field under Options took the typing";
    EXPECT_TRUE(fake_net.commands().empty());
    tap(Key::Escape);
    EXPECT_FALSE(app->feature<app::options::OptionsFeature>().window.open);
    ASSERT_TRUE(app->feature<app::vip::VipFeature>().add_dialog.has_value());
    // On top now, the dialog takes what is typed.
    settle();
    type(U"Bri");
    EXPECT_EQ(app->feature<app::vip::VipFeature>().add_dialog->name, "Bri");
    tap(Key::Escape);
    EXPECT_FALSE(app->feature<app::vip::VipFeature>().add_dialog.has_value());
}

// A window open, then the cyclopedia from the top menu, as a player clicks it: the cyclopedia stands on top, its
// tab strip and its close control take their clicks, and what is typed and Enter go to it, never to the window
// under it, whose field stays as it was and which sends nothing. Closed, it leaves that window as it was.
TEST_F(WindowKeys, TheCyclopediaOpenedFromTheTopMenuOverAWindowTakesItsClicksAndKeys) {
    struct Case {
        std::string under;
        // What the window under it holds that typing would change.
        std::function<std::string(const ClientApp&)> field;
    };
    const auto none = [](const ClientApp&) { return std::string(); };
    const std::vector<Case> cases = {
        {"quest log", none},
        {"options", none},
        {"outfit", [](const ClientApp& a) { return a.feature<app::outfit::OutfitFeature>().dialog->search; }},
        {"channel picker", [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().channel_picker.name; }},
        {"vip add", [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().add_dialog->name; }},
        {"map mark", [](const ClientApp& a) { return a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog->text; }},
        {"rule report", [](const ClientApp& a) { return a.feature<app::reports::ReportsFeature>().state.rule_violation.text; }},
    };
    for (const auto& c : cases) {
        fresh();
        auto& cyc = app->feature<app::cyclopedia::CyclopediaFeature>();
        window(c.under).open(*app);
        settle();
        const std::string before = c.field(*app);
        click("hud/topmenu/cyclopedia");
        settle();
        ASSERT_TRUE(cyc.ui.open) << c.under;
        ASSERT_EQ(top_window_root(), "cyclopedia") << c.under;
        fake_net.commands();

        // A tab of its strip, then the typing and Enter.
        click("cyclopedia/tabs/strip/1");
        EXPECT_EQ(cyc.ui.tab, app::cyclopedia::CyclopediaTab::Bestiary) << "the tab under " << c.under;
        settle();
        type(U"Zed");
        tap(Key::Enter);
        EXPECT_EQ(c.field(*app), before) << c.under << " took the typing";
        EXPECT_FALSE(sent<net::cmd::AddVip>(fake_net.commands())) << c.under;
        EXPECT_TRUE(window(c.under).is_open(*app)) << c.under;

        // Its close control.
        settle();
        click("cyclopedia/close");
        EXPECT_FALSE(cyc.ui.open) << "the close control over " << c.under;
        settle();
        EXPECT_TRUE(window(c.under).is_open(*app)) << c.under;
        EXPECT_EQ(c.field(*app), before) << c.under;
    }
}

// Two windows open, the later over the earlier: what is typed and Enter reach only the one on top, whichever
// comes first in the keys' order, and the one under it keeps its field as it was and sends nothing.
TEST_F(WindowKeys, WhatIsTypedReachesOnlyTheWindowOnTop) {
    // A window with its field, as a test opens it; none for a window whose field no case types into.
    struct Typed {
        std::string name;
        std::function<void(ClientApp&)> open;
        std::function<std::string(const ClientApp&)> field;
    };
    using TW = app::dialogs::text_windows::TextWindowsFeature;
    const auto text_window = [](const ClientApp& a) { return a.feature<TW>().queue.active->text; };
    const std::vector<Typed> windows = {
        {"options", window("options").open, [](const ClientApp&) { return std::string(); }},
        {"outfit", window("outfit").open, [](const ClientApp& a) { return a.feature<app::outfit::OutfitFeature>().dialog->search; }},
        {"vip add", window("vip add").open, [](const ClientApp& a) { return a.feature<app::vip::VipFeature>().add_dialog->name; }},
        {"channel picker", window("channel picker").open,
         [](const ClientApp& a) { return a.feature<app::chat::ChatFeature>().channel_picker.name; }},
        {"letter", testing::opens("text_window/0", "letter"), text_window},
        {"house list", testing::opens("text_window/0", "house list"), text_window},
        {"move dialog", window("move dialog").open,
         [](const ClientApp& a) {
             return std::to_string(a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.amount);
         }},
        // With its row selected, so that the amount may grow.
        {"shop",
         [](ClientApp& a) {
             testing::opens("shop", "buy")(a);
             app::shop::ShopMsg row;
             row.kind = app::shop::ShopMsg::Kind::SelectShopRow;
             row.value = 2900;
             a.apply_ui_message(ui_bridge::UiMsg{row});
         },
         [](const ClientApp& a) { return std::to_string(a.feature<app::shop::ShopFeature>().state.amount); }},
        {"market amount",
         [](ClientApp& a) {
             testing::opens("market", "view 0 detail 0")(a);
             auto& market = a.feature<app::market::MarketFeature>().state.ui;
             market.amount_text = "1";
             market.focus = 2;
         },
         [](const ClientApp& a) { return a.feature<app::market::MarketFeature>().state.ui.amount_text; }},
        {"store", testing::opens("store", "tab 0"), [](const ClientApp&) { return std::string(); }},
        // Its items search holding the keyboard.
        {"cyclopedia",
         [](ClientApp& a) {
             testing::opens("cyclopedia", "tab 0")(a);
             a.feature<app::cyclopedia::CyclopediaFeature>().ui.items.text_focus = app::cyclopedia::ItemTextFocus::Search;
         },
         [](const ClientApp& a) { return a.feature<app::cyclopedia::CyclopediaFeature>().ui.items.search; }},
        {"full map", [](ClientApp& a) { a.feature<app::minimap::MinimapFeature>().view.fullmap_open = true; },
         [](const ClientApp&) { return std::string(); }},
    };
    const auto typed_window = [&](const std::string& name) -> const Typed& {
        for (const auto& w : windows) {
            if (w.name == name) return w;
        }
        throw std::invalid_argument(name);
    };
    struct Case {
        std::string under, over;
        std::u32string typed;
        bool enter = false;
        std::string over_field;  // what the window on top holds afterwards; none for one without a field
    };
    const std::vector<Case> cases = {
        {"outfit", "options", U"ab", false, ""},
        {"shop", "house list", U"7", false, "Brisa\nMarcus Aurelianus7"},
        {"vip add", "store", U"Zed", true, ""},
        {"vip add", "outfit", U"Zed", false, "Zed"},
        {"channel picker", "letter", U"Zed", false, "Zed"},
        {"move dialog", "house list", U"5", false, "Brisa\nMarcus Aurelianus5"},
        {"shop", "store", U"7", false, ""},
        {"market amount", "cyclopedia", U"5", false, "5"},
        // A letter the server sends while the full map is open stands over it.
        {"full map", "letter", U"ab", false, "ab"},
    };
    for (const auto& c : cases) {
        fresh();
        const auto& under = typed_window(c.under);
        const auto& over = typed_window(c.over);
        under.open(*app);
        settle();
        over.open(*app);
        settle();
        const std::string before = under.field(*app);
        fake_net.commands();
        type(c.typed);
        if (c.enter) tap(Key::Enter);
        EXPECT_EQ(under.field(*app), before) << c.under << " under " << c.over;
        EXPECT_EQ(over.field(*app), c.over_field) << c.over << " over " << c.under;
        EXPECT_FALSE(sent<net::cmd::AddVip>(fake_net.commands())) << c.under << " under " << c.over;
    }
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

// The window roots the routing brings up to date before every event, in its order: what opens each, the root
// it shows, whether the wheel passes it as keys and typed text do, what Escape does with the window open alone,
// and whether Tab still reaches the console's tabs.
struct RoutedWindow {
    std::string name, root;
    std::function<void(ClientApp&)> open;
    bool wheel_passes = false;
    // Escape did what the keys of open windows do with this window open.
    std::function<bool(const ClientApp&, const std::vector<net::NetCommand>&)> escaped;
    bool tab_cycles_console = false;
};

std::vector<RoutedWindow> routed_windows() {
    using Sent = std::vector<net::NetCommand>;
    const auto closed = [](std::function<bool(const ClientApp&)> open) {
        return [open](const ClientApp& a, const Sent&) { return !open(a); };
    };
    const auto keyed = [&](const std::string& name, std::string root) {
        const auto& w = window(name);
        return RoutedWindow{name, std::move(root), w.open, false, closed(w.is_open), false};
    };
    std::vector<RoutedWindow> all;
    all.push_back(keyed("options", "options"));
    all.push_back(keyed("outfit", "outfit"));
    // No key of its own: Escape goes on to the world, and the store stays.
    all.push_back({"store", "store", testing::opens("store", "tab 0"), false,
                   [](const ClientApp& a, const Sent&) { return a.feature<app::store::StoreFeature>().window.open; }, true});
    all.push_back({"market", "market", testing::opens("market", "view 0 detail 0"), false,
                   [](const ClientApp&, const Sent& c) { return sent<net::cmd::MarketLeave>(c); }, false});
    // Tab gives the shop's search the keyboard, and Escape lets go of it; the shop stays.
    all.push_back({"shop", "shop", testing::opens("shop", "buy"), false,
                   [](const ClientApp& a, const Sent& c) {
                       const auto& shop = a.feature<app::shop::ShopFeature>();
                       return shop.present() && !shop.state.search_focused && !sent<net::cmd::CloseShop>(c);
                   },
                   false});
    // Escape refuses the trade; Tab is no key of the trade's.
    all.push_back({"trade", "trade", testing::opens("trade"), false,
                   [](const ClientApp&, const Sent& c) { return sent<net::cmd::RejectTrade>(c); }, true});
    all.push_back(keyed("move dialog", "move"));
    auto text = keyed("text window", "text_window/");
    text.wheel_passes = true;
    all.push_back(text);
    all.push_back({"cyclopedia", "cyclopedia", testing::opens("cyclopedia", "tab 0"), false,
                   [](const ClientApp& a, const Sent&) { return !a.feature<app::cyclopedia::CyclopediaFeature>().ui.open; },
                   false});
    all.push_back({"item selector", "item_select", [](ClientApp& a) { a.open_item_selector_on(0, 0); }, false,
                   [](const ClientApp& a, const Sent&) {
                       return !a.feature<app::item_selector::ItemSelectorFeature>().state.has_value();
                   },
                   false});
    all.push_back(keyed("vip add", "vip_add"));
    all.push_back(keyed("vip edit", "vip_edit"));
    all.push_back(keyed("map mark", "map_mark"));
    all.push_back(keyed("channel picker", "channels"));
    all.push_back(keyed("ignore list", "ignore_list"));
    all.push_back({"full map", "fullmap", [](ClientApp& a) { a.feature<app::minimap::MinimapFeature>().view.fullmap_open = true; },
                   false,
                   [](const ClientApp& a, const Sent&) { return !a.feature<app::minimap::MinimapFeature>().view.fullmap_open; },
                   false});
    all.push_back({"quest log", "quest_log", [](ClientApp& a) { a.feature<app::quests::QuestsFeature>().windows.show_log(); },
                   false, [](const ClientApp& a, const Sent&) { return !a.feature<app::quests::QuestsFeature>().open(); },
                   false});
    auto report = keyed("rule report", "rvr_report");
    report.wheel_passes = true;
    all.push_back(report);
    all.push_back({"server dialog", "modal_dialog", testing::opens("modal_dialog"), true,
                   [](const ClientApp&, const Sent& c) {
                       return std::ranges::any_of(c, [](const auto& command) {
                           const auto* answer = std::get_if<net::cmd::AnswerModalDialog>(&command);
                           return answer && answer->dialog == 4 && answer->button == 2;
                       });
                   },
                   false});
    // No key of its own either: the banner stays for its five seconds.
    all.push_back({"undo banner", "undo",
                   [](ClientApp& a) {
                       a.feature<app::dialogs::undo::UndoFeature>().state.pending =
                           app::dialogs::undo::Undo{app::dialogs::undo::RemovedVip{"Friend"}, a.clock.now()};
                   },
                   false,
                   [](const ClientApp& a, const Sent&) { return a.feature<app::dialogs::undo::UndoFeature>().state.pending.has_value(); },
                   true});
    // The routing's own Escape closes the menu and drops the crosshair, after the console's tabs had their Tab.
    all.push_back({"context menu", "context_menu",
                   [](ClientApp& a) {
                       a.feature<app::context_menu::ContextMenuFeature>().open_context_menu_rows(
                           {app::context_menu::MenuRow{"Look", {}}}, 400, 300);
                   },
                   false,
                   [](const ClientApp& a, const Sent&) { return !a.feature<app::context_menu::ContextMenuFeature>().menu; },
                   true});
    all.push_back({"crosshair", "crosshair",
                   [](ClientApp& a) {
                       a.feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::UseWith;
                   },
                   false,
                   [](const ClientApp& a, const Sent&) {
                       return a.feature<app::map_pick::MapPickFeature>().crosshair.kind == app::map_pick::CrosshairKind::None;
                   },
                   true});
    return all;
}

// What each window root lets pass to the keys of open windows, event by event: keys and typed text pass every
// window root; the wheel passes the text windows, the report composers and the server's dialog as well, which
// scroll by it themselves. A pointer move and the next frame find every root taking input again.
TEST_F(WindowKeys, EachWindowLetsPassWhatTheKeysOfOpenWindowsServe) {
    enum class Kind { Keyboard, Wheel, Pointer };
    struct Event {
        const char* name;
        kemu::platform::InputEvent event;
        Kind kind;
    };
    const Event events[] = {
        {"key", in::Key{Key::F9, {}, true}, Kind::Keyboard},
        {"text", in::Text{U'a'}, Kind::Keyboard},
        {"wheel", in::MouseWheel{0, 1, {}}, Kind::Wheel},
        {"move", in::MouseMoved{3, 3}, Kind::Pointer},
    };
    const auto inert = [&](const std::string& prefix) -> std::optional<bool> {
        for (const auto& r : app->ui.tree->roots()) {
            if (r.key.starts_with(prefix)) return r.inert;
        }
        return std::nullopt;
    };
    for (const auto& w : routed_windows()) {
        fresh();
        w.open(*app);
        settle();
        ASSERT_TRUE(inert(w.root).has_value()) << w.name << " is not open";
        for (const auto& e : events) {
            app->input(e.event);
            const bool passes = e.kind == Kind::Keyboard || (e.kind == Kind::Wheel && w.wheel_passes);
            EXPECT_EQ(inert(w.root), passes) << w.name << " after a " << e.name;
            app->frame_ui(clock.now());
            EXPECT_EQ(inert(w.root), false) << w.name << " in the frame after a " << e.name;
        }
    }
}

// With each window open alone, Tab and Escape go where the keys of open windows send them: a window with keys
// of its own keeps Tab and answers Escape as its keys say; past the others Tab cycles the console's tabs and
// Escape goes on to the routing's own steps and the world.
TEST_F(WindowKeys, TabAndEscapeGoWhereTheWindowsKeysSendThemWithEachWindowOpen) {
    for (const auto& w : routed_windows()) {
        fresh();
        w.open(*app);
        settle();
        const auto& console = app->feature<app::chat::ChatFeature>().panel;
        const auto before = console.active;
        tap(Key::Tab);
        EXPECT_EQ(console.active != before, w.tab_cycles_console) << w.name;
        settle();
        fake_net.commands();
        tap(Key::Escape);
        EXPECT_TRUE(w.escaped(*app, fake_net.commands())) << w.name;
    }
}

// The store has no keys of its own: with it open the console's tabs still cycle, and Escape closes the chat
// line first, then goes on to the world; the store stays until its close button.
TEST_F(WindowKeys, WithTheStoreOpenTabCyclesTheConsoleAndEscapeClosesTheChatLine) {
    testing::opens("store", "tab 0")(*app);
    settle();
    auto& chat = app->feature<app::chat::ChatFeature>();
    const auto first = chat.panel.active;
    tap(Key::Tab);
    EXPECT_NE(chat.panel.active, first);
    press(Key::Tab, Modifiers{false, true, false});
    app->input(in::Key{Key::Tab, Modifiers{false, true, false}, false});
    EXPECT_EQ(chat.panel.active, first) << "Shift+Tab goes back";

    tap(Key::Enter);
    ASSERT_TRUE(chat.state.input.open);
    app->input(in::Text{U'h'});
    app->input(in::Text{U'i'});
    tap(Key::Escape);
    EXPECT_FALSE(chat.state.input.open);
    EXPECT_TRUE(app->feature<app::store::StoreFeature>().window.open);
    tap(Key::Escape);
    EXPECT_TRUE(app->feature<app::store::StoreFeature>().window.open);
    EXPECT_TRUE(app->ui.tree->is_open("store"));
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
