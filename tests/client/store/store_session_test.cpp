// The store's session at login: the worker the drain starts after a character list, its form, and when the
// kept token stands in for it.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/app/store/store_web.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using vandel::testing::write_file;
namespace store = app::store;

class StoreSessionAtLogin : public vandel::testing::AppFixture {
protected:
    // Applies a character list as the drain does after a login.
    void list_arrives() {
        fake_net.push(net::ev::CharacterList{});
        app->woken();
    }
    std::optional<store::StoreAnswer> wait_answer() {
        // Generous: the worker thread may start late on a loaded machine.
        for (int i = 0; i < 2000; ++i) {
            if (app->store_window.session_rx && app->store_window.session_rx->ready()) return app->store_window.session_rx->try_recv();
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
};

TEST_F(StoreSessionAtLogin, ACodeOpensASessionWithTheFormInOrderAndTheSiteSlashesTrimmed) {
    write_file(assets() / "update.cfg", "https://play.example.org//\n");
    store_reply = {std::nullopt, Secret("tok"), std::nullopt, 5u, true};
    make_app();
    app->store_window.token = Secret("old");
    app->login.two_factor = Secret("123456");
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
    EXPECT_EQ(app->store_window.token, std::nullopt);
    EXPECT_EQ(app->pending_two_factor, std::nullopt);
    EXPECT_EQ(app->store_window.credentials->first, "1");
}

TEST_F(StoreSessionAtLogin, WithoutACodeAKeptTokenIsUsedAndOnlyNoTokenAtAllOpensASession) {
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    make_app();
    // A cached token for the same account: no worker.
    app->store_window.credentials = std::pair{std::string("1"), Secret("qorv")};
    app->store_window.token = Secret("cached");
    list_arrives();
    EXPECT_EQ(app->store_window.session_rx, std::nullopt);
    EXPECT_EQ(app->store_window.token, Secret("cached"));

    // Another account: the cached token goes; its token file is read, named by the number as checked.
    write_file(config / "store-7.token", "filetoken\n");
    app->login.account = " +007 ";
    list_arrives();
    EXPECT_EQ(app->store_window.session_rx, std::nullopt);
    EXPECT_EQ(app->store_window.token, Secret("filetoken"));

    // No token anywhere: a session with an empty code.
    app->login.account = "8";
    list_arrives();
    ASSERT_TRUE(wait_answer());
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].fields[2], (std::pair<std::string, std::string>{"code", ""}));

    // A field that is not an account number never names a token file.
    app->store_window.session_rx.reset();
    app->login.account = "../7";
    list_arrives();
    EXPECT_EQ(app->store_window.session_rx, std::nullopt);
    EXPECT_EQ(posts().size(), 1u);
}

TEST_F(StoreSessionAtLogin, NoSiteOrNoPasswordStartsNoWorker) {
    make_app();
    app->login.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    EXPECT_EQ(app->store_window.session_rx, std::nullopt);
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    app->login.password.clear();
    list_arrives();
    EXPECT_EQ(app->store_window.session_rx, std::nullopt);
    EXPECT_TRUE(posts().empty());
}

}  // namespace
}  // namespace vandel
