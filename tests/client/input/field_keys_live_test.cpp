// The fields of the shop and the market in the real client against the small world, with real keys: Ctrl+A
// selects what a field holds, as in any field, and the digit typed next replaces it. After "2" the shop's amount
// reads 12; Ctrl+A and 5 buy five apples (not 125, bounded to a hundred). In the market's offer form the amount
// reads 12 after "2"; Ctrl+A and 7 offer seven apples. Screens: field_keys_shop_selected.png,
// field_keys_market_selected.png.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/market.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

class FieldKeysLive : public vandel::testing::LiveClient {
protected:
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
    // Says `words` on the chat line, as a player asks the merchant.
    void say(const char* words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    }
    // Waits until the square of side 2 x `half` around the centre of `part` differs from `before` and keeps
    // the window's picture under `name`.
    void keep_changed(const kemu::graphics::RgbaImage& before, const std::array<float, 4>& part, const std::string& name) {
        const int cx = static_cast<int>(part[0] + part[2] / 2), cy = static_cast<int>(part[1] + part[3] / 2);
        EXPECT_TRUE(wait_changed(*window, before, cx, cy, static_cast<int>(part[3] / 2) - 1)) << name << "\n"
                                                                                                << failure_log();
        save_screenshot(*window, name);
    }
};

TEST_F(FieldKeysLive, CtrlASelectsTheShopsAmountAndTheNextDigitReplacesIt) {
    enter_small_world(small_world_script());
    say("trade");
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    const auto list = vandel::testing::logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();
    const float scale = (*list)[3] / 272;
    // A press made before the window's first frame was presented does nothing: the search is clicked after it.
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=shop")) << failure_log();
    // The search finds the apples; their row is clicked until it is selected (a click before the frame that
    // shows the found row does nothing, as for a player on a slow machine, who clicks again).
    keyboard->click(static_cast<int>((*list)[0] + 100 * scale), static_cast<int>((*list)[1] - 16 * scale));
    keyboard->type("apple");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(static_cast<int>((*list)[0] + 100 * scale), static_cast<int>((*list)[1] + 17 * scale));
        return wait_for([&] { return logged("shop: shown sell=false actionable=true"); }, 5s);
    }, 40s)) << failure_log();
    const auto amount = vandel::testing::logged_part(client_log(), "shop: shown", "amount");
    ASSERT_TRUE(amount) << failure_log();

    keyboard->type("2");
    const auto before = settled_screenshot(*window);
    keyboard->chord(XK_Control_L, XK_a);
    keep_changed(before, *amount, "field_keys_shop_selected.png");
    keyboard->type("5");
    keyboard->chord(XK_Control_L, XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7A).empty(); }, 20s)) << failure_log();
    const auto bought = sent(0x7A).front();
    ASSERT_EQ(bought.size(), 7u);
    EXPECT_EQ(bought[4], 5) << "the amount the digit replaced";
    EXPECT_TRUE(wait_for([&] { return logged("shop: goods money=485"); }, 10s)) << failure_log();
}

TEST_F(FieldKeysLive, CtrlASelectsTheMarketsAmountAndTheNextDigitReplacesIt) {
    enter_small_world(small_world_script());
    say("market");
    ASSERT_TRUE(wait_for([&] { return !vandel::testing::shown_windows(client_log(), "market").empty(); }, 15s))
        << failure_log();
    const auto m = vandel::testing::shown_windows(client_log(), "market").back();
    // A press made before the window's first frame was presented does nothing.
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=market")) << failure_log();
    const auto at = [&](float x, float y) {
        return std::pair{static_cast<int>(m.x + 6 + x), static_cast<int>(m.y + 22 + y)};
    };
    const auto click = [&](float x, float y) {
        const auto [px, py] = at(x, y);
        keyboard->click(px, py);
    };
    // The apples' book, as a player finds it: the search, then a click on their row.
    click(77, 464);
    keyboard->type("apple");
    // The row is clicked until the apples' book is asked for: a click before the list shows only the apples
    // asks for another item's.
    const kemu::testserver::Bytes apples{0xF5, 0x66, 0x08};
    ASSERT_TRUE(wait_for([&] {
        click(100, 137);
        return wait_for([&] { return std::ranges::count(sent(0xF5), apples) > 0; }, 3s);
    }, 30s)) << failure_log();
    // A sell offer: the type, a price of 4, and an amount of 12 that Ctrl+A and 7 make 7.
    ASSERT_TRUE(wait_for([&] { return logged("item=2150"); }, 10s)) << failure_log();
    const auto book = settled_screenshot(*window);
    click(246, 426);
    {
        // The menu opens under the select.
        const auto [px, py] = at(246, 456);
        ASSERT_TRUE(wait_changed(*window, book, px, py, 24)) << "the type's menu did not open\n" << failure_log();
    }
    click(246, 436 + 4 + 16 + 8);  // the menu's second row, "Sell"
    click(334, 426);
    keyboard->type("4");
    click(418, 426);
    keyboard->type("2");
    const auto typed = settled_screenshot(*window);
    keyboard->chord(XK_Control_L, XK_a);
    const auto [fx, fy] = at(418, 426);
    keep_changed(typed, {static_cast<float>(fx - 20), static_cast<float>(fy - 8), 40, 16}, "field_keys_market_selected.png");
    keyboard->type("7");
    click(644, 452);
    ASSERT_TRUE(wait_for([&] { return !sent(0xF6).empty(); }, 10s)) << failure_log();
    const auto created = sent(0xF6).front();
    ASSERT_EQ(created.size(), 15u);
    EXPECT_EQ(created[1], 1) << "a sell offer";
    EXPECT_EQ(created[4] | created[5] << 8, 7) << "the amount the digit replaced";
}

}  // namespace
