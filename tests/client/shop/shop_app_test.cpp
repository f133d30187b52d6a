// The merchant shop in the application: its window "NPC Trade" opens with the shop and closes with it, is built
// again only when its key changes, and its messages select, bound the amount, sell everything at once or paced,
// look, trade and explain a refusal in the status line.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "client/app/shop/shop_feature.hpp"
#include "client/support/window_app_fixture.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using Kind = app::shop::ShopMsg::Kind;
using kemu::game::ShopItem;
using app::shop::ShopMode;

class ShopApp : public testing::WindowAppFixture {
protected:
    void SetUp() override {
        WindowAppFixture::SetUp();
        // Small stones stack; vials are fluids.
        auto types = std::make_shared<kemu::dat::Things>();
        auto& items = types->lists[static_cast<std::size_t>(kemu::dat::ThingCategory::Item)];
        items.resize(3000);
        items[2136].flags = std::uint64_t{1} << kemu::dat::flag::stackable;
        items[2874].flags = std::uint64_t{1} << kemu::dat::flag::fluid_container;
        enter_world_with(std::move(types));
    }
    // The shop with these rows and, when given, the goods and the free capacity in ounces; then one frame.
    void shop(std::vector<ShopItem> rows, std::optional<kemu::game::ShopGoods> goods = std::nullopt,
              std::optional<std::uint16_t> capacity = std::nullopt) {
        auto state = std::make_shared<kemu::game::GameState>();
        state->trade.edit().shop.emplace();
        state->trade.edit().shop->items = std::move(rows);
        state->trade.edit().shop_goods = std::move(goods);
        if (capacity) {
            state->stats.emplace();
            state->stats->capacity = *capacity;
        }
        show(std::move(state));
    }
    void msg(Kind kind, std::uint8_t arg = 0, std::uint64_t value = 0, float number = 0) {
        send_window_msg(app::shop::ShopMsg{kind, arg, value, number});
    }
    // The amounts of the sell commands sent since the last look.
    std::vector<int> sells() {
        std::vector<int> out;
        for (const auto& c : fake_net.commands()) {
            if (const auto* sell = std::get_if<net::cmd::SellItem>(&c)) out.push_back(sell->amount);
        }
        return out;
    }

    static inline const std::vector<ShopItem> wares{
        {2900, 0, "short sword", 3500, 30, 10},  {2136, 0, "small stone", 100, 0, 1},
        {2874, 0, "empty vial", 180, 2, 1},      {2874, 7, "vial of mana", 180, 50, 10},
        {2854, 0, "backpack", 1800, 20, 5},
    };
};

TEST_F(ShopApp, TheWindowOpensWithTheShopAndClosesWithIt) {
    shop(wares, kemu::game::ShopGoods{{{2136, 255}, {2874, 2}}, 500}, 470);
    ASSERT_TRUE(tree().is_open("shop"));
    const auto window = tree().logical_rect("shop");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->w, 380);
    EXPECT_EQ(window->h, 438 + kemu::ui::widgets::window::title_growth());
    const auto list = tree().logical_rect("shop/list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->w, 368);
    EXPECT_EQ(list->h, 272);
    EXPECT_TRUE(tree().logical_rect("shop/list/2900-0")) << "the sword's row is listed";
    EXPECT_FALSE(tree().logical_rect("shop/list/2136-0")) << "stones are not for sale";
    EXPECT_EQ(tree().logical_rect("shop/search")->w, 368);
    EXPECT_FALSE(tree().logical_rect("shop/show_all"));

    // Sell mode: the search shrinks for "Show all items"; the owned stones and vials are listed.
    msg(Kind::SelectShopTab, 1);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.mode, ShopMode::Sell);
    EXPECT_EQ(tree().logical_rect("shop/search")->w, 276);
    EXPECT_TRUE(tree().logical_rect("shop/show_all"));
    EXPECT_TRUE(tree().logical_rect("shop/list/2136-0"));
    EXPECT_FALSE(tree().logical_rect("shop/list/2900-0")) << "the sword is not owned";

    // The server closes the shop: the window goes, and with it the shop's keys.
    auto closed = std::make_shared<kemu::game::GameState>();
    app->game = closed;
    app->frame_ui(clock.now());
    EXPECT_FALSE(tree().is_open("shop"));
    EXPECT_FALSE(app->feature<app::shop::ShopFeature>().on_screen());

    // A shop that sells nothing opens on the Sell list.
    shop({{2136, 0, "small stone", 100, 0, 1}});
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.mode, ShopMode::Sell);
    EXPECT_TRUE(tree().is_open("shop"));
}

// The host asks every feature whether a window of it stands over the docked panels at the pointer; the shop's
// answers while a shop is there, so the window's root left standing until the next frame keeps nothing back.
TEST_F(ShopApp, ItsWindowKeepsThePointerFromTheDockedPanelsOnlyWhileTheShopIsThere) {
    shop(wares);
    const auto window = tree().rect("shop");
    ASSERT_TRUE(window);
    const float x = window->x + window->w / 2, y = window->y + window->h / 2;
    EXPECT_TRUE(app->features.covers_docked_panels(x, y));
    EXPECT_FALSE(app->features.covers_docked_panels(window->x + window->w + 1, y));

    app->game = std::make_shared<kemu::game::GameState>();
    ASSERT_TRUE(tree().is_open("shop"));
    EXPECT_FALSE(app->features.covers_docked_panels(x, y));
    app->frame_ui(clock.now());
    EXPECT_FALSE(app->features.covers_docked_panels(x, y));
}

TEST_F(ShopApp, TheWindowIsBuiltAgainOnlyWhenWhatItIsBuiltFromChanges) {
    shop(wares, kemu::game::ShopGoods{{{2136, 255}}, 500}, 470);
    const auto root = [&] { return tree().root("shop")->node; };
    const auto first = root();
    msg(Kind::ScrollShop, 0, 0, -1);
    msg(Kind::SelectShopRow, 0, 2136);
    EXPECT_EQ(root(), first) << "a scroll or a selection rebuilt the window";
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.memo->actionable, false) << "the stones are not for sale";
    msg(Kind::SelectShopRow, 7, 2874);
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.memo->actionable);
    EXPECT_NE(root(), first) << "the action became a button";
    EXPECT_TRUE(tree().logical_rect("shop/action"));

    // In Sell mode the sell-all tooltip follows new goods without building the window again.
    msg(Kind::SelectShopTab, 1);
    const auto sell = root();
    const auto sell_all_tooltip = [&] {
        app->frame_ui(clock.now());
        const auto button = tree().find("shop/sell_all");
        return button ? tree().node(*button).widget->tooltip({}, {}) : std::nullopt;
    };
    EXPECT_EQ(sell_all_tooltip(), "255 small stone (255 gold)\nTotal: 255 gold");
    shop(wares, kemu::game::ShopGoods{{{2136, 100}}, 755}, 470);
    EXPECT_EQ(root(), sell) << "a tooltip built the window again";
    EXPECT_EQ(sell_all_tooltip(), "100 small stone (100 gold)\nTotal: 100 gold");
}

TEST_F(ShopApp, SelectingInSellModeOffersWhatIsOwnedAndTheAmountNeverPassesTheMaximum) {
    const std::vector<ShopItem> rows{{2900, 0, "short sword", 3500, 30, 10}, {2874, 0, "empty vial", 180, 2, 1},
                                     {2874, 7, "vial of mana", 180, 50, 10}};
    shop(rows, kemu::game::ShopGoods{{{2900, 7}, {2874, 4}}, 100});
    msg(Kind::SelectShopTab, 1);
    msg(Kind::SelectShopRow, 0, 2900);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 7) << "an exact count is offered whole";
    msg(Kind::AmountUp);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 7);
    msg(Kind::SelectShopRow, 7, 2874);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 1) << "an upper bound is not offered";
    msg(Kind::AmountMax);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 1) << "Max offers no upper bound";
    msg(Kind::AmountDown);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 1);

    // Buying: money 100 at 30 a sword is 3 at most.
    msg(Kind::SelectShopTab, 0);
    msg(Kind::SelectShopRow, 0, 2900);
    for (int i = 0; i < 5; ++i) msg(Kind::AmountUp);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 3);
    msg(Kind::LookAtShopItem);
    msg(Kind::SendShopTrade);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<net::cmd::InspectShop>(sent[0]).item, 2900);
    const auto& buy = std::get<net::cmd::BuyItem>(sent[1]);
    EXPECT_EQ(buy.amount, 3);
    EXPECT_EQ(buy.flag, 0);
    EXPECT_EQ(buy.in_backpack, 0);
}

TEST_F(ShopApp, SellAllWithDelaySendsAPortionEveryOnePointOneSecondsUntilATradeStopsIt) {
    shop(wares, kemu::game::ShopGoods{{{2136, 255}}, 0});
    msg(Kind::SelectShopTab, 1);
    (void)fake_net.commands();
    msg(Kind::SellAll);
    EXPECT_EQ(sells(), (std::vector<int>{100, 100, 55})) << "at once";

    msg(Kind::SellAllPaced);
    EXPECT_EQ(sells(), std::vector<int>{100}) << "the first leaves with the click";
    clock.advance(1099ms);
    app->frame_ui(clock.now());
    EXPECT_TRUE(sells().empty());
    clock.advance(1ms);
    app->frame_ui(clock.now());
    EXPECT_EQ(sells(), std::vector<int>{100});
    clock.advance(1500ms);
    app->frame_ui(clock.now());
    app->frame_ui(clock.now());
    EXPECT_EQ(sells(), std::vector<int>{55}) << "once, however many frames pass";
    clock.advance(5s);
    app->frame_ui(clock.now());
    EXPECT_TRUE(sells().empty());

    // A trade command cancels what is still queued.
    msg(Kind::SellAllPaced);
    EXPECT_EQ(sells(), std::vector<int>{100});
    msg(Kind::SelectShopRow, 0, 2136);
    msg(Kind::SendShopTrade);
    EXPECT_EQ(sells(), std::vector<int>{100}) << "the trade itself";
    clock.advance(3s);
    app->frame_ui(clock.now());
    EXPECT_TRUE(sells().empty());
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.sell_queue.empty());
}

TEST_F(ShopApp, TheDisabledActionExplainsTheRefusalInTheStatusLine) {
    shop(wares);
    const auto status = [&] {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : std::string();
    };
    msg(Kind::ExplainShopRefusal);
    EXPECT_EQ(status(), "Select an item first.");
    ASSERT_TRUE(app->screen_messages.at(chat_model::ScreenZone::StatusLine));
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->colour, kemu::graphics::Color::from_srgb8(255, 255, 255, 1.0f));

    // Buying without goods received, and a stats record whose capacity holds not one sword.
    shop(wares, std::nullopt, 10);
    msg(Kind::SelectShopRow, 0, 2900);
    EXPECT_FALSE(app->feature<app::shop::ShopFeature>().state.memo->actionable);
    EXPECT_TRUE(tree().logical_rect("shop/action/button")) << "the disabled button inside the catcher";
    msg(Kind::ExplainShopRefusal);
    EXPECT_EQ(status(), "You do not have enough capacity.");
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(ShopApp, BuyingWithBackpackBoundsTheAmountByMoneyAndCapacity) {
    // 20 oz free, money 1000: vials of 1.80 oz in backpacks of 18.00 oz.
    shop(wares, kemu::game::ShopGoods{{}, 1000}, 20);
    msg(Kind::SelectShopRow, 0, 2874);
    msg(Kind::ToggleBuyBackpack);
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.with_backpack);
    for (int i = 0; i < 4; ++i) msg(Kind::AmountUp);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.amount, 1)
        << "a second vial with its backpack weighs 21.60 oz";
    ASSERT_TRUE(app->feature<app::shop::ShopFeature>().state.face.total);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.face.total->gold, 2 + 20);
    msg(Kind::SendShopTrade);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<net::cmd::BuyItem>(sent[0]).in_backpack, 1);
    // Selling has no backpack to toggle.
    msg(Kind::SelectShopTab, 1);
    msg(Kind::ToggleBuyBackpack);
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.with_backpack);
}

TEST_F(ShopApp, AClickOnSellWhoseGoodsChangeBetweenPressAndReleaseStillSells) {
    // Goods that change while the button is held down (a slow frame, a paced sale running) change the sell-all
    // tooltip between the press and its release; the window stays, and the click sells.
    shop(wares, kemu::game::ShopGoods{{{2136, 255}, {2874, 2}}, 500}, 470);
    msg(Kind::SelectShopTab, 1);
    msg(Kind::SelectShopRow, 0, 2136);
    ASSERT_TRUE(app->feature<app::shop::ShopFeature>().state.memo->actionable);
    (void)fake_net.commands();
    const auto sell = tree().rect("shop/action");
    ASSERT_TRUE(sell);
    namespace in = kemu::platform::input;
    const kemu::platform::MouseButton left{kemu::platform::MouseButton::Kind::Left, 0};
    app->input(in::MouseMoved{sell->x + sell->w / 2, sell->y + sell->h / 2});
    app->frame_ui(clock.now());
    app->input(in::MouseButton{left, true, {}});
    const auto before = tree().root("shop")->node;
    shop(wares, kemu::game::ShopGoods{{{2136, 200}, {2874, 2}}, 555}, 470);
    EXPECT_EQ(tree().root("shop")->node, before) << "the new goods built the window again";
    EXPECT_TRUE(fake_net.commands().empty()) << "the press alone sold";
    app->input(in::MouseButton{left, false, {}});
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u) << "the click was lost with the old window";
    const auto* sold = std::get_if<net::cmd::SellItem>(&sent[0]);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->item, 2136);
}

// Unlike the market's, the shop's Buy counts every click: a purchase a click, each of the amount the field asks
// for, however quickly the clicks follow one another (through the input routing, stamped 40 ms apart).
TEST_F(ShopApp, EveryClickOnBuyIsAPurchaseOfTheAmountAsked) {
    shop(wares, kemu::game::ShopGoods{{}, 1000}, 470);
    msg(Kind::SelectShopRow, 0, 2900);
    msg(Kind::AmountUp);
    msg(Kind::AmountUp);
    ASSERT_TRUE(app->feature<app::shop::ShopFeature>().state.memo->actionable);
    const std::uint8_t amount = app->feature<app::shop::ShopFeature>().state.amount;
    ASSERT_GT(amount, 1);
    (void)fake_net.commands();
    const auto buy = tree().rect("shop/action");
    ASSERT_TRUE(buy);
    namespace in = kemu::platform::input;
    const kemu::platform::MouseButton left{kemu::platform::MouseButton::Kind::Left, 0};
    app->input(in::MouseMoved{buy->x + buy->w / 2, buy->y + buy->h / 2});
    for (int click = 0; click < 3; ++click) {
        const auto at = clock.now() + click * 40ms;
        app->input(in::MouseButton{left, true, {}, at});
        app->input(in::MouseButton{left, false, {}, at + 10ms});
    }
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& command : sent) {
        const auto* bought = std::get_if<net::cmd::BuyItem>(&command);
        ASSERT_TRUE(bought);
        EXPECT_EQ(bought->item, 2900);
        EXPECT_EQ(bought->amount, amount);
    }
}

TEST_F(ShopApp, ClosingSendsTheCloseAndForgetsTheShopAtOnce) {
    shop(wares, kemu::game::ShopGoods{{{2136, 255}}, 0});
    msg(Kind::SelectShopTab, 1);
    msg(Kind::SellAllPaced);
    (void)fake_net.commands();
    msg(Kind::CloseShop);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::CloseShop>(sent[0]));
    EXPECT_FALSE(app->game->trade->shop);
    EXPECT_FALSE(app->game->trade->shop_goods);
    EXPECT_FALSE(tree().is_open("shop"));
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.sell_queue.empty());
    // Messages after the close change nothing.
    msg(Kind::SelectShopTab, 1);
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.mode, ShopMode::Buy);
}

TEST_F(ShopApp, OfflineTheShopsActionsChangeNothingAndSayNotConnected) {
    shop(wares, kemu::game::ShopGoods{{{2136, 255}}, 0});
    msg(Kind::SelectShopTab, 1);
    msg(Kind::SellAllPaced);
    msg(Kind::SelectShopRow, 0, 2136);
    ASSERT_EQ(app->feature<app::shop::ShopFeature>().state.sell_queue.size(), 2u);
    (void)fake_net.commands();
    fake_net.close_commands();
    const auto status = [&] {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : std::string();
    };
    namespace in = kemu::platform::input;
    struct Case {
        std::string what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"trade", [&] { msg(Kind::SendShopTrade); }},
        {"sell all", [&] { msg(Kind::SellAll); }},
        {"sell all paced", [&] { msg(Kind::SellAllPaced); }},
        {"look", [&] { msg(Kind::LookAtShopItem); }},
        {"close", [&] { msg(Kind::CloseShop); }},
        {"Escape", [&] { app->input(in::Key{kemu::platform::Key::Escape, {}, true}); }},
    };
    for (const auto& c : cases) {
        app->screen_messages.clear_all();
        c.act();
        app->frame_ui(clock.now());
        EXPECT_EQ(status(), "You are not connected, so nothing was sent.") << c.what;
        EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.sell_queue.size(), 2u)
            << c.what << ": the paced sale was cancelled";
        EXPECT_TRUE(app->game->trade->shop) << c.what << ": the shop was forgotten";
        EXPECT_TRUE(tree().is_open("shop")) << c.what;
        EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.mode, ShopMode::Sell) << c.what;
        EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.selected,
                  (std::pair<std::uint16_t, std::uint8_t>{2136, 0}))
            << c.what;
    }
    // The paced portion whose time came cannot go either: the sale ends, and the player is told once.
    app->screen_messages.clear_all();
    clock.advance(1100ms);
    app->frame_ui(clock.now());
    EXPECT_EQ(status(), "You are not connected, so nothing was sent.");
    EXPECT_TRUE(app->feature<app::shop::ShopFeature>().state.sell_queue.empty());
    EXPECT_FALSE(app->feature<app::shop::ShopFeature>().state.sell_due);
}

TEST_F(ShopApp, AScrollBarsOffsetIsAFiniteNumberHeldWithinTheList) {
    // 20 rows of 34 px in a 272 px view: at most 408.
    std::vector<ShopItem> many;
    for (std::uint16_t i = 0; i < 20; ++i) many.push_back({static_cast<std::uint16_t>(2900 + i), 0, "ware", 100, 5, 1});
    shop(many, kemu::game::ShopGoods{{}, 1000});
    const float most = app::shop::shop_max_scroll(20);
    ASSERT_GT(most, 0.0f);
    struct Case {
        float to, expected;
    };
    const Case cases[] = {
        {50, 50},     {-5, 0},       {most + 1, most}, {1e30f, most},
        {std::numeric_limits<float>::quiet_NaN(), 50}, {std::numeric_limits<float>::infinity(), 50},
        {-std::numeric_limits<float>::infinity(), 50},
    };
    for (const auto& c : cases) {
        app->feature<app::shop::ShopFeature>().state.scroll = 50;
        msg(Kind::SetShopScroll, 0, 0, c.to);
        EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.scroll, c.expected) << c.to;
    }
    // A wheel turn that is no number scrolls nothing.
    msg(Kind::ScrollShop, 0, 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(app->feature<app::shop::ShopFeature>().state.scroll, 50);
}

}  // namespace
}  // namespace vandel
