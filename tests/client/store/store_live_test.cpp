// The store in the real client against the small world and a local HTTPS site: the equipment panel's Store
// button opens it, the site's offers are browsed on their tab, one is bought and the coins change, and "Buy
// Coins" hands the site's checkout page to the browser (a stand-in on PATH that writes the address down); a
// purchase left without its answer at a logout is told at the next login; and, with no usable site at all,
// every control works or says why.
// The client is the shipped one but for how it reaches the site: it trusts the test's authority and finds
// the test host here (store/site_client_main.cpp). Screens: store_built_in.png (the Useful tab's built-in
// entries), store_window.png, store_confirm.png and store_bought.png.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "client/app/store/store_feature.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "support/outfit_driving.hpp"
#include "support/tls_peer.hpp"

// After the client support: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view site_host = "store.vandel.test";

// The middle of a part the client logged as "name=x,y,w,h" in the last line holding `tag`.
std::optional<std::pair<int, int>> logged_middle(const std::string& log, std::string_view tag, std::string_view name) {
    const auto box = logged_box(log, tag, name);
    if (!box) return std::nullopt;
    return std::pair{box->mid_x(), box->mid_y()};
}

class StoreLive : public LiveClient {
protected:
    // A shot of the window once the patch of side 2 × half around `at` differs from `from` and then holds
    // still for a second (the client draws slowly on a busy machine).
    kemu::graphics::RgbaImage settled_change(const kemu::graphics::RgbaImage& from, std::pair<int, int> at, int half) {
        kemu::graphics::RgbaImage shot;
        std::optional<std::chrono::steady_clock::time_point> still_since;
        const bool seen = wait_for([&] {
            auto next = screenshot(*window);
            if (changed_around(from, next, at.first, at.second, half) < 0.02) return false;
            if (!still_since || changed_around(shot, next, at.first, at.second, half) > 0.0) {
                shot = std::move(next);
                still_since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - *still_since >= 1s;
        }, 30s);
        EXPECT_TRUE(seen) << "nothing changed at " << at.first << "," << at.second;
        return shot;
    }
    // The site answering by `routes` over HTTPS for the test host; the client trusts its authority, finds its
    // host here, opens pages with a stand-in browser that writes them down (`opened`), and enters the small
    // world. Returns the site's address.
    std::string enter_with_site(std::vector<HttpRoute> routes) {
        const auto ca = root / "site-ca.pem";
        site = std::make_unique<TlsPeer>(ca, std::move(routes), std::vector<std::string>{std::string(site_host)});
        const std::string site_address = fmt::format("https://{}:{}", site_host, site->port());
        ::setenv("VANDEL_TEST_SITE_CA", ca.c_str(), 1);
        ::setenv("VANDEL_TEST_SITE_RESOLVE", fmt::format("{}:{}:127.0.0.1", site_host, site->port()).c_str(), 1);
        write_file(root / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + opened().string() + "\"\n");
        EXPECT_EQ(::chmod((root / "bin" / "xdg-open").c_str(), 0755), 0);
        old_path = ::getenv("PATH") ? ::getenv("PATH") : "";
        ::setenv("PATH", ((root / "bin").string() + ":" + old_path).c_str(), 1);
        client = binary_dir / "tests" / "client" / "vandel_site_client";
        EXPECT_TRUE(std::filesystem::exists(client)) << client;
        serve(small_world_script());
        std::filesystem::remove(assets / "update.cfg");
        write_file(assets / "update.cfg", site_address + "/\n");
        start_and_enter();
        return site_address;
    }
    // Opens the store with the equipment panel's Store button once the world has settled, and waits until the
    // window is on screen, where it takes presses; false (with the failure reported) when the panel or the
    // window never came.
    bool open_store() {
        if (!steady_map_view() || !panels_placed({7})) return false;
        const auto frame = equipment_frame(client_log());
        if (!frame) return false;
        const std::size_t shown = log_count("store: window shown");
        const auto [store_x, store_y] = store_button_at(*frame);
        keyboard->click(store_x, store_y);
        return wait_log_count("store: window shown", shown, 15s) && wait_on_screen("store: window shown");
    }
    // The panel's Buy clicked where the last line holding `tag` placed it, and the confirmation that opened:
    // where its Buy stands, and how often it had taken presses before (see wait_takes_presses).
    struct Confirmation {
        std::pair<int, int> buy;
        std::size_t armed = 0;
    };
    std::optional<Confirmation> ask_to_buy(std::string_view tag) {
        // A press before the frame that shows the button does nothing.
        if (!wait_on_screen(tag)) return std::nullopt;
        const auto buy = logged_middle(client_log(), tag, "buy");
        if (!buy) return std::nullopt;
        const std::size_t armed = takes_presses_count("store_confirm");
        keyboard->click(buy->first, buy->second);
        std::optional<std::pair<int, int>> confirm;
        if (!wait_for([&] { return (confirm = logged_middle(client_log(), "store: confirm shown", "buy")).has_value(); }, 10s)) {
            return std::nullopt;
        }
        return Confirmation{*confirm, armed};
    }
    void TearDown() override {
        if (!old_path.empty()) ::setenv("PATH", old_path.c_str(), 1);
        for (const char* variable : {"VANDEL_TEST_SITE_CA", "VANDEL_TEST_SITE_RESOLVE"}) ::unsetenv(variable);
        LiveClient::TearDown();
        site.reset();
    }
    std::string old_path;
    std::unique_ptr<TlsPeer> site;
    // What the stand-in browser was handed, a line an address.
    std::filesystem::path opened() const { return root / "opened.txt"; }
};

// The site's offers of the Runes tab: two variants of one product, and a single product.
const std::string rune_offers = R"j({"offers":[)j"
                                R"j({"id":11,"icon":3153,"description":"Mana Rune (100 charges)","points":40,"url":"/o/11",)j"
                                R"j("category":"runes","group":"Mana Rune","variant":"100 charges"},)j"
                                R"j({"id":12,"icon":3153,"description":"Mana Rune (250 charges)","points":90,"url":"/o/12",)j"
                                R"j("category":"runes","group":"Mana Rune","variant":"250 charges"},)j"
                                R"j({"id":13,"icon":3156,"description":"Sudden Rune (50 charges)","points":60,"url":"/o/13",)j"
                                R"j("category":"runes"}]})j";

TEST_F(StoreLive, TheSitesOffersAreBrowsedOneIsBoughtAndBuyingCoinsOpensTheCheckout) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) << "no XTEST on the display";

    // 1. The site: two products on the Runes tab, the account's session and balance, and the purchase.
    std::atomic<int> coins{500};
    const auto balance = [&coins](const std::string&) { return http_ok(fmt::format(R"({{"ok":true,"points":{}}})", coins.load())); };
    std::vector<HttpRoute> routes = {
        {"GET", "/shop.json", [](const std::string&) { return http_ok(rune_offers); }},
        {"POST", "/api/store/session",
         [&coins](const std::string&) {
             return http_ok(fmt::format(R"({{"ok":true,"token":"live-token","points":{},"vip_until":4000000000}})", coins.load()));
         }},
        {"POST", "/api/store/balance", balance},
        {"POST", "/api/store/buy",
         [&coins](const std::string& request) {
             if (request_body(request).find("offer_id=11") == std::string::npos) {
                 return http_ok(R"({"ok":false,"error":"No such offer."})");
             }
             coins -= 40;
             return http_ok(fmt::format(R"({{"ok":true,"message":"Thank you! The runes are on their way.","points":{}}})",
                                        coins.load()));
         }},
    };
    // 2. The client reaches the site and enters the world.
    const std::string site_address = enter_with_site(std::move(routes));
    if (HasFailure()) return;

    // 3. The equipment panel's Store button opens the window, on its Useful tab.
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();
    const auto base = screenshot(*window);
    const auto [store_x, store_y] = store_button_at(*frame);
    keyboard->click(store_x, store_y);
    std::optional<std::pair<int, int>> runes_tab, third_row;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (runes_tab = logged_middle(log, "store: window shown", "tab1")) && (third_row = logged_middle(log, "store: window shown", "row2"));
    }, 15s)) << failure_log();
    const auto useful = settled_change(base, *third_row, 12);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_built_in.png", useful).has_value());

    // 4. The Runes tab shows the site's two products (its third row stays empty) and the account's coins.
    keyboard->click(runes_tab->first, runes_tab->second);
    std::optional<std::pair<int, int>> mana, value;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (mana = logged_middle(log, "store: window shown rows=2 ", "row0")) &&
               (value = logged_middle(log, "store: window shown rows=2 ", "value")) &&
               log.find("store: balance coins=500") != std::string::npos;
    }, 15s)) << failure_log();
    keyboard->click(mana->first, mana->second);
    const auto runes = settled_change(useful, *third_row, 12);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_window.png", runes).has_value());

    // 5. Its first product, at its cheapest variant, is bought from the panel through the confirmation.
    //    A triple click on its Buy, once the confirmation takes presses, buys once and opens nothing more.
    const auto confirm = ask_to_buy("store: window shown");
    ASSERT_TRUE(confirm) << failure_log();
    const auto asked = settled_change(runes, confirm->buy, 8);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_confirm.png", asked).has_value());
    ASSERT_TRUE(wait_takes_presses("store_confirm", confirm->armed)) << failure_log();
    const std::size_t confirmations = log_count("store: confirm shown");
    keyboard->clicks(confirm->buy.first, confirm->buy.second, 3);

    // 6. The site takes the purchase of offer 11, and the window shows the new balance.
    ASSERT_TRUE(wait_for([&] { return client_log().find("store: balance coins=460") != std::string::npos; }, 15s))
        << failure_log();
    const auto bought = settled_change(asked, *value, 8);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_bought.png", bought).has_value());
    int buys = 0, sessions = 0;
    for (const auto& r : site->requests()) {
        if (r.starts_with("POST /api/store/session ")) ++sessions;
        if (!r.starts_with("POST /api/store/buy ")) continue;
        ++buys;
        EXPECT_NE(request_body(r).find("offer_id=11"), std::string::npos) << r;
        // No code was typed and no token is kept: the account identifies itself.
        EXPECT_NE(request_body(r).find("account_number=1&password=qorv"), std::string::npos) << r;
    }
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(log_count("store: confirm shown"), confirmations) << "a click after the first opened another confirmation";
    EXPECT_EQ(sessions, 0) << "a session was asked for without a two-factor code";

    // 7. "Buy Coins" hands the site's checkout page to the browser.
    const auto coins_button = logged_middle(client_log(), "store: window shown", "coins_button");
    ASSERT_TRUE(coins_button);
    keyboard->click(coins_button->first, coins_button->second);
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(opened()) && read_file(opened()).ends_with("\n"); }, 10s))
        << failure_log();
    EXPECT_EQ(read_file(opened()), site_address + "/checkout\n");
}

// A purchase whose answer is still on its way when the player logs out to the login form may have gone
// through: logging in again, the player is told so in the store, whose busy site's refusal of the balance
// does not hide it, and the same offer is not bought again. Screen: store_in_doubt.png.
TEST_F(StoreLive, APurchaseLeftWithoutAnswerAtLogoutIsToldAtTheNextLogin) {
    // 1. The site: the purchase is answered only once the test has seen it told; the balance is refused once
    //    the player has bought.
    // The flags outlive the test's body: the site's threads may still read them while the fixture tears down.
    const auto answer_purchase = std::make_shared<std::atomic<bool>>(false), busy = std::make_shared<std::atomic<bool>>(false);
    std::vector<HttpRoute> routes = {
        {"GET", "/shop.json", [](const std::string&) { return http_ok(rune_offers); }},
        {"POST", "/api/store/balance",
         [busy](const std::string&) { return http_ok(*busy ? R"({"ok":false,"error":"Busy."})" : R"({"ok":true,"points":500})"); }},
        {"POST", "/api/store/buy",
         [answer_purchase](const std::string&) {
             // The site is stuck until the test lets it go (or stops), later than the client waits.
             const auto until = std::chrono::steady_clock::now() + 60s;
             while (!*answer_purchase && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
             return http_ok(R"({"ok":true,"points":460})");
         }},
    };
    enter_with_site(std::move(routes));
    if (HasFailure()) return;
    struct Release {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{answer_purchase};

    // 2. The Mana Rune (its 100 charges) is bought from the Runes tab through the confirmation.
    ASSERT_TRUE(open_store()) << failure_log();
    const auto runes_tab = logged_middle(client_log(), "store: window shown", "tab1");
    ASSERT_TRUE(runes_tab) << failure_log();
    keyboard->click(runes_tab->first, runes_tab->second);
    std::optional<std::pair<int, int>> mana;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (mana = logged_middle(log, "store: window shown rows=2 ", "row0")) && log.find("store: balance coins=500") != std::string::npos;
    }, 15s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("store: window shown rows=2 ")) << failure_log();
    keyboard->click(mana->first, mana->second);
    const auto confirm = ask_to_buy("store: window shown rows=2 ");
    ASSERT_TRUE(confirm) << failure_log();
    ASSERT_TRUE(wait_takes_presses("store_confirm", confirm->armed)) << failure_log();
    keyboard->click(confirm->buy.first, confirm->buy.second);
    const auto bought = [&] {
        return std::ranges::count_if(site->requests(), [](const std::string& r) { return r.starts_with("POST /api/store/buy "); });
    };
    ASSERT_TRUE(wait_for([&] { return bought() == 1; }, 15s)) << failure_log();
    *busy = true;

    // 3. Log Out in the quit question leads to the character list; Escape there to the login form. Each key
    //    goes once the window it answers is on screen: before that it may find nothing to act on.
    const auto on_screen = [&](std::string_view root) { return log_count("kemu-ui: root on screen root=" + std::string(root)); };
    const std::size_t asked = on_screen("quit"), lists = on_screen("charlist"), forms = on_screen("login"),
                      listed = log_count("to=CharSelect"), at_login = log_count("to=Login"), entered = log_count("to=InGame");
    send_close(*window);
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=quit", asked, 15s)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("to=CharSelect", listed, 15s)) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=charlist", lists, 15s)) << failure_log();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("to=Login", at_login, 15s)) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=login", forms, 15s)) << failure_log();

    // 4. The same account logs in again and opens the store: the status line tells what may have been bought.
    //    The form's focus stayed on the password field; Tab goes round its three fields to the account.
    keyboard->tap(XK_Tab);
    keyboard->tap(XK_Tab);
    keyboard->type("1");
    keyboard->tap(XK_Tab);
    keyboard->type("qorv");
    const std::size_t lists_again = on_screen("charlist");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("to=CharSelect", listed + 1, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=charlist", lists_again, 20s)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("to=InGame", entered, 20s)) << failure_log();
    const std::size_t refused = log_count("store: refused while a purchase is in doubt text=Busy."),
                      runes = log_count("store: window shown rows=2 ");
    ASSERT_TRUE(open_store()) << failure_log();
    // The store opens on the tab it showed last, the site's two products on it once their list is in.
    ASSERT_TRUE(wait_log_count("store: window shown rows=2 ", runes, 15s)) << failure_log();
    const std::string notice = "status=Mana Rune (100 charges) may have been bought: the Store's answer never came. Look at your coins and your "
                               "Store Inbox.";
    ASSERT_TRUE(wait_log_count("store: refused while a purchase is in doubt text=Busy.", refused, 15s)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return client_log().rfind("store: says coins=\u2026 refusal=0 " + notice) != std::string::npos; }, 15s))
        << failure_log();
    ASSERT_TRUE(wait_on_screen(notice)) << failure_log();
    save_settled_screenshot(*window, "store_in_doubt.png");

    // 5. The same rune, still selected on the Runes tab, is not bought again while the site has not told the
    //    balance.
    const auto buy_again = logged_middle(client_log(), "store: window shown rows=2 ", "buy");
    ASSERT_TRUE(buy_again) << failure_log();
    keyboard->click(buy_again->first, buy_again->second);
    ASSERT_TRUE(wait_for([&] {
        return client_log().find("refusal=1 status=Mana Rune (100 charges) may already be bought: wait until the Store has told "
                                 "your coins again.") != std::string::npos;
    }, 15s)) << failure_log();
    EXPECT_EQ(bought(), 1);
}

// The shipped client with the generated assets, whose update.cfg names no usable site (as the run command's):
// the store shows its built-in catalogue and says why nothing can be bought or opened (the site's buttons in
// red), offers only Cancel for what is not on sale, and the equipment panel's Store Inbox button opens the
// inbox the server holds. Screens: store_no_site.png, store_no_site_refused.png, store_no_site_confirm.png and
// store_inbox.png.
TEST_F(StoreLive, WithoutTheSitesAddressEveryControlWorksOrSaysWhy) {
    enter_small_world(small_world_script());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();
    const auto logged = [&](std::string_view text) { return client_log().find(text) != std::string::npos; };

    // 1. The store opens on its built-in entries; the coins are unknown, and the status line says why.
    const auto base = screenshot(*window);
    const auto [store_x, store_y] = store_button_at(*frame);
    keyboard->click(store_x, store_y);
    std::optional<std::pair<int, int>> buy, site_button, coins_button, row;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (buy = logged_middle(log, "store: window shown", "buy")) &&
               (site_button = logged_middle(log, "store: window shown", "site")) &&
               (coins_button = logged_middle(log, "store: window shown", "coins_button")) &&
               (row = logged_middle(log, "store: window shown", "row0")) &&
               log.find("store: says coins=\u2026 refusal=0 status=This client does not know the website's address.") != std::string::npos;
    }, 15s)) << failure_log();
    const auto opened = settled_change(base, *row, 12);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_no_site.png", opened).has_value());

    // 2. The site's two buttons say why they open nothing: the status line turns red with the reason.
    const auto status = logged_box(client_log(), "store: window shown", "status");
    ASSERT_TRUE(status) << failure_log();
    const auto red_in_status = [&](const kemu::graphics::RgbaImage& shot) {
        int red = 0;
        for (int y = status->y; y < status->y + status->h; ++y) {
            for (int x = status->x; x < status->x + status->w; ++x) {
                if (x < 0 || y < 0 || x >= static_cast<int>(shot.width) || y >= static_cast<int>(shot.height)) continue;
                const auto* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4];
                red += p[0] > 200 && p[1] < 140 && p[2] < 140;
            }
        }
        return red;
    };
    EXPECT_EQ(red_in_status(opened), 0) << "the list's failure is news, not a refusal";
    keyboard->click(site_button->first, site_button->second);
    ASSERT_TRUE(wait_for([&] { return logged("store: no site to open path=/shop"); }, 10s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("store: says coins=\u2026 refusal=1 status=This client does not know the website's address."))
        << failure_log();
    kemu::graphics::RgbaImage refused;
    EXPECT_TRUE(wait_for([&] { return red_in_status(refused = screenshot(*window)) > 20; }, 10s)) << "the refusal is not red";
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_no_site_refused.png", refused).has_value());
    keyboard->click(coins_button->first, coins_button->second);
    ASSERT_TRUE(wait_for([&] { return logged("store: no site to open path=/checkout"); }, 10s)) << failure_log();

    // 3. Buy on a built-in entry: the dialog says it is not on sale and that it would go to the Store Inbox,
    //    and asks nothing; Cancel closes it.
    keyboard->click(buy->first, buy->second);
    std::optional<std::pair<int, int>> cancel;
    ASSERT_TRUE(wait_for([&] { return (cancel = logged_middle(client_log(), "store: confirm shown", "cancel")).has_value(); }, 10s))
        << failure_log();
    EXPECT_NE(client_log().find("store: confirm shown buy=- "), std::string::npos) << "only Cancel is offered";
    const auto asked = settled_change(opened, *cancel, 8);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "store_no_site_confirm.png", asked).has_value());
    keyboard->click(cancel->first, cancel->second);

    // 4. The store closes with its button; the Store Inbox button opens the inbox the server holds.
    keyboard->click(store_x, store_y);
    ASSERT_TRUE(wait_for([&] { return logged("store: window closed"); }, 10s)) << failure_log();
    const auto [inbox_x, inbox_y] = store_inbox_button_at(*frame);
    keyboard->click(inbox_x, inbox_y);
    ASSERT_TRUE(wait_for([&] { return logged("containers: window shown id=15 "); }, 15s)) << failure_log();
    bool asked_inbox = false;
    for (const auto& m : sent(0x32)) {
        asked_inbox = asked_inbox || (m.size() == 9 && m[1] == 0x35 && std::string(m.begin() + 4, m.end()) == "inbox");
    }
    EXPECT_TRUE(asked_inbox) << "the server was not asked for the Store Inbox";
    save_settled_screenshot(*window, "store_inbox.png");
}

}  // namespace
}  // namespace vandel::testing
