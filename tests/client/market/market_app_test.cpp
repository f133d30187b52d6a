// The market in the application: the window opens with the market the server opens and closes with it, each
// market starts from the defaults, the window is rebuilt only when its key changes, its pages, books and
// tables are laid out where the player looks for them, and the market's messages and keys act through the
// application's real entries (the dispatcher, the input routing, the top menu and the modal band).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/market/market_commands.hpp"
#include "client/support/app_fixture.hpp"
#include "game/catalog.hpp"
#include "game/game_state.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/label.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
using Kind = app::market::MarketMsg::Kind;
using kemu::game::MarketOffer;
using kemu::platform::Key;

MarketOffer offer(std::uint32_t time, std::uint16_t counter, std::string player, std::uint16_t amount,
                  std::uint64_t price, std::uint16_t item = 2150) {
    MarketOffer o;
    o.time = time;
    o.counter = counter;
    o.player = std::move(player);
    o.amount = amount;
    o.price = price;
    o.item_id = item;
    return o;
}

class MarketApp : public testing::AppFixture {
protected:
    app::market::MarketFeature& market() const { return app->feature<app::market::MarketFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->on_entered_world(1, false, false);
        app->set_screen(Screen::InGame);
        (void)fake_net.commands();
        set_game([](kemu::game::GameState&) {});
    }
    // Replaces the copy of the game state, as a world update from the server does.
    void set_game(const std::function<void(kemu::game::GameState&)>& change) {
        auto state = app->game ? std::make_shared<kemu::game::GameState>(*app->game)
                               : std::make_shared<kemu::game::GameState>();
        change(*state);
        app->game = state;
    }
    kemu::game::MarketState& open_market(kemu::game::GameState& s) {
        auto& m = s.trade.edit().market.emplace();
        m.balance = 1234567;
        m.active_offers = 2;
        return m;
    }
    void with_book() {
        set_game([&](kemu::game::GameState& s) {
            auto& m = open_market(s);
            m.browsed_item = 2150;
            m.sell_offers = {offer(now + 3'700, 1, "Brisa", 25, 3), offer(now + 90'000, 2, "", 10, 2)};
            m.buy_offers = {offer(now + 60, 3, "Hollis", 4, 1)};
            m.own_sell_offers = {offer(now + 500, 4, "", 6, 5)};
        });
    }
    // One frame of the parts that keep the market: the HUD roots and the modal band.
    void frame() {
        app->sync_hud_roots();
        app->render_modal_band(clock.now());
    }
    void msg(app::market::MarketMsg m) { app->apply_ui_message(ui_bridge::UiMsg{m}); }
    void msg(Kind kind) { msg(app::market::MarketMsg::of(kind)); }
    kemu::ui::tree::Ui& tree() { return *app->ui.tree; }
    std::optional<kemu::ui::tree::NodeId> root() { return tree().find("market"); }
    kemu::ui::tree::WidgetState state_of(std::string_view part) {
        const auto id = tree().find("market/" + std::string(part));
        EXPECT_TRUE(id) << part;
        return id ? tree().node(*id).widget->state() : kemu::ui::tree::WidgetState{};
    }
    std::string label(std::string_view part) { return state_of(part).text.value_or("<none>"); }
    // A part's place inside the window's body (the body starts 6 px in and 22 px down).
    std::pair<float, float> at(std::string_view part) {
        const auto window = tree().logical_rect("market");
        const auto r = tree().logical_rect("market/" + std::string(part));
        EXPECT_TRUE(window && r) << part;
        if (!window || !r) return {-1, -1};
        return {r->x - window->x - 6, r->y - window->y - 22};
    }
    kemu::ui::input::WidgetEvent left_click() {
        return {kemu::ui::input::WidgetEvent::Click{{kemu::platform::MouseButton::Kind::Left, 0}}};
    }
    // A left click in the middle of a part of the window, through the application's input routing.
    void click(std::string_view part) {
        const auto r = tree().rect("market/" + std::string(part));
        ASSERT_TRUE(r) << part;
        const float x = r->x + r->w / 2, y = r->y + r->h / 2;
        app->input(in::MouseMoved{x, y});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
    }
    // The tooltip a part shows, or "<none>".
    std::string hint(std::string_view part) {
        const auto id = tree().find("market/" + std::string(part));
        if (!id) return "<no part>";
        const auto& n = tree().node(*id);
        return n.widget->tooltip(n.rect, {&tree().metrics, &tree().theme}).value_or("<none>");
    }
    std::string status_line() {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : "<none>";
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& c : fake_net.commands()) out.push_back(testing::market_command_text(c));
        return out;
    }

    std::uint32_t now = app::market::unix_now(clock.wall_now());
};

TEST_F(MarketApp, TheWindowFollowsTheMarketAndEachMarketStartsFromTheDefaults) {
    frame();
    EXPECT_FALSE(app->ui.state == ui_bridge::UiSlot::State::Ready && tree().is_open("market"));

    // Left over from an earlier visit.
    market().state.ui.view = 2;
    market().state.ui.amount_text = "40";
    market().state.ui.sell_sort = {0, true};
    set_game([&](auto& s) { open_market(s); });
    frame();
    ASSERT_TRUE(tree().is_open("market"));
    app::market::MarketUi defaults;
    defaults.browse_items = market().state.ui.browse_items;  // the browser lists the catalogue
    EXPECT_FALSE(defaults.browse_items.empty());
    EXPECT_EQ(market().state.ui, defaults) << "a new market starts from the defaults";
    EXPECT_TRUE(tree().root("market")->host_painted) << "the modal band paints it";
    const auto window = tree().logical_rect("market");
    EXPECT_EQ(window->w, 700);
    EXPECT_EQ(window->h, 530);
    EXPECT_EQ(label("balance/value"), "1,234,567 gold");
    EXPECT_EQ(label("name"), "Select an item to browse");
    EXPECT_EQ(label("sell_offers/header/piece/label"), "Piece Price (gold) \u25b2");
    EXPECT_EQ(label("buy_offers/header/piece/label"), "Piece Price (gold) \u25bc");
    EXPECT_EQ(label("fee/value"), "20 gold");

    // What the player sets stays while the market is open.
    msg(app::market::MarketMsg::page(Kind::Category, 16));
    frame();
    EXPECT_EQ(market().state.ui.category, 16u);
    EXPECT_TRUE(state_of("slot").disabled) << "Ammunition has no hands";
    msg(app::market::MarketMsg::page(Kind::Category, 17));
    frame();
    EXPECT_FALSE(state_of("slot").disabled) << "Axes have";

    // The server closes the market: the window and its menus go; the next market starts afresh.
    set_game([](auto& s) { s.trade.edit().market.reset(); });
    frame();
    EXPECT_FALSE(tree().is_open("market"));
    EXPECT_FALSE(market().state.window_key);
    set_game([&](auto& s) { open_market(s); });
    frame();
    EXPECT_EQ(market().state.ui.category, 0u);

    // Closed by other means while the market is open, it comes back with the next frame.
    tree().close("market");
    frame();
    EXPECT_TRUE(tree().is_open("market"));

    // While a reconnect runs no world is drawn, and no market window stays to take the keys.
    app->on_reconnecting(1);
    frame();
    EXPECT_FALSE(tree().is_open("market"));
    EXPECT_EQ(app->market_keys(in::Key{Key::Left, {}, true}), input_model::TakerResult::NotTaken);
}

TEST_F(MarketApp, TheWindowIsRebuiltOnlyWhenItsKeyChanges) {
    with_book();
    frame();
    const auto built = root();
    ASSERT_TRUE(built);
    EXPECT_EQ(label("name"), "apple");

    // Typing into the piece price changes the bound texts only.
    msg(app::market::MarketMsg{Kind::Focus, 1});
    for (const char32_t c : U"250") {
        if (c) app->input(in::Text{c});
    }
    frame();
    EXPECT_EQ(market().state.ui.price_text, "250");
    EXPECT_EQ(root(), built);
    EXPECT_EQ(state_of("piece").text, "250");
    EXPECT_EQ(label("total"), "250 gold");

    // Both trade buttons wait for a book offer; a sell offer enables Buy Now (and rebuilds), a buy offer Sell Now.
    EXPECT_TRUE(state_of("buy_now").disabled);
    EXPECT_TRUE(state_of("sell_now").disabled);
    msg(app::market::MarketMsg{Kind::Select, 0, 1, now + 3'700});
    frame();
    EXPECT_NE(root(), built);
    EXPECT_FALSE(state_of("buy_now").disabled);
    EXPECT_TRUE(state_of("sell_now").disabled);
    msg(app::market::MarketMsg{Kind::Select, 0, 3, now + 60});
    frame();
    EXPECT_TRUE(state_of("buy_now").disabled);
    EXPECT_FALSE(state_of("sell_now").disabled);

    // The book: cheapest first, the anonymous offer shown as such, each row with its time left.
    EXPECT_EQ(label("sell_offers/rows/" + std::to_string(now + 90'000) + "-2/player"), "Anonymous");
    EXPECT_EQ(label("sell_offers/rows/" + std::to_string(now + 90'000) + "-2/end"), "1d 1h");
    EXPECT_EQ(label("sell_offers/rows/" + std::to_string(now + 3'700) + "-1/end"), "1h 1m");
    const auto first = tree().logical_rect("market/sell_offers/rows/" + std::to_string(now + 90'000) + "-2");
    const auto second = tree().logical_rect("market/sell_offers/rows/" + std::to_string(now + 3'700) + "-1");
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->y, second->y);

    // A minute later the time left changes, and the window with it.
    const auto before_minute = root();
    clock.advance(std::chrono::seconds(60));
    frame();
    EXPECT_NE(root(), before_minute);
    EXPECT_EQ(label("sell_offers/rows/" + std::to_string(now + 3'700) + "-1/end"), "1h 0m");

    // A header cell sorts its book; the Auction End heading is no button.
    const auto cell = tree().find("market/sell_offers/header/player");
    ASSERT_TRUE(cell);
    const auto sorted = tree().node_mut(*cell).widget->event(left_click());
    ASSERT_TRUE(sorted);
    app->apply_ui_message(std::any_cast<ui_bridge::UiMsg>(*sorted));
    EXPECT_EQ(market().state.ui.sell_sort, (app::market::SortOrder{0, false}));
    const auto end = tree().find("market/sell_offers/header/end");
    ASSERT_TRUE(end);
    EXPECT_FALSE(tree().node_mut(*end).widget->event(left_click()));
}

TEST_F(MarketApp, NoHeadingIsCutAtTheUsualTextSizes) {
    with_book();
    const float zoom_before = kemu::ui::scale::text_zoom();
    for (const float zoom : {1.0f, 1.25f}) {
        kemu::ui::scale::set_text_zoom(zoom);
        for (const std::size_t view : {0u, 2u}) {
            msg(app::market::MarketMsg::page(Kind::View, view));
            frame();
            const std::vector<std::string> headings =
                view == 0 ? std::vector<std::string>{"sell_offers/header/player/label", "sell_offers/header/amount/label",
                                                     "sell_offers/header/total/label", "sell_offers/header/piece/label",
                                                     "sell_offers/header/end", "buy_offers/header/piece/label"}
                          : std::vector<std::string>{"history/header/amount", "history/header/piece", "history/header/total"};
            for (const auto& part : headings) {
                const auto r = tree().logical_rect("market/" + part);
                ASSERT_TRUE(r) << part;
                EXPECT_LE(tree().metrics.measure(label(part), kemu::ui::scale::TextSize{10}.px()), r->w)
                    << part << " at text zoom " << zoom;
            }
        }
    }
    kemu::ui::scale::set_text_zoom(zoom_before);
}

TEST_F(MarketApp, DetailsMyOffersAndHistoryTakeTheirPlaces) {
    with_book();
    set_game([](auto& s) {
        auto& m = *s.trade.edit().market;
        m.detail = kemu::game::MarketDetail{2150, {{1, "Weight 1.50 oz"}}, {}, {}};
    });
    frame();
    msg(app::market::MarketMsg::page(Kind::DetailTab, 1));
    frame();
    EXPECT_EQ(label("detail/text"), "Weight 1.50 oz");
    EXPECT_FALSE(tree().find("market/sell_offers")) << "the details stand in place of the books";
    EXPECT_FALSE(tree().find("market/buy_now"));
    EXPECT_TRUE(tree().find("market/create")) << "the form stays";

    // My Offers with none: each table one row high.
    set_game([](auto& s) { s.trade.edit().market->own_sell_offers.clear(); });
    msg(app::market::MarketMsg::page(Kind::View, 1));
    frame();
    EXPECT_EQ(sent(), std::vector<std::string>{"browse 65534"});
    EXPECT_FALSE(tree().find("market/list")) << "no browser";
    EXPECT_FALSE(tree().find("market/create"));
    EXPECT_TRUE(market().state.window_key->sell_rows.empty());
    EXPECT_EQ(at("sell_caption"), (std::pair{0.0f, 106.0f}));
    EXPECT_EQ(at("own_sell"), (std::pair{0.0f, 122.0f}));
    EXPECT_EQ(at("cancel"), (std::pair{604.0f, 180.0f}));

    // 3 bought and 20 sold: 3 and 7 rows; a selected own offer enables Cancel Offer, a book offer does not.
    set_game([&](auto& s) {
        auto& m = *s.trade.edit().market;
        for (std::uint16_t i = 0; i < 3; ++i) m.own_buy_offers.push_back(offer(now + i, i, "", 1, 1));
        for (std::uint16_t i = 0; i < 20; ++i) m.own_sell_offers.push_back(offer(now + 100 + i, i, "", 1, 1));
    });
    frame();
    EXPECT_EQ(tree().logical_rect("market/own_buy/rows")->h, 3 * 34);
    EXPECT_EQ(tree().logical_rect("market/own_sell/rows")->h, 7 * 34);
    EXPECT_EQ(at("sell_caption"), (std::pair{0.0f, 34 * 3 + 72.0f}));
    EXPECT_TRUE(state_of("cancel").disabled);
    msg(app::market::MarketMsg{Kind::Select, 0, 5, now + 105});
    frame();
    EXPECT_FALSE(state_of("cancel").disabled);
    msg(Kind::CancelSelected);
    EXPECT_EQ(sent(), std::vector<std::string>{"cancel " + std::to_string(now + 105) + "-5"});
    EXPECT_FALSE(market().state.ui.selected);
    msg(app::market::MarketMsg{Kind::Select, 0, 1, now + 3'700});
    frame();
    EXPECT_TRUE(state_of("cancel").disabled);

    // History: empty, then with states.
    msg(app::market::MarketMsg::page(Kind::View, 2));
    frame();
    EXPECT_EQ(at("empty"), (std::pair{6.0f, 73.0f}));
    EXPECT_EQ(label("empty"), "No completed offers.");
    set_game([&](auto& s) {
        auto& m = *s.trade.edit().market;
        auto done = offer(now, 1, "", 2, 9, 512);
        done.state = 3;
        m.history_sell = {done};
        m.history_buy = {offer(now, 1, "", 2, 9)};
    });
    frame();
    EXPECT_FALSE(tree().find("market/empty"));
    EXPECT_EQ(label("history/rows/0/type"), "Buy");
    EXPECT_EQ(label("history/rows/0/state/value"), "Active");
    EXPECT_EQ(label("history/rows/1/item"), "#512");
    EXPECT_EQ(label("history/rows/1/type"), "Sell");
    EXPECT_EQ(label("history/rows/1/state/value"), "Accepted");
}

TEST_F(MarketApp, ARefusedOfferIsRedOnTheStatusLineAndNothingIsSent) {
    with_book();
    frame();
    market().state.ui.amount_text = "70000";
    market().state.ui.price_text = "5";
    msg(Kind::Create);
    const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "Enter an amount.");
    EXPECT_EQ(line->colour, kemu::graphics::Color::from_srgb8(255, 96, 96, 1.0f));
    EXPECT_EQ(line->duration_ms, 3000u);
    EXPECT_TRUE(sent().empty());

    market().state.ui.amount_text = "12";
    msg(Kind::Create);
    EXPECT_EQ(sent(), std::vector<std::string>{"create kind=0 item=2150 amount=12 price=5 anonymous=0"});

    // Without the network nothing goes out and the player is told (once the offer sent has timed out).
    clock.advance(app::market::answer_timeout);
    app->net.reset();
    msg(Kind::Create);
    EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->text, "You are not connected, so nothing was sent.");
}

TEST_F(MarketApp, AnAcceptAmountThatCannotBeTakenIsRefusedInRedAndNeverSent) {
    with_book();
    frame();
    // The first sell offer holds 25 pieces; the buy offer 4.
    struct Case {
        Kind kind;
        std::pair<std::uint32_t, std::uint16_t> offer;
        std::string amount;
        std::string refusal;  // empty: sent
    };
    const Case cases[] = {
        {Kind::BuySelected, {now + 3'700, 1}, "", "Enter an amount."},
        {Kind::BuySelected, {now + 3'700, 1}, "0", "Enter an amount."},
        {Kind::BuySelected, {now + 3'700, 1}, "26", "Amount may not exceed 25."},
        {Kind::BuySelected, {now + 3'700, 1}, "70000", "Enter an amount."},
        {Kind::SellSelected, {now + 60, 3}, "5", "Amount may not exceed 4."},
        {Kind::BuySelected, {now + 3'700, 1}, "25", ""},
        {Kind::SellSelected, {now + 60, 3}, "4", ""},
    };
    for (const auto& c : cases) {
        app->screen_messages.clear_all();
        market().state.ui.selected = c.offer;
        market().state.ui.amount_text = c.amount;
        msg(c.kind);
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        if (c.refusal.empty()) {
            EXPECT_FALSE(line) << c.amount;
            EXPECT_EQ(sent(), std::vector<std::string>{fmt::format("accept {}-{} x{}", c.offer.first, c.offer.second, c.amount)});
            continue;
        }
        ASSERT_TRUE(line) << c.amount;
        EXPECT_EQ(line->text, c.refusal);
        EXPECT_EQ(line->colour, kemu::graphics::Color::from_srgb8(255, 96, 96, 1.0f));
        EXPECT_TRUE(sent().empty()) << c.amount;
    }
}

// Buy Now sends once: until the market answered, the button shows it is busy and a click on it says so; once the
// answer came, a click within the double-click time of the one that sent is swallowed without a word, and the next
// one buys again. An answer that never comes lets it go after 5 s, and the status line says so. Clicked through the
// input routing, as the player clicks.
TEST_F(MarketApp, BuyNowWaitsForTheMarketsAnswerAndSaysSo) {
    using namespace std::chrono_literals;
    with_book();
    frame();  // the market's first frame starts it from the defaults
    market().state.ui.selected = std::pair{now + 3'700, std::uint16_t{1}};
    frame();
    const std::string accept = fmt::format("accept {}-1 x1", now + 3'700);
    click("buy_now");
    EXPECT_EQ(sent(), std::vector<std::string>{accept});
    frame();
    EXPECT_TRUE(state_of("buy_now").disabled);
    EXPECT_EQ(label("buy_now"), "Buy Now\u2026");
    EXPECT_EQ(hint("buy_now"), "Wait for the market to answer.");

    // A second click 150 ms later, before the answer: nothing goes out, and the status line tells why.
    clock.advance(150ms);
    click("buy_now");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(status_line(), "Wait for the market to answer.");

    // The market's answer comes in a world update: the button no longer waits. The third click of a triple click,
    // within the double-click time of the first, is swallowed: it is told nothing, least of all to wait.
    auto update = std::make_unique<kemu::game::GameState>(*app->game);
    update->market_answers = 1;
    fake_net.push(net::ev::World{std::move(update)});
    app->woken();
    frame();
    EXPECT_FALSE(state_of("buy_now").disabled);
    EXPECT_EQ(label("buy_now"), "Buy Now");
    EXPECT_EQ(hint("buy_now"), "<none>");
    app->screen_messages.clear_all();
    clock.advance(149ms);
    click("buy_now");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(status_line(), "<none>");
    // Past the double-click time since the click that sent, a click buys again.
    clock.advance(101ms);
    frame();
    click("buy_now");
    EXPECT_EQ(sent(), std::vector<std::string>{accept});

    // No answer: 5 s later the button takes clicks again, and the player learns that none came.
    app->screen_messages.clear_all();
    clock.advance(4999ms);
    frame();
    EXPECT_TRUE(state_of("buy_now").disabled);
    clock.advance(1ms);
    frame();
    EXPECT_FALSE(state_of("buy_now").disabled);
    EXPECT_EQ(status_line(), "The market has not answered.");
}

// A button that cannot act says why: on a click, in red on the status line, and in its tooltip. Create Offer with
// no item browsed (it looks disabled) and with a price no offer may have; Buy Now with no sell offer selected.
TEST_F(MarketApp, AButtonThatCannotActSaysWhyWhenClicked) {
    set_game([&](kemu::game::GameState& s) { open_market(s); });
    market().state.ui.price_text = "5";
    frame();
    EXPECT_TRUE(state_of("create").disabled) << "no item to offer";
    struct Case {
        const char* what;
        std::function<void()> set;
        std::string_view part;
        std::string why;
    };
    const Case cases[] = {
        {"create, no item browsed", [] {}, "create", "Select an item first."},
        {"create, an impossible price", [&] { with_book(), market().state.ui.price_text = "1000000000"; }, "create",
         "Piece price may not exceed 999,999,999."},
        {"create, an impossible amount", [&] { market().state.ui.amount_text = "64001"; }, "create",
         "Amount may not exceed 64,000."},
        {"buy now, nothing selected", [] {}, "buy_now", "Select a sell offer first."},
        {"sell now, a sell offer selected", [&] { market().state.ui.selected = std::pair{now + 3'700, std::uint16_t{1}}; },
         "sell_now", "Select a buy offer first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        frame();
        app->screen_messages.clear_all();
        EXPECT_TRUE(state_of(c.part).disabled);
        EXPECT_EQ(hint(c.part), c.why);
        click(c.part);
        EXPECT_EQ(status_line(), c.why);
        EXPECT_EQ(app->screen_messages.at(chat_model::ScreenZone::StatusLine)->colour,
                  kemu::graphics::Color::from_srgb8(255, 96, 96, 1.0f));
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(MarketApp, CreateLooksDisabledWhileThePriceOrAmountCannotBeOffered) {
    with_book();
    struct Case {
        std::string price, amount;
        bool disabled;
    };
    // Apples (2150) stack: up to 64,000 pieces; any item up to 999,999,999 gold a piece. An empty field is not
    // impossible: Create then says what is missing.
    const Case cases[] = {
        {"999999999", "64000", false}, {"1000000000", "1", true}, {"5", "64001", true},
        {"", "", false},               {"999999999999", "", true},
    };
    for (const auto& c : cases) {
        market().state.ui.price_text = c.price;
        market().state.ui.amount_text = c.amount;
        frame();
        EXPECT_EQ(state_of("create").disabled, c.disabled) << c.price << " x " << c.amount;
    }
}

TEST_F(MarketApp, EscapeTheCloseButtonAndTheTopMenuLeaveTheMarket) {
    const auto left_by = [&](const std::function<void()>& leave) {
        with_book();
        frame();
        market().state.ui.focus = 1;
        leave();
        EXPECT_EQ(sent(), std::vector<std::string>{"leave"});
        EXPECT_FALSE(app->game->trade->market) << "dropped at once";
        EXPECT_FALSE(market().state.seen);
        frame();
        EXPECT_FALSE(tree().is_open("market"));
    };
    left_by([&] { app->input(in::Key{Key::Escape, {}, true}); });
    left_by([&] { msg(Kind::Leave); });
    left_by([&] { app->apply_topmenu_toggle(app::ToggleId::Market); });
}

TEST_F(MarketApp, WhileItsWindowIsUpTheMarketKeepsKeysFromTheWorld) {
    with_book();
    frame();
    // A digit with no field focused, an arrow and the wheel: nothing walks, the chat line stays shut.
    app->input(in::Text{U'5'});
    app->input(in::Key{Key::Left, {}, true});
    app->input(in::Key{Key::Left, {}, false});
    app->input(in::MouseWheel{0, 1, {}});
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    EXPECT_TRUE(app->modal_open_except(std::nullopt)) << "clicks on the map wait too";

    // Typing goes to the focused field first; Backspace there does not reach anything else.
    msg(app::market::MarketMsg{Kind::Focus, 3});
    for (const char32_t c : U"Axe") {
        if (c) app->input(in::Text{c});
    }
    app->input(in::Key{Key::Backspace, {}, true});
    EXPECT_EQ(market().state.ui.search_text, "Ax");
    frame();
    EXPECT_FALSE(market().state.ui.browse_items.empty());
    for (const auto& [id, count] : market().state.ui.browse_items) {
        EXPECT_NE(std::string(*kemu::game::catalog::name(id)).find("ax"), std::string::npos) << id;
    }
}

// The offer form's fields and the search edit as any field does: Ctrl+A selects what the field holds and the
// next digit replaces it, the arrows move the caret and the field shows it where it stands, Ctrl+C copies what is
// selected; none of these keys reaches the chat line.
TEST_F(MarketApp, TheFocusedFieldEditsAsAnyFieldDoes) {
    with_book();
    frame();
    const kemu::platform::Modifiers ctrl{.ctrl = true};
    const auto key = [&](Key k, kemu::platform::Modifiers m = {}) {
        app->input(in::Key{k, m, true});
        app->input(in::Key{k, m, false});
    };
    const auto type = [&](std::u32string_view text) {
        for (const char32_t c : text) app->input(in::Text{c});
    };
    const auto shown_caret = [&](std::string_view part) {
        frame();
        const auto id = tree().find("market/" + std::string(part));
        const auto* field = id ? dynamic_cast<const kemu::ui::widgets::field::FieldWidget*>(tree().node(*id).widget.get())
                               : nullptr;
        EXPECT_TRUE(field && field->app_edit) << part;
        return field && field->app_edit ? field->app_edit->caret.get() : std::nullopt;
    };
    const auto& ui = market().state.ui;

    msg(app::market::MarketMsg{Kind::Focus, 2});
    ASSERT_EQ(ui.amount_text, "1");
    type(U"2");
    EXPECT_EQ(ui.amount_text, "12");
    key(Key::A, ctrl);
    EXPECT_EQ(shown_caret("amount"), (kemu::ui::widgets::field::Selection{0, 2}));
    type(U"5");
    EXPECT_EQ(ui.amount_text, "5");
    type(U"67");
    key(Key::Left);
    type(U"0");
    EXPECT_EQ(ui.amount_text, "5607");
    EXPECT_EQ(shown_caret("amount"), (kemu::ui::widgets::field::Selection{3, 3}));
    key(Key::A, ctrl);
    key(Key::C, ctrl);
    EXPECT_EQ(clipboard, "5607");

    // Another field takes the keyboard: its caret starts at its end.
    msg(app::market::MarketMsg{Kind::Focus, 3});
    type(U"Axe");
    key(Key::A, ctrl);
    type(U"s");
    EXPECT_EQ(ui.search_text, "s");
    EXPECT_EQ(ui.amount_text, "5607");
    EXPECT_FALSE(app->feature<app::chat::ChatFeature>().state.input.open);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MarketApp, WithoutItsWindowTheMarketTakesNothing) {
    // No fonts, no interface: a market the server opens has no window, so it keeps no key and blocks nothing.
    std::filesystem::remove_all(assets() / "fonts");
    app.reset();
    make_app();
    app->on_entered_world(1, false, false);
    app->set_screen(Screen::InGame);
    (void)fake_net.commands();
    set_game([&](auto& s) { open_market(s); });
    frame();
    EXPECT_FALSE(market().state.window_key);
    EXPECT_EQ(app->market_keys(in::Key{Key::Left, {}, true}), input_model::TakerResult::NotTaken);
    EXPECT_EQ(app->market_keys(in::MouseWheel{0, 1, {}}), input_model::TakerResult::NotTaken);
    EXPECT_FALSE(app->modal_open_except(std::nullopt));
    app->input(in::Key{Key::Escape, {}, true});
    EXPECT_TRUE(app->game->trade->market) << "Escape did not leave a market it could not show";
}

}  // namespace
}  // namespace vandel
