// The store's session at login: the worker the drain starts after a character list, its form, when the kept
// token stands in for it, and an answer in flight that stays with the account that asked for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <fmt/format.h>

#include "client/app/login/login_feature.hpp"
#include "client/app/store/store_feature.hpp"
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
    // Applies a character list as the drain does after a login.
    void list_arrives() {
        fake_net.push(net::ev::CharacterList{});
        app->woken();
    }
    // Until the session's answer waits in its slot (the worker has delivered it); generous, since the worker
    // thread may start late on a loaded machine.
    bool wait_answer_ready() {
        return wait_until([&] { return app->store->window.session_rx && app->store->window.session_rx->ready(); }, 10s);
    }
    std::optional<store::StoreAnswer> wait_answer() {
        if (!wait_answer_ready()) return std::nullopt;
        return app->store->window.session_rx->try_recv();
    }
};

TEST_F(StoreSessionAtLogin, ACodeOpensASessionWithTheFormInOrderAndTheSiteSlashesTrimmed) {
    write_file(assets() / "update.cfg", "https://play.example.org//\n");
    store_reply = {std::nullopt, Secret("tok"), std::nullopt, 5u, true};
    make_app();
    app->store->window.token = Secret("old");
    app->login->form.two_factor = Secret("123456");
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
    EXPECT_EQ(app->store->window.token, std::nullopt);
    EXPECT_EQ(app->pending_two_factor, std::nullopt);
    EXPECT_EQ(app->store->window.credentials->first, "1");
}

TEST_F(StoreSessionAtLogin, WithoutACodeOnlyAKeptTokenStandsForTheAccountAndNoSessionIsAsked) {
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    make_app();
    // A cached token for the same account: no worker.
    app->store->window.credentials = std::pair{std::string("1"), Secret("qorv")};
    app->store->window.token = Secret("cached");
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
    EXPECT_EQ(app->store->window.token, Secret("cached"));

    // Another account: the cached token goes; its token file is read, named by the number as checked.
    write_file(config / "store-7.token", "filetoken\n");
    app->login->form.account = " +007 ";
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
    EXPECT_EQ(app->store->window.token, Secret("filetoken"));

    // No token anywhere: no session is asked for (the password would go with an empty code); the account's
    // number and password identify it to the site instead.
    app->login->form.account = "8";
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
    EXPECT_EQ(app->store->window.token, std::nullopt);
    const auto form = app->store_auth();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->back().name, "password");

    // A field that is not an account number never names a token file.
    app->login->form.account = "../7";
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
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
    auto& s = app->store->window;

    // 1. Account 1 logs in with a code: its session's answer arrives and waits for the window.
    app->login->form.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    ASSERT_TRUE(wait_answer_ready());
    EXPECT_EQ(sessions.load(), 1);

    // 2. It logs out; account 8 logs in without a code and its kept token stands for it.
    app->screen = Screen::InGame;
    app->logout();
    app->login->form.account = "8";
    app->login->form.password = Secret("eight");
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

TEST_F(StoreSessionAtLogin, NoSiteOrNoPasswordStartsNoWorker) {
    make_app();
    app->login->form.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    app->login->form.password.clear();
    list_arrives();
    EXPECT_EQ(app->store->window.session_rx, std::nullopt);
    EXPECT_TRUE(posts().empty());
}

}  // namespace
}  // namespace vandel
