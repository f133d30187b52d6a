// The merchant's keys in the real client against the small world: "trade" said near Marla opens her shop,
// whose keys then keep the arrows from walking; Escape closes it (the close goes to the server) and the
// arrows walk again.

#include <gtest/gtest.h>

#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

class ShopKeysLive : public vandel::testing::LiveClient {
protected:
    std::size_t steps_sent() {
        std::size_t n = 0;
        for (const std::uint8_t op : {0x65, 0x66, 0x67, 0x68}) n += sent(op).size();
        return n;
    }
};

TEST_F(ShopKeysLive, TheOpenShopKeepsTheArrowsAndEscapeClosesIt) {
    enter_small_world(small_world_script());
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("shop: opened rows=3 mode=buy") != std::string::npos; }, 10s))
        << client_log();

    const std::size_t before = steps_sent();
    keyboard->tap(XK_Up);
    keyboard->tap(XK_Down);
    keyboard->type("12");
    save_settled_screenshot(*window, "shop_keys_open.png");
    EXPECT_TRUE(sent(0x7C).empty()) << "the shop closed before Escape";

    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7C).empty(); }, 10s)) << client_log();
    EXPECT_EQ(sent(0x7C).front().size(), 1u);
    EXPECT_TRUE(wait_for([&] { return client_log().find("shop: closed") != std::string::npos; }, 5s));
    keyboard->tap(XK_Up);
    EXPECT_TRUE(wait_for([&] { return steps_sent() > before; }, 10s)) << "the arrows stayed with a closed shop";
    // That Up is the only step: the arrows pressed while the shop was open walked nowhere.
    EXPECT_EQ(steps_sent(), before + 1) << "an arrow walked while the shop was open";
    save_settled_screenshot(*window, "shop_keys_closed.png");
}

}  // namespace
