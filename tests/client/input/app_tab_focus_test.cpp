// Tab in the windows with more than one text field, through ClientApp::input with the UI running: the keyboard
// moves to the window's next field (Shift+Tab to the one before, both wrapping round), the field it comes to has
// its whole text selected, so that what is typed next replaces it (the login form: its caret at the end, what is
// typed goes after), and only that field shows a caret; the same rule whether the window's feature keeps the
// focus (the market, the shop, the hotkey assign window, the Ignore List, the item selector, the login form) or
// the toolkit does. The cyclopedia's items and houses pages run the same script in their own tests. In a window
// of one field or none (the VIP dialogs, Options) Tab leaves the keys where they were.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/tab_script.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
namespace in = kemu::platform::input;
using testing::TabField;

class TabFocus : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
    }
    void in_world() {
        make_app();
        app->on_entered_world(1, false, false);
        fake_net.commands();
        settle();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
    }
    // An event and a frame: every window root follows the state and shows it.
    void settle() {
        app->input(in::MouseMoved{1, 1});
        app->frame_ui(clock.now());
    }
    void show(const std::function<void(kemu::game::GameState&)>& fill) {
        auto state = std::make_shared<kemu::game::GameState>();
        fill(*state);
        app->game = std::move(state);
    }
};

// A merchant selling a sword and a rapier to a player with 1,000 gold; the shop's opening is seen (a row selected
// afterwards stays selected).
void open_shop(ClientApp& a) {
    auto state = std::make_shared<kemu::game::GameState>();
    state->trade.edit().shop.emplace();
    state->trade.edit().shop->items = {{2376, 0, "Sword", 3500, 85, 25}, {2384, 0, "Rapier", 1500, 15, 5}};
    state->trade.edit().shop_goods = kemu::game::ShopGoods{{}, 1000};
    a.game = std::move(state);
    a.input(in::MouseMoved{2, 2});
}

struct TabWindow {
    std::string name;
    bool in_world = true;
    std::function<void(ClientApp&)> open;
    std::vector<TabField> fields;  // in the order Tab visits them from the window as it opens
    testing::TabEntry entry = testing::TabEntry::SelectsText;
};

std::vector<TabWindow> tab_windows() {
    using app::market::MarketFeature;
    using app::shop::ShopFeature;
    const auto market = [](const ClientApp& a) -> const app::market::MarketUi& { return a.feature<MarketFeature>().state.ui; };
    const auto hotkeys = [](const ClientApp& a) -> const app::hotkeys::HotkeyWindows& {
        return a.feature<app::hotkeys::HotkeysFeature>().windows;
    };
    const auto ignore = [](const ClientApp& a) -> const chat_model::comm_window::CommunicationWindow& {
        return *a.feature<app::chat::ChatFeature>().ignore_window;
    };
    const auto selector = [](const ClientApp& a) -> const item_selector_model::ItemSelectorState& {
        return *a.feature<app::item_selector::ItemSelectorFeature>().state;
    };
    const auto login = [](const ClientApp& a) -> const app::login::LoginScreen& { return a.feature<app::login::LoginFeature>().form; };
    return {
        // No field has the keyboard as the market opens: Tab gives it to the search, then the offer's piece price
        // and amount; "3", Tab, "4" is a price of 3 for an amount of 4 (the amount starts at 1, which "4" replaces).
        {"market",
         true,
         [](ClientApp& a) {
             auto state = std::make_shared<kemu::game::GameState>();
             state->trade.edit().market.emplace();
             a.game = std::move(state);
         },
         {{"search", "market/search", [=](const ClientApp& a) { return market(a).search_text; }, U"a", "a"},
          {"piece price", "market/piece", [=](const ClientApp& a) { return market(a).price_text; }, U"35", "5"},
          {"amount", "market/amount", [=](const ClientApp& a) { return market(a).amount_text; }, U"4", "4"}}},
        // The amount has the keyboard as the shop opens (it shows no caret); Tab gives it to the search and back,
        // and there it shows its value selected: "2" replaces the 1.
        {"shop",
         true,
         [](ClientApp& a) {
             open_shop(a);
             a.feature<ShopFeature>().state.selected = std::pair{std::uint16_t{2384}, std::uint8_t{0}};
         },
         {{"search", "shop/search", [](const ClientApp& a) { return a.feature<ShopFeature>().state.search; }, U"ra", "a"},
          {"amount", "shop/amount", [](const ClientApp& a) { return std::to_string(a.feature<ShopFeature>().state.amount); }, U"2", "2"}}},
        // The say field has the keyboard as the window opens on a cell.
        {"hotkey assign",
         true,
         [](ClientApp& a) { a.feature<app::hotkeys::HotkeysFeature>().open_action_text_assign_on(0, 0); },
         {{"item", "hotkey_assign/item", [=](const ClientApp& a) { return hotkeys(a).assign_item_text; }, U"35", "5"},
          {"say", "hotkey_assign/say", [=](const ClientApp& a) { return hotkeys(a).assign_text; }, U"h", "h"}}},
        {"ignore list",
         true,
         [](ClientApp& a) { a.feature<app::chat::ChatFeature>().ignore_window.emplace(); },
         {{"ignored name", "ignore_list/ignore_name", [=](const ClientApp& a) { return ignore(a).ignore_text; }, U"Ab", "b"},
          {"allowed name", "ignore_list/white_name", [=](const ClientApp& a) { return ignore(a).white_text; }, U"C", "C"}}},
        // The search has the keyboard as the selector opens.
        {"item selector",
         true,
         [](ClientApp& a) { a.open_item_selector_on(0, 0); },
         {{"id", "item_select/id", [=](const ClientApp& a) { return selector(a).id_text; }, U"42", "2"},
          {"search", "item_select/search", [=](const ClientApp& a) { return selector(a).search; }, U"s", "s"}}},
        // The account has the keyboard as the login form opens.
        {"login form",
         false,
         [](ClientApp& a) {
             auto& form = a.feature<app::login::LoginFeature>().form;
             form.account.clear();
             form.password.clear();
         },
         {{"password", "login/password", [=](const ClientApp& a) { return login(a).password.expose(); }, U"p", "p"},
          {"two-factor code", "login/two_factor", [=](const ClientApp& a) { return login(a).two_factor.expose(); }, U"12", "12"},
          {"account", "login/account", [=](const ClientApp& a) { return login(a).account; }, U"7", "7"}},
         testing::TabEntry::CaretAtEnd},
    };
}

TEST_F(TabFocus, TabMovesTheKeyboardToTheNextFieldAndTypingLandsThere) {
    for (const auto& w : tab_windows()) {
        if (w.in_world) {
            in_world();
        } else {
            make_app();
        }
        w.open(*app);
        settle();
        testing::run_tab_script(*app, w.name, w.fields, [&] { settle(); }, w.entry);
        if (w.in_world) {
            EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open) << w.name << ": Tab or typing opened the chat line";
            EXPECT_TRUE(fake_net.commands().empty()) << w.name << ": a key reached the world";
        }
    }
}

// A window of one text field, or none, or whose other field takes no text now: Tab leaves the keyboard in the
// field that has it, which keeps its caret, so that what is typed goes on where the text ends; nothing reaches
// the world or the chat line.
TEST_F(TabFocus, WhereTabFindsNoOtherFieldTheKeysStayWhereTheyWere) {
    using app::shop::ShopFeature;
    using app::vip::VipFeature;
    struct Case {
        std::string name;
        std::function<void(ClientApp&)> open;
        std::function<std::string(const ClientApp&)> text;  // none: the window holds no text
        std::string expected;                               // after "Ze", Tab, "d"
        std::string path;                                   // the field's widget, which shows its caret at the end
    };
    const std::vector<Case> cases{
        {"Add VIP", [](ClientApp& a) { a.feature<VipFeature>().open_add(); },
         [](const ClientApp& a) { return a.feature<VipFeature>().add_dialog->name; }, "Zed", "vip_add/name"},
        {"Edit VIP",
         [](ClientApp& a) {
             auto& vip = a.feature<VipFeature>();
             vip.edit_dialog.emplace();
             vip.edit_dialog->name = "Zoe";
         },
         [](const ClientApp& a) { return a.feature<VipFeature>().edit_dialog->description; }, "Zed", "vip_edit/description"},
        // No row is selected: the amount takes no digits, Tab passes it by and the search keeps the keys.
        {"shop without a selected row",
         [](ClientApp& a) {
             open_shop(a);
             a.feature<ShopFeature>().state.focus_search();
         },
         [](const ClientApp& a) { return a.feature<ShopFeature>().state.search; }, "Zed", "shop/search"},
        {"Options", [](ClientApp& a) { a.feature<app::options::OptionsFeature>().window.open = true; }, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        in_world();
        c.open(*app);
        settle();
        app->input(in::Text{U'Z'});
        app->input(in::Text{U'e'});
        app->input(in::Key{Key::Tab, {}, true});
        app->input(in::Key{Key::Tab, {}, false});
        settle();
        if (!c.path.empty()) {
            EXPECT_EQ(testing::shown_caret(*app->ui.tree, c.path), (kemu::ui::widgets::field::Selection{2, 2}));
        }
        app->input(in::Text{U'd'});
        if (c.text) {
            EXPECT_EQ(c.text(*app), c.expected);
        }
        EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open) << "Tab or typing opened the chat line";
        EXPECT_TRUE(fake_net.commands().empty()) << "a key reached the world";
    }
    EXPECT_EQ(app->feature<ShopFeature>().state.amount, 1) << "the digits went to the amount";
}

// The field Tab moves to shows its whole text with the caret at its end, wherever its caret stood before.
TEST_F(TabFocus, TheLoginFieldTabMovesToHasItsCaretAtTheEnd) {
    make_app();
    auto& form = app->feature<app::login::LoginFeature>().form;
    form.account.clear();
    settle();
    for (const char32_t c : U"123") app->input(in::Text{c});
    app->input(in::Key{Key::Home, {}, true});
    app->input(in::Key{Key::Right, kemu::platform::Modifiers{false, true, false}, true});
    settle();
    ASSERT_EQ(testing::shown_caret(*app->ui.tree, "login/account"), (kemu::ui::widgets::field::Selection{0, 1}));
    app->input(in::Key{Key::Tab, {}, true});
    app->input(in::Key{Key::Tab, kemu::platform::Modifiers{false, true, false}, true});
    settle();
    EXPECT_EQ(testing::shown_caret(*app->ui.tree, "login/account"), (kemu::ui::widgets::field::Selection{3, 3}));
    app->input(in::Text{U'4'});
    EXPECT_EQ(form.account, "1234");
}

}  // namespace
}  // namespace vandel
