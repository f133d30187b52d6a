// The merchant shop's keys through ClientApp::input in the game world: the amount typed, stepped and traded,
// Escape closing the shop, and the search field while it has the focus; none of them without the window.

#include <gtest/gtest.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using kemu::platform::Key;
using kemu::platform::Modifiers;
namespace in = kemu::platform::input;

class ShopKeysApp : public testing::AppFixture {
protected:
    app::shop::ShopFeature& shop() const { return app->feature<app::shop::ShopFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        start();
    }
    void start() {
        make_app();
        app->on_entered_world(1, false, false);
        auto state = std::make_shared<kemu::game::GameState>();
        state->trade.edit().shop.emplace();
        state->trade.edit().shop->items = {{2376, 0, "Sword", 3500, 85, 25}, {2384, 0, "Rapier", 1500, 15, 5},
                              {2160, 0, "Crystal Coin", 10, 0, 10000}};
        state->trade.edit().shop_goods = kemu::game::ShopGoods{{{2384, 3}}, 1000};
        app->game = state;
        app->input(in::MouseMoved{1, 1});  // the shop's opening is seen before the keys
        (void)fake_net.commands();
    }
    void press(Key code, Modifiers m = {}) {
        app->input(in::Key{code, m, true});
        app->input(in::Key{code, m, false});
    }
    void type(std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    }
};

TEST_F(ShopKeysApp, DigitsArrowsAndBackspaceSetTheAmountAndCtrlEnterBuysIt) {
    ASSERT_EQ(shop().state.mode, app::shop::ShopMode::Buy);
    shop().state.selected = std::pair{std::uint16_t{2384}, std::uint8_t{0}};  // rapier: 1000 gold buys 66
    type(U"5");
    EXPECT_EQ(shop().state.amount, 15);
    type(U"0");
    EXPECT_EQ(shop().state.amount, 66) << "150 is bounded by the money";
    press(Key::Backspace);
    EXPECT_EQ(shop().state.amount, 6);
    press(Key::Backspace);
    EXPECT_EQ(shop().state.amount, 1);
    press(Key::Down);
    EXPECT_EQ(shop().state.amount, 1);
    press(Key::Up);
    press(Key::Up);
    EXPECT_EQ(shop().state.amount, 3);
    type(U"x");  // not a digit: goes on, the amount stays
    EXPECT_EQ(shop().state.amount, 3);
    EXPECT_TRUE(fake_net.commands().empty()) << "a key reached the world under the shop";

    press(Key::Enter, Modifiers{.ctrl = true});
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto* buy = std::get_if<net::cmd::BuyItem>(&sent[0]);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->item, 2384);
    EXPECT_EQ(buy->amount, 3);
    EXPECT_EQ(buy->flag, 0);
    EXPECT_EQ(buy->in_backpack, 0);

    // In Sell mode the amount is bounded by the three owned; the trade sells them.
    shop().state.mode = app::shop::ShopMode::Sell;
    type(U"9");
    EXPECT_EQ(shop().state.amount, 3);
    press(Key::Enter, Modifiers{.ctrl = true});
    const auto sold = fake_net.commands();
    ASSERT_EQ(sold.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<net::cmd::SellItem>(sold[0]));
    EXPECT_EQ(std::get<net::cmd::SellItem>(sold[0]).amount, 3);
    EXPECT_EQ(std::get<net::cmd::SellItem>(sold[0]).flag, 1);
}

// Ctrl+A selects the amount as it selects the text of any field, the field shows it selected, and the digit typed
// next replaces it; a step of the amount lets go of the selection. Under a window whose keys come after the
// shop's (the move dialog) the amount's keys act the same.
TEST_F(ShopKeysApp, CtrlASelectsTheAmountAndTheNextDigitReplacesIt) {
    shop().state.selected = std::pair{std::uint16_t{2384}, std::uint8_t{0}};  // rapier: 1000 gold buys 66
    const Modifiers ctrl{.ctrl = true};
    type(U"2");
    ASSERT_EQ(shop().state.amount, 12);
    press(Key::A, ctrl);
    EXPECT_EQ(shop().state.face.amount_selection, (kemu::ui::widgets::field::Selection{0, 2}));
    type(U"5");
    EXPECT_EQ(shop().state.amount, 5);
    app->input(in::MouseMoved{2, 2});  // the window follows before the next event meets it
    EXPECT_FALSE(shop().state.face.amount_selection);
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open) << "Ctrl+A opened the chat line";

    press(Key::A, ctrl);
    press(Key::Up);
    type(U"1");
    EXPECT_EQ(shop().state.amount, 61) << "the stepped amount kept its selection";

    // The Move Items dialog over the shop takes the digit typed; the shop's amount under it stays.
    auto& move = app->feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog;
    move.request.count = 10;
    move.phase = app::dialogs::move_dialog::MoveDialogState::Phase::Shown;
    press(Key::A, ctrl);
    type(U"4");
    EXPECT_EQ(move.amount, 4);
    EXPECT_EQ(shop().state.amount, 61) << "the digit reached the shop under the dialog";
    EXPECT_TRUE(fake_net.commands().empty()) << "a key reached the world under the shop";
}

TEST_F(ShopKeysApp, EscapeClosesTheShopAndEnterWithoutCtrlGoesOnToTheChatLine) {
    press(Key::Enter);
    EXPECT_TRUE(app->feature<app::chat::ChatFeature>().state.input.open) << "plain Enter stayed with the shop";
    type(U"7");
    EXPECT_EQ(shop().state.amount, 1) << "a digit for the chat line changed the amount";
    press(Key::Escape);  // closes the chat line first
    ASSERT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    press(Key::Escape);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::CloseShop>(sent[0]));
    EXPECT_FALSE(app->game->trade->shop);
    EXPECT_FALSE(app->game->trade->shop_goods);
    EXPECT_FALSE(shop().present());
}

TEST_F(ShopKeysApp, TheFocusedSearchTakesTypingDropsAHiddenSelectionAndLetsGoOnEnter) {
    shop().state.selected = std::pair{std::uint16_t{2376}, std::uint8_t{0}};
    shop().state.amount = 4;
    shop().state.search_focused = true;
    type(U"rap");
    EXPECT_EQ(shop().state.search, "rap");
    EXPECT_FALSE(shop().state.selected) << "the sword is no longer listed";
    EXPECT_EQ(shop().state.amount, 1);
    press(Key::Backspace);
    EXPECT_EQ(shop().state.search, "ra");
    press(Key::Escape);
    EXPECT_FALSE(shop().state.search_focused);
    EXPECT_TRUE(shop().present()) << "Escape in the search closed the shop";
    EXPECT_TRUE(fake_net.commands().empty());
    // The search keeps at most 32 characters.
    shop().state.search_focused = true;
    type(std::u32string(40, U'a'));
    EXPECT_EQ(shop().state.search.size(), 32u);
}

TEST_F(ShopKeysApp, AShopThatSellsNothingOpensOnTheSellListWithTheAmountReset) {
    shop().state.amount = 9;
    shop().state.search = "old";
    auto state = std::make_shared<kemu::game::GameState>();
    app->game = state;
    app->input(in::MouseMoved{2, 2});  // the shop is gone
    state = std::make_shared<kemu::game::GameState>();
    state->trade.edit().shop.emplace();
    state->trade.edit().shop->items = {{2160, 0, "Crystal Coin", 10, 0, 10000}};
    app->game = state;
    app->input(in::MouseMoved{3, 3});
    EXPECT_EQ(shop().state.mode, app::shop::ShopMode::Sell);
    EXPECT_EQ(shop().state.amount, 1);
    EXPECT_TRUE(shop().state.search.empty());
}

// Without fonts the interface cannot be made: the shop's window never shows, and its keys stay with the world.
class ShopKeysWithoutUi : public ShopKeysApp {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
    }
};

TEST_F(ShopKeysWithoutUi, NoKeyIsTakenWhileNoShopWindowIsDrawn) {
    ASSERT_TRUE(shop().present());
    EXPECT_FALSE(shop().on_screen());
    shop().state.selected = std::pair{std::uint16_t{2384}, std::uint8_t{0}};
    type(U"7");
    EXPECT_EQ(shop().state.amount, 1);
    press(Key::Escape);
    EXPECT_TRUE(shop().present()) << "Escape closed a shop nobody sees";
    for (const auto& c : fake_net.commands()) EXPECT_FALSE(std::holds_alternative<net::cmd::CloseShop>(c));
}

}  // namespace
}  // namespace vandel
