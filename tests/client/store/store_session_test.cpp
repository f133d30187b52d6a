// The store's session at login: the worker the drain starts after a character list, its form, when the kept
// token stands in for it, and an answer in flight that stays with the account that asked for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fmt/format.h>

#include "client/app/login/login_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/store/store_ui.hpp"
#include "client/app/store/store_web.hpp"
#include "client/persist/credentials.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/tls_peer.hpp"
#include "support/wait_until.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using vandel::testing::http_ok;
using vandel::testing::HttpRoute;
using vandel::testing::request_body;
using vandel::testing::wait_until;
using vandel::testing::TlsPeer;
using vandel::testing::write_file;
namespace store = app::store;

class StoreSessionAtLogin : public vandel::testing::AppFixture {
protected:
    store::StoreWindow& store_window() const { return app->feature<store::StoreFeature>().window; }
    app::login::LoginFeature& login() const { return app->feature<app::login::LoginFeature>(); }

    // Applies a character list as the drain does after a login.
    void list_arrives() {
        fake_net.push(net::ev::CharacterList{});
        app->woken();
    }
    // Until the session's answer waits in its slot (the worker has delivered it); generous, since the worker
    // thread may start late on a loaded machine.
    bool wait_answer_ready() {
        return wait_until([&] { return store_window().session_rx && store_window().session_rx->ready(); }, 10s);
    }
    std::optional<store::StoreAnswer> wait_answer() {
        if (!wait_answer_ready()) return std::nullopt;
        return store_window().session_rx->try_recv();
    }
};

TEST_F(StoreSessionAtLogin, ACodeOpensASessionWithTheFormInOrderAndTheSiteSlashesTrimmed) {
    write_file(assets() / "update.cfg", "https://play.example.org//\n");
    store_reply = {std::nullopt, Secret("tok"), std::nullopt, 5u, true};
    make_app();
    store_window().token = Secret("old");
    login().form.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    const auto answer = wait_answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->token, Secret("tok"));
    const auto made = posts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].url, "https://play.example.org/api/store/session");
    EXPECT_EQ(made[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                  {"account_number", "1"}, {"password", "qorv"}, {"code", "123456"}, {"device", device_id}}));
    EXPECT_EQ(store_window().token, std::nullopt);
    EXPECT_EQ(app->pending_two_factor, std::nullopt);
    EXPECT_EQ(store_window().credentials->first, "1");
}

TEST_F(StoreSessionAtLogin, WithoutACodeOnlyAKeptTokenStandsForTheAccountAndNoSessionIsAsked) {
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    make_app();
    // A cached token for the same account: no worker.
    store_window().credentials = std::pair{std::string("1"), Secret("qorv")};
    store_window().token = Secret("cached");
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    EXPECT_EQ(store_window().token, Secret("cached"));

    // Another account: the cached token goes; its token file is read, named by the number as checked.
    write_file(config / "store-7.token", "filetoken\n");
    login().form.account = " +007 ";
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    EXPECT_EQ(store_window().token, Secret("filetoken"));

    // No token anywhere: no session is asked for (the password would go with an empty code); the account's
    // number and password identify it to the site instead.
    login().form.account = "8";
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    EXPECT_EQ(store_window().token, std::nullopt);
    const auto form = app->store_auth();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->back().name, "password");

    // A field that is not an account number never names a token file.
    login().form.account = "../7";
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    EXPECT_TRUE(posts().empty());
}

// Account 1 asks for a session with its code; before its answer is applied, 1 logs out and account 8 logs in
// with its kept token and opens the store, all against a local HTTPS site.
TEST_F(StoreSessionAtLogin, AnAnswerInFlightStaysWithTheAccountThatAskedForIt) {
    std::atomic<int> sessions{0};
    const std::vector<HttpRoute> routes = {
        {"POST", "/api/store/session",
         [&](const std::string&) {
             ++sessions;
             return http_ok(R"({"ok":true,"token":"token-of-1","points":900,"vip_until":4000000000})");
         }},
        {"POST", "/api/store/balance",
         [](const std::string& request) {
             return request_body(request).find("token=token-of-8") != std::string::npos
                        ? http_ok(R"({"ok":true,"points":7})")
                        : http_ok(R"({"ok":false,"error":"Who are you?"})");
         }},
        {"GET", "/shop.json", [](const std::string&) { return http_ok(R"({"offers":[]})"); }},
    };
    TlsPeer site(root / "ca.pem", routes, {"store.vandel.test"});
    write_file(assets() / "update.cfg", fmt::format("https://store.vandel.test:{}/\n", site.port()));
    write_file(config / "store-8.token", "token-of-8\n");
    make_app();
    const store::SiteAccess access{root / "ca.pem", {fmt::format("store.vandel.test:{}:127.0.0.1", site.port())}};
    app->services.post_store = [access](const std::string& url, const store::Form& form) { return store::post_store(url, form, access); };
    app->services.fetch_offers = [access](const std::string& url) { return store::fetch_offers(url, access); };
    auto& s = store_window();

    // 1. Account 1 logs in with a code: its session's answer arrives and waits for the window.
    login().form.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    ASSERT_TRUE(wait_answer_ready());
    EXPECT_EQ(sessions.load(), 1);

    // 2. It logs out; account 8 logs in without a code and its kept token stands for it.
    app->screen = Screen::InGame;
    app->logout();
    login().form.account = "8";
    login().form.password = Secret("eight");
    app->submit_login();
    list_arrives();
    EXPECT_EQ(s.token, Secret("token-of-8"));

    // 3. Account 8 opens the store: only its own balance is applied, and its token stays its own.
    app->screen = Screen::InGame;
    app->toggle_store();
    wait_until([&] {
        app->poll_store();
        return !s.balance_rx && !s.offers_rx;
    }, 10s, 5ms);
    EXPECT_FALSE(s.balance_rx);
    EXPECT_EQ(s.coins, 7u);
    EXPECT_EQ(s.vip_until, std::nullopt);
    EXPECT_EQ(s.token, Secret("token-of-8"));
    EXPECT_EQ(persist::load_store_token("8"), Secret("token-of-8"));
    EXPECT_EQ(persist::load_store_token("1"), std::nullopt) << "account 1's answer was dropped with it";
    int balances = 0;
    for (const auto& r : site.requests()) {
        if (!r.starts_with("POST /api/store/balance ")) continue;
        ++balances;
        EXPECT_EQ(request_body(r).find("password="), std::string::npos) << "the token stands for the password";
    }
    EXPECT_EQ(balances, 1);
    EXPECT_EQ(sessions.load(), 1) << "the kept token needs no session";
}

// A purchase that may have gone through unseen (no answer came in time, or its answer was still on its way
// when the account logged out) stays marked for the account it was made for: the account that logs in next
// can buy the same offer at once and is told nothing of it; the first account, logging in again, is told, and
// cannot buy that offer again until the site has told its balance, which a busy site's refusal does not do.
TEST_F(StoreSessionAtLogin, APurchaseInDoubtStaysWithItsAccountAcrossLogouts) {
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    store::StoreOffer rune;
    rune.id = 3;
    rune.description = rune.group = "Mana Rune";
    rune.points = 40;
    store_offers = std::vector<store::StoreOffer>{rune};
    make_app();
    auto& s = store_window();
    const std::string notice = fmt::format(store::no_purchase_answer_text, "Mana Rune");
    const std::string wait_text = fmt::format(store::in_doubt_wait_text, "Mana Rune");

    // The site: account 1's purchase gets no answer, either at once or only once the test lets it go; every
    // other purchase is sold; the balance is refused while the site is busy.
    struct Site {
        std::mutex mutex;
        std::condition_variable changed;
        bool busy = true, late = false, released = false;
        int held = 0;
        std::vector<std::string> buyers;
    } site;
    // However the test ends, no worker is left waiting on the site.
    struct Release {
        Site& site;
        ~Release() {
            std::unique_lock lock(site.mutex);
            site.released = true;
            site.changed.notify_all();
            site.changed.wait_for(lock, 10s, [&] { return site.held == 0; });
        }
    } release{site};
    app->services.post_store = [&site](const std::string& url, const store::Form& form) {
        std::string account;
        for (const auto& f : form) {
            if (f.name == "account_number") account = f.value.expose();
        }
        store::StoreAnswer answer;
        std::unique_lock lock(site.mutex);
        if (url.ends_with("/balance")) {
            answer.ok = !site.busy;
            if (site.busy) answer.text = "Busy.";
            else answer.points = 90;
            return answer;
        }
        site.buyers.push_back(account);
        if (account != "1") {
            answer.ok = true;
            answer.text = "Thank you!";
            return answer;
        }
        if (!site.late) {
            answer.in_doubt = true;
            answer.text = "The Store could not be reached (Timeout was reached).";
            return answer;
        }
        ++site.held;
        site.changed.notify_all();
        site.changed.wait(lock, [&] { return site.released; });
        --site.held;
        site.changed.notify_all();
        answer.ok = true;
        return answer;
    };
    const auto msg = [&](store::StoreMsg::Kind kind, std::uint64_t value = 0) {
        app->apply_ui_message(ui_bridge::UiMsg{store::StoreMsg{kind, value}});
    };
    using Kind = store::StoreMsg::Kind;
    const auto log_in = [&](std::string account, std::string password) {
        login().form.account = std::move(account);
        login().form.password = Secret(std::move(password));
        app->submit_login();
        list_arrives();
        app->screen = Screen::InGame;
    };
    // Applies what the site answers, as the modal band does every frame, until nothing is awaited.
    const auto settled = [&] {
        return wait_until([&] {
            app->render_modal_band(clock.now());
            return !s.offers_rx && !s.balance_rx && !s.purchase_running();
        }, 10s, 2ms);
    };
    const auto open_store = [&] {
        if (s.open) app->toggle_store();
        app->toggle_store();
        return settled();
    };
    const auto buys_of = [&](std::string_view account) {
        std::lock_guard lock(site.mutex);
        return std::ranges::count(site.buyers, account);
    };

    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "its answer still on its way at the logout" : "no answer in time");
        {
            std::lock_guard lock(site.mutex);
            site.late = late;
            site.busy = true;
        }
        const auto bought_by_1 = buys_of("1"), bought_by_8 = buys_of("8");
        // 1. Account 1 buys the rune; no answer comes (in time).
        log_in("1", "qorv");
        ASSERT_TRUE(open_store());
        msg(Kind::ClickBuy, 0);
        msg(Kind::ConfirmPurchase);
        if (late) {
            std::unique_lock lock(site.mutex);
            ASSERT_TRUE(site.changed.wait_for(lock, 10s, [&] { return site.held == 1; }));
        } else {
            ASSERT_TRUE(settled());
            // The balance asked after it is refused: the notice stays.
            EXPECT_EQ(s.status, notice);
        }
        EXPECT_EQ(buys_of("1"), bought_by_1 + 1);

        // 2. Account 1 logs out; account 8 logs in: nothing is told, and the rune is bought at once.
        app->logout();
        log_in("8", "eight");
        EXPECT_EQ(s.status, std::nullopt);
        ASSERT_TRUE(open_store());
        EXPECT_EQ(s.status, "Busy.") << "the site's own refusal, nothing of account 1's purchase";
        msg(Kind::ClickBuy, 0);
        ASSERT_TRUE(s.confirm);
        msg(Kind::ConfirmPurchase);
        ASSERT_TRUE(settled());
        EXPECT_EQ(s.status, "Thank you!");
        EXPECT_EQ(buys_of("8"), bought_by_8 + 1);

        // 3. Account 1 logs in again: told at once and in the store, whose busy balance hides nothing; the rune
        //    is not bought again.
        app->logout();
        log_in("1", "qorv");
        EXPECT_EQ(s.status, notice);
        ASSERT_TRUE(open_store());
        EXPECT_EQ(store::status_text(s), notice);
        msg(Kind::ClickBuy, 0);
        EXPECT_FALSE(s.confirm);
        EXPECT_EQ(s.status, wait_text);
        app->buy_store_offer(rune);
        EXPECT_FALSE(s.purchase_running());
        EXPECT_EQ(buys_of("1"), bought_by_1 + 1);

        // 4. Once the site has told the balance, the rune can be bought again.
        {
            std::lock_guard lock(site.mutex);
            site.busy = false;
        }
        ASSERT_TRUE(open_store());
        EXPECT_EQ(s.coins, 90u);
        msg(Kind::ClickBuy, 0);
        EXPECT_TRUE(s.confirm);
        msg(Kind::CancelPurchase);
        app->logout();
        {
            std::unique_lock lock(site.mutex);
            site.released = true;
            site.changed.notify_all();
            ASSERT_TRUE(site.changed.wait_for(lock, 10s, [&] { return site.held == 0; }));
            site.released = false;
        }
    }
}

TEST_F(StoreSessionAtLogin, NoSiteOrNoPasswordStartsNoWorker) {
    make_app();
    login().form.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    login().form.password.clear();
    list_arrives();
    EXPECT_EQ(store_window().session_rx, std::nullopt);
    EXPECT_TRUE(posts().empty());
}

}  // namespace
}  // namespace vandel
