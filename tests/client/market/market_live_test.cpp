// The market in the real client against the small world, as a player uses it: "market" said near Marla opens
// it; a search finds the apples and a click on them asks for their book; a sell offer is created from the
// form, found among the player's own offers and cancelled there; back in the book an anonymous offer is bought
// with Buy Now; more than an offer holds is refused in red over the window and an impossible price leaves Create
// Offer disabled; the history lists what happened; Escape leaves. Screens: market_book.png, market_my_offers.png,
// market_accepted.png, market_refused.png, market_create_disabled.png, market_history.png, market_left.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "client/app/market/market_model.hpp"
#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "support/outfit_driving.hpp"
#include "testserver/market.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallMarket;

class MarketLive : public LiveClient {
protected:
    // The window as the client last built it, and a point of its body in screen pixels (at the usual text size,
    // where the test plays; the window may stand wider than its 700 px where its books' headings need room).
    struct Market {
        ShownWindow window;
        std::pair<int, int> at(float x, float y) const {
            return {static_cast<int>(window.x + 6 + x), static_cast<int>(window.y + 22 + y)};
        }
        // A point of what stands at the books' right end (Buy Now, Sell Now), given as in a 700 px window: it
        // moves with the window's right edge.
        std::pair<int, int> at_books_end(float x, float y) const {
            return {static_cast<int>(window.x + window.w - 700 + 6 + x), static_cast<int>(window.y + 22 + y)};
        }
    };
    std::optional<Market> market() {
        const auto shown = shown_windows(client_log(), "market");
        if (shown.empty()) return std::nullopt;
        return Market{shown.back()};
    }
    // How many times the window was built with `what` in its log line.
    std::size_t builds(std::string_view what) {
        const auto log = client_log();
        std::size_t n = 0;
        for (auto at = log.find("market: window built"); at != std::string::npos; at = log.find("market: window built", at + 1)) {
            const auto line = log.substr(at, log.find('\n', at) - at);
            n += line.find(what) != std::string::npos;
        }
        return n;
    }
    // The centre of one of the page tabs, from the last build's log line.
    std::optional<std::pair<int, int>> tab(int index) {
        const auto log = client_log();
        const auto at = log.rfind("tabs=");
        if (at == std::string::npos) return std::nullopt;
        float r[3][4];
        if (std::sscanf(log.c_str() + at, "tabs=%f,%f,%f,%f;%f,%f,%f,%f;%f,%f,%f,%f", &r[0][0], &r[0][1], &r[0][2],
                        &r[0][3], &r[1][0], &r[1][1], &r[1][2], &r[1][3], &r[2][0], &r[2][1], &r[2][2], &r[2][3]) != 12) {
            return std::nullopt;
        }
        return std::pair{static_cast<int>(r[index][0] + r[index][2] / 2), static_cast<int>(r[index][1] + r[index][3] / 2)};
    }
    // Opens the market near Marla, finds the apples with the search and asks for their book: the window, and its
    // picture once the book is shown.
    void open_apples_book(std::optional<Market>& m, kemu::graphics::RgbaImage& shown) {
        const auto world = screenshot(*window);
        keyboard->tap(XK_Return);
        keyboard->type("market");
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_for([&] { return builds("view=0") > 0 && market(); }, 15s)) << failure_log();
        m = market();
        auto before = changed_from(world, *m);
        click_body(*m, 77, 464);
        keyboard->type("apple");
        before = changed_from(before, *m);
        click_body(*m, 100, 137);
        ASSERT_TRUE(wait_for([&] { return builds("item=2150 sell=2 buy=2") > 0; }, 10s)) << failure_log();
        shown = changed_from(before, *m);
    }
    // Waits until the window's area shows something else than `before`, then until it holds still (two looks
    // 300 ms apart agree): the frame that answers the last action is on screen.
    kemu::graphics::RgbaImage changed_from(const kemu::graphics::RgbaImage& before, const Market& m) {
        const int cx = static_cast<int>(m.window.x + m.window.w / 2), cy = static_cast<int>(m.window.y + m.window.h / 2);
        const int half = static_cast<int>(m.window.h / 2) - 2;
        kemu::graphics::RgbaImage now;
        EXPECT_TRUE(wait_for([&] {
            now = screenshot(*window);
            return changed_around(before, now, cx, cy, half) > 0;
        }, 15s)) << "the window did not change";
        EXPECT_TRUE(wait_for([&] {
            std::this_thread::sleep_for(300ms);
            auto next = screenshot(*window);
            const bool still = changed_around(now, next, cx, cy, half) == 0;
            now = std::move(next);
            return still;
        }, 15s)) << "the window did not settle";
        return now;
    }
    void click_at(std::pair<int, int> point) { keyboard->click(point.first, point.second); }
    void click_body(const Market& m, float x, float y) { click_at(m.at(x, y)); }
    static std::uint32_t u32_at(const kemu::testserver::Bytes& b, std::size_t i) {
        return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<std::uint32_t>(b[i + 3]) << 24;
    }
    static std::uint16_t u16_at(const kemu::testserver::Bytes& b, std::size_t i) {
        return static_cast<std::uint16_t>(b[i] | b[i + 1] << 8);
    }
};

TEST_F(MarketLive, BrowseCreateCancelAcceptAndLeave) {
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
    // The status line: at the bottom of the map view, its text centred.
    const int line_y = view->centre_y + view->tile * 11 / 2 - 14;

    // 1. Asked near Marla, the market opens with its window.
    const auto world = screenshot(*window);
    keyboard->tap(XK_Return);
    keyboard->type("market");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return builds("view=0") > 0 && market(); }, 15s)) << failure_log();
    auto m = *market();
    EXPECT_GE(m.window.w, 700);
    auto before = changed_from(world, m);

    // 2. The search finds the apples; a click on their row asks for their book.
    click_body(m, 77, 464);
    keyboard->type("apple");
    before = changed_from(before, m);  // the list holds the apples alone
    click_body(m, 100, 137);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF5).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xF5).front(), (kemu::testserver::Bytes{0xF5, 0x66, 0x08}));
    ASSERT_TRUE(wait_for([&] { return builds("item=2150 sell=2 buy=2") > 0; }, 10s)) << failure_log();
    const auto book_shot = changed_from(before, m);
    save_screenshot(*window, "market_book.png");
    const auto [wx, wy] = m.at(400, 300);
    EXPECT_FALSE(grass_like(rgb_at(book_shot, wx, wy))) << "the window is drawn over the map";

    // 3. A sell offer of 7 apples at 4 gold: the type select, both fields, Create Offer.
    click_body(m, 246, 426);
    changed_from(book_shot, m);  // the type's menu is open
    click_body(m, 246, 436 + 4 + 16 + 8);  // the menu's second row, "Sell"
    click_body(m, 334, 426);
    keyboard->type("4");
    click_body(m, 418, 426);
    keyboard->tap(XK_BackSpace);
    keyboard->type("7");
    click_body(m, 644, 452);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF6).empty(); }, 10s)) << failure_log();
    const auto created = sent(0xF6).front();
    ASSERT_EQ(created.size(), 15u);
    EXPECT_EQ(created[1], 1) << "a sell offer";
    EXPECT_EQ(u16_at(created, 2), SmallMarket::apple);
    EXPECT_EQ(u16_at(created, 4), 7);
    EXPECT_EQ(u32_at(created, 6), 4u);
    EXPECT_EQ(created[14], 0) << "not anonymous";
    ASSERT_TRUE(wait_for([&] { return builds("own_sell=1") > 0; }, 10s)) << failure_log();

    // 4. My Offers lists it; selected there, Cancel Offer takes it back.
    auto my_offers = tab(1);
    ASSERT_TRUE(my_offers) << failure_log();
    before = changed_from(book_shot, m);
    keyboard->click(my_offers->first, my_offers->second);
    ASSERT_TRUE(wait_for([&] { return builds("view=1") > 0; }, 10s)) << failure_log();
    EXPECT_TRUE(wait_for([&] {
        const auto asked = sent(0xF5);
        return std::ranges::count(asked, kemu::testserver::Bytes{0xF5, 0xFE, 0xFF}) == 1;
    }, 10s));
    before = changed_from(before, m);
    save_screenshot(*window, "market_my_offers.png");
    click_body(m, 300, 122 + 16 + 17);  // the own sell table's first row
    before = changed_from(before, m);  // selected, and Cancel Offer enabled
    click_body(m, 646, 188);  // Cancel Offer below tables of one row each
    ASSERT_TRUE(wait_for([&] { return !sent(0xF7).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xF7).front().size(), 7u);
    ASSERT_TRUE(wait_for([&] { return builds("view=1 tab=0 item=2150 sell=0 buy=0 own_buy=0 own_sell=0") > 0; }, 10s))
        << failure_log();

    // 5. Back in the book the anonymous offer (the cheapest, at the top) is bought with Buy Now, 7 of its 10.
    before = changed_from(before, m);
    keyboard->click(tab(0)->first, tab(0)->second);
    ASSERT_TRUE(wait_for([&] { return builds("view=0") > 1; }, 10s)) << failure_log();
    before = changed_from(before, m);
    click_body(m, 300, 88 + 16 + 8);
    before = changed_from(before, m);  // the row is highlighted, Buy Now enabled
    click_at(m.at_books_end(656, 76));
    ASSERT_TRUE(wait_for([&] { return !sent(0xF8).empty(); }, 10s)) << failure_log();
    const auto accepted = sent(0xF8).front();
    ASSERT_EQ(accepted.size(), 9u);
    EXPECT_EQ(u16_at(accepted, 5), 2) << "the anonymous offer's counter";
    EXPECT_EQ(u16_at(accepted, 7), 7) << "the amount typed, not the whole offer";
    ASSERT_TRUE(wait_for([&] { return builds("sell=2 buy=2 own_buy=0 own_sell=0 history=3") > 0; }, 10s))
        << failure_log();
    before = changed_from(before, m);
    save_screenshot(*window, "market_accepted.png");

    // 5b. More than the offer still holds is refused in red over the window, and nothing goes out; a piece
    //     price past the limit leaves Create Offer looking disabled.
    click_body(m, 300, 88 + 16 + 8);
    click_body(m, 418, 426);
    keyboard->tap(XK_BackSpace);
    keyboard->type("99");
    before = changed_from(before, m);
    click_at(m.at_books_end(656, 76));
    ASSERT_TRUE(wait_changed(*window, before, view->centre_x, line_y, 8)) << "the refusal did not show over the window\n"
                                                                          << failure_log();
    save_screenshot(*window, "market_refused.png");
    EXPECT_EQ(sent(0xF8).size(), 1u) << "an amount past the offer's was sent";
    click_body(m, 334, 426);
    keyboard->type("999999999");
    const auto [create_x, create_y] = m.at(644, 452);
    ASSERT_TRUE(wait_changed(*window, before, create_x, create_y, 10)) << failure_log();
    before = changed_from(before, m);
    save_screenshot(*window, "market_create_disabled.png");

    // 6. The history: the apples bought before, the offer cancelled and the apples bought now.
    keyboard->click(tab(2)->first, tab(2)->second);
    ASSERT_TRUE(wait_for([&] { return builds("view=2") > 0; }, 10s)) << failure_log();
    changed_from(before, m);
    save_screenshot(*window, "market_history.png");

    // 7. Escape leaves: the server is told and the window goes.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF4).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xF4).front(), kemu::testserver::Bytes{0xF4});
    EXPECT_TRUE(wait_for([&] { return client_log().find("market: left") != std::string::npos; }, 5s));
    EXPECT_TRUE(wait_for([&] { return grass_like(rgb_at(screenshot(*window), wx, wy)) ||
                                      rgb_at(screenshot(*window), wx, wy) != rgb_at(book_shot, wx, wy); }, 10s))
        << "the window stayed on screen";
    save_screenshot(*window, "market_left.png");
}

// A player's quick triple click on Buy Now buys once, and a double click on Create Offer makes one offer: one
// request each reaches the server, whose bank and book move once. Each further click is either told to wait for the
// market's answer, while that answer is still on its way, or, once it came, swallowed without a word: no click is
// told to wait for an answer that is already in. Screens: market_bought_once.png, market_created_once.png.
TEST_F(MarketLive, ADoubleClickOnBuyNowOrCreateOfferSpendsOnce) {
    const auto keep = std::make_shared<kemu::testserver::WorldKeep>();
    enter_small_world(small_world_script(keep));
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    // What the server holds: the character's bank, Irvela's apples on sale and the character's own offers.
    const auto bank = [&] {
        const std::scoped_lock lock(keep->mutex);
        return keep->purses["Aldric"].bank;
    };
    const auto irvelas_apples = [&] {
        const std::scoped_lock lock(keep->mutex);
        for (const auto& o : keep->market.offers) {
            if (o.player == kemu::testserver::SmallWorld::trader_name && o.item == SmallMarket::apple) return int{o.amount};
        }
        return 0;
    };
    const auto own_offers = [&] {
        const std::scoped_lock lock(keep->mutex);
        return std::ranges::count_if(keep->market.offers, [](const auto& o) { return o.owner == "Aldric"; });
    };
    const std::string wait_text = "market: refused why=Wait for the market to answer.";
    const std::string swallowed_text = "market: click swallowed after the answer";
    // What the client logged since `from` (an offset into its log).
    const auto since = [&](std::size_t from) {
        const auto log = client_log();
        return from < log.size() ? log.substr(from) : std::string();
    };
    const auto count_in = [](const std::string& text, std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // The `extra` clicks made since `from` (an offset into the log) after the first of a spending action, once each
    // was answered and the market's answer came in: each is told to wait before that answer, or swallowed after it,
    // and none is told to wait after it. False when they were not all answered.
    const auto extra_clicks_told_the_truth = [&](std::size_t from, std::size_t extra) {
        std::string log;
        if (!wait_for([&] {
                log = since(from);
                return count_in(log, wait_text) + count_in(log, swallowed_text) == extra &&
                       log.find("market: answered") != std::string::npos;
            }, 10s)) {
            return false;
        }
        const auto answer = log.find("market: answered");
        const std::string awaited = log.substr(0, answer), answered = log.substr(answer);
        EXPECT_EQ(count_in(answered, wait_text), 0u) << "a click was told to wait for an answer that had come";
        EXPECT_EQ(count_in(awaited, swallowed_text), 0u) << "a click was swallowed while the answer was awaited";
        return true;
    };

    // 1. The market, the apples' book, and Irvela's offer (the second by piece price) selected.
    std::optional<Market> opened;
    kemu::graphics::RgbaImage before;
    ASSERT_NO_FATAL_FAILURE(open_apples_book(opened, before));
    const Market m = *opened;
    click_body(m, 300, 88 + 16 + 16 + 8);
    before = changed_from(before, m);  // the row is highlighted, Buy Now enabled
    const std::uint64_t bank_before = bank();
    ASSERT_EQ(irvelas_apples(), 25);

    // 2. Buy Now triple-clicked, 120 ms apart: one apple bought, for 3 gold; the two later clicks each answered
    //    truthfully.
    const auto [buy_x, buy_y] = m.at_books_end(656, 76);
    const std::size_t buying = client_log().size();
    keyboard->clicks(buy_x, buy_y, 3, 120ms);
    ASSERT_TRUE(extra_clicks_told_the_truth(buying, 2)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return irvelas_apples() == 24; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xF8).size(), 1u) << failure_log();
    EXPECT_EQ(bank(), bank_before - 3);
    EXPECT_EQ(irvelas_apples(), 24);
    before = changed_from(before, m);
    save_screenshot(*window, "market_bought_once.png");

    // 3. A buy offer of one apple at 2 gold, Create Offer double-clicked 150 ms apart: one offer.
    click_body(m, 334, 426);
    keyboard->type("2");
    before = changed_from(before, m);
    const auto [create_x, create_y] = m.at(644, 452);
    const std::size_t creating = client_log().size();
    keyboard->clicks(create_x, create_y, 2, 150ms);
    ASSERT_TRUE(extra_clicks_told_the_truth(creating, 1)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return builds("own_buy=1") > 0; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xF6).size(), 1u) << failure_log();
    EXPECT_EQ(own_offers(), 1);
    changed_from(before, m);
    save_screenshot(*window, "market_created_once.png");
}

// An offer created from the form costs the fee the form shows for it: ten apples offered at 500 gold each, a total of
// 5,000, cost 50 gold from the bank, and the apples leave the depot. Screen: market_fee_charged.png.
TEST_F(MarketLive, CreatingAnOfferChargesTheFeeTheFormShows) {
    const auto keep = std::make_shared<kemu::testserver::WorldKeep>();
    enter_small_world(small_world_script(keep));
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    const auto held = [&] {
        const std::scoped_lock lock(keep->mutex);
        const auto& depot = keep->belongings.at("Aldric").depot;
        const auto apples = std::ranges::find(depot, SmallMarket::apple, &std::pair<std::uint16_t, std::uint16_t>::first);
        return std::pair{keep->purses["Aldric"].bank, apples == depot.end() ? 0 : int{apples->second}};
    };
    std::optional<Market> opened;
    kemu::graphics::RgbaImage before;
    ASSERT_NO_FATAL_FAILURE(open_apples_book(opened, before));
    const Market m = *opened;
    const auto [bank_before, apples_before] = held();

    // A sell offer: the type select's second row, the piece price 500 and the amount 10, Create Offer.
    click_body(m, 246, 426);
    before = changed_from(before, m);
    click_body(m, 246, 436 + 4 + 16 + 8);
    click_body(m, 334, 426);
    keyboard->type("500");
    click_body(m, 418, 426);
    keyboard->tap(XK_BackSpace);
    keyboard->type("10");
    before = changed_from(before, m);  // the form holds both, with their total and fee
    click_body(m, 644, 452);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF6).empty(); }, 10s)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return builds("own_sell=1") > 0; }, 10s)) << failure_log();
    changed_from(before, m);
    save_screenshot(*window, "market_fee_charged.png");

    app::market::MarketUi form;
    form.price_text = "500";
    form.amount_text = "10";
    const std::uint64_t shown = app::market::market_fee(form);
    EXPECT_EQ(shown, 50u);
    const auto [bank_after, apples_after] = held();
    EXPECT_EQ(bank_after, bank_before - shown);
    EXPECT_EQ(apples_after, apples_before - 10);
}

}  // namespace
}  // namespace vandel::testing
