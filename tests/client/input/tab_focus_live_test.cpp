// Tab in the real client against the small world, with real keys: the keyboard goes from one text field of the
// window to the next, the field it comes to shows its text selected, and what is typed after it replaces that.
// In the market's offer form a price of 4, Tab, and 2 offer two apples (the amount's 1 is replaced); Shift+Tab
// goes back to the price, where 40 replaces the 4. In the shop Tab takes the keyboard from the amount to the
// search and back: "app" filters the list, Tab, and 3 buys three apples. Escape with the search focused lets go of
// the search and leaves the shop open; the next Escape closes it. The shop at each text size. Screens:
// tab_focus_market_amount.png (the amount's 1 selected after Tab, at the default text size),
// tab_focus_shop_amount_<100|125|150>.png (the same in the shop), tab_focus_shop_search_<100|125|150>.png,
// tab_focus_shop_search_left_<100|125|150>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/market.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

class TabFocusLive : public vandel::testing::LiveClient {
protected:
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
    // Says `words` on the chat line, as a player asks the merchant.
    void say(const char* words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    }
    void shift_tab() { keyboard->chord(XK_Shift_L, XK_Tab); }
};

TEST_F(TabFocusLive, TheMarketsOfferFormTakesThePriceTabAndTheAmount) {
    enter_small_world(small_world_script());
    say("market");
    ASSERT_TRUE(wait_for([&] { return !vandel::testing::shown_windows(client_log(), "market").empty(); }, 15s))
        << failure_log();
    const auto m = vandel::testing::shown_windows(client_log(), "market").back();
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=market")) << failure_log();
    const auto at = [&](float x, float y) {
        return std::pair{static_cast<int>(m.x + 6 + x), static_cast<int>(m.y + 22 + y)};
    };
    const auto click = [&](float x, float y) {
        const auto [px, py] = at(x, y);
        keyboard->click(px, py);
    };
    // No field has the keyboard as the market opens: Tab gives it to the search, which finds the apples; their
    // row is clicked until their book is asked for.
    keyboard->tap(XK_Tab);
    keyboard->type("apple");
    const kemu::testserver::Bytes apples{0xF5, 0x66, 0x08};
    ASSERT_TRUE(wait_for([&] {
        click(100, 137);
        return wait_for([&] { return std::ranges::count(sent(0xF5), apples) > 0; }, 3s);
    }, 30s)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return logged("item=2150"); }, 10s)) << failure_log();
    // A sell offer: the type's menu, its second row.
    const auto book = settled_screenshot(*window);
    click(246, 426);
    {
        const auto [px, py] = at(246, 456);
        ASSERT_TRUE(wait_changed(*window, book, px, py, 24)) << "the type's menu did not open\n" << failure_log();
    }
    click(246, 436 + 4 + 16 + 8);
    // The search still has the keyboard: Tab moves it to the piece price, then to the amount, whose 1 it selects.
    keyboard->tap(XK_Tab);
    keyboard->type("4");
    const auto priced = settled_screenshot(*window);
    keyboard->tap(XK_Tab);
    {
        // The amount's box (56 px wide at 390) shows its focus and its 1 selected.
        const auto [px, py] = at(418, 426);
        EXPECT_TRUE(wait_changed(*window, priced, px, py, 29)) << "the amount did not take the keyboard\n" << failure_log();
    }
    save_settled_screenshot(*window, "tab_focus_market_amount.png");
    keyboard->type("2");
    shift_tab();
    keyboard->type("40");
    click(644, 452);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF6).empty(); }, 10s)) << failure_log();
    const auto created = sent(0xF6).front();
    ASSERT_EQ(created.size(), 15u);
    EXPECT_EQ(created[1], 1) << "a sell offer";
    EXPECT_EQ(created[4] | created[5] << 8, 2) << "the amount typed after Tab, in place of the 1";
    std::uint64_t price = 0;
    for (int i = 7; i >= 0; --i) price = price << 8 | created[6 + static_cast<std::size_t>(i)];
    EXPECT_EQ(price, 40u) << "the price typed after Shift+Tab, in place of the 4";
}

// At each interface text size (0: 100 %, 1: 125 %, 2: 150 %).
class TabFocusShopLive : public TabFocusLive, public ::testing::WithParamInterface<int> {
protected:
    std::string shot(std::string_view what) const {
        return "tab_focus_shop_" + std::string(what) + "_" + std::to_string(100 + 25 * GetParam()) + ".png";
    }
};

TEST_P(TabFocusShopLive, TheShopsTabGoesFromTheAmountToTheSearchAndEscapeLetsGoOfTheSearchFirst) {
    serve(small_world_script());
    vandel::testing::write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    start_and_enter();
    say("trade");
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    const auto list = vandel::testing::logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();
    const float scale = (*list)[3] / 272;
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=shop")) << failure_log();
    // The apples' row, the sixth, is clicked until it is selected.
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(static_cast<int>((*list)[0] + 100 * scale), static_cast<int>((*list)[1] + (5 * 34 + 17) * scale));
        return wait_for([&] { return logged("shop: shown sell=false actionable=true"); }, 5s);
    }, 40s)) << failure_log();
    // The start of the search (368 x 20 px, 26 px over the list), where its text and caret stand, its box's
    // edges included.
    const int search_x = static_cast<int>((*list)[0] + 30 * scale), search_y = static_cast<int>((*list)[1] - 16 * scale);
    const auto half = static_cast<int>(12 * scale);

    // The amount has the keyboard; Tab gives it to the search, whose caret shows, and "app" keeps the apples listed.
    auto before = settled_screenshot(*window);
    keyboard->tap(XK_Tab);
    keyboard->type("app");
    EXPECT_TRUE(wait_changed(*window, before, search_x, search_y, half)) << "the search did not take the text\n" << failure_log();
    save_settled_screenshot(*window, shot("search"));
    // Tab, and the amount shows its 1 selected, which the next digit replaces: 3 apples.
    const auto amount = vandel::testing::logged_part(client_log(), "shop: shown", "amount");
    ASSERT_TRUE(amount) << failure_log();
    before = settled_screenshot(*window);
    keyboard->tap(XK_Tab);
    EXPECT_TRUE(wait_changed(*window, before, static_cast<int>((*amount)[0] + (*amount)[2] / 2),
                             static_cast<int>((*amount)[1] + (*amount)[3] / 2), static_cast<int>((*amount)[2] / 2) + 2))
        << "the amount did not take the keyboard\n" << failure_log();
    save_settled_screenshot(*window, shot("amount"));
    keyboard->type("3");
    keyboard->chord(XK_Control_L, XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7A).empty(); }, 20s)) << failure_log();
    const auto bought = sent(0x7A).front();
    ASSERT_EQ(bought.size(), 7u);
    EXPECT_EQ(bought[4], 3) << "the amount typed after Tab, in place of the 1";

    // Escape with the search focused lets go of it: its caret goes and the shop stays; the next Escape closes it.
    keyboard->tap(XK_Tab);
    before = settled_screenshot(*window);
    keyboard->tap(XK_Escape);
    EXPECT_TRUE(wait_changed(*window, before, search_x, search_y, half))
        << "the search kept its caret\n" << failure_log();
    save_settled_screenshot(*window, shot("search_left"));
    // The frame that showed it came after the Escape: a shop it had closed would have been logged closed.
    EXPECT_FALSE(logged("shop: closed")) << "the first Escape closed the shop\n" << failure_log();
    EXPECT_TRUE(sent(0x7C).empty()) << "the first Escape closed the shop";
    keyboard->tap(XK_Escape);
    EXPECT_TRUE(wait_for([&] { return !sent(0x7C).empty(); }, 10s)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return logged("shop: closed"); }, 10s)) << failure_log();
}

INSTANTIATE_TEST_SUITE_P(TextSizes, TabFocusShopLive, ::testing::Values(0, 1, 2));

}  // namespace
