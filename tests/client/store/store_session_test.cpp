// The store's session request: the form, the answer, the worker the drain starts after a login, and the
// request itself against a loopback HTTPS peer whose certificate authority only the test knows.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/app/store/store_session.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/tls_peer.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using vandel::testing::TlsPeer;
using vandel::testing::write_file;
namespace store = app::store;

std::string http_ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST(StoreForm, FieldsAreFormEncodedInOrder) {
    const store::Form form{{"account_number", Secret("42")}, {"password", Secret("a b&c=d/\xc3\xa9~*")}, {"code", Secret()}};
    EXPECT_EQ(store::encode_form(form), "account_number=42&password=a+b%26c%3Dd%2F%C3%A9~*&code=");
}

TEST(StoreForm, AnswersAreReadMemberByMember) {
    struct Case {
        std::string body;
        store::StoreAnswer answer;
    };
    const std::vector<Case> cases = {
        {R"({"ok":true,"message":"hi","error":"no","points":12,"token":"t","vip_until":-5})",
         {-5, Secret("t"), "hi", 12u, true}},
        {R"({"ok":false,"message":"hi","error":"no","points":4294967296,"vip_until":1.5})",
         {std::nullopt, std::nullopt, "no", std::nullopt, false}},
        {R"({"ok":"yes","token":7})", {}},
        {"[1,2]", {}},
        {"<html>", {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(store::parse_answer(c.body), c.answer) << c.body;
}

class StoreHttps : public vandel::testing::TempConfigHome {
protected:
    std::filesystem::path ca() const { return root / "ca.pem"; }
};

TEST_F(StoreHttps, TheSessionRequestReachesAnHttpsPeerThatTheGivenAuthorityVouchesFor) {
    TlsPeer peer(ca(), http_ok(R"({"ok":true,"token":"abc","points":30})"));
    const std::string url = "https://localhost:" + std::to_string(peer.port()) + "/api/store/session";
    const store::Form form{{"account_number", Secret("42")}, {"password", Secret("p w")}, {"code", Secret("123456")}};

    const auto answer = store::post_store(url, form, {ca(), 10});
    EXPECT_TRUE(answer.ok) << answer.text.value_or("");
    EXPECT_EQ(answer.token, Secret("abc"));
    EXPECT_EQ(answer.points, 30u);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("POST /api/store/session HTTP/1.1\r\n")) << requests[0];
    EXPECT_NE(requests[0].find("User-Agent: vandel-client\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Accept: application/json\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_TRUE(requests[0].ends_with("\r\n\r\naccount_number=42&password=p+w&code=123456")) << requests[0];
}

TEST_F(StoreHttps, CredentialsNeverGoToAnUnverifiedPeerPlainHttpOrARedirect) {
    {
        // The system's authorities do not know the test's.
        TlsPeer peer(ca(), http_ok(R"({"ok":true})"));
        const auto answer = store::post_store("https://localhost:" + std::to_string(peer.port()) + "/x",
                                              {{"password", Secret("pw")}});
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.text->starts_with("The Store could not be reached (")) << *answer.text;
        EXPECT_TRUE(peer.requests().empty());
    }
    {
        TlsPeer peer(ca(), http_ok(R"({"ok":true})"));
        const auto answer = store::post_store("http://localhost:" + std::to_string(peer.port()) + "/x",
                                              {{"password", Secret("pw")}}, {ca(), 10});
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.text, store::not_https_text);
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(peer.connections(), 0);
    }
    {
        TlsPeer peer(ca(), "HTTP/1.1 307 Temporary Redirect\r\nLocation: https://localhost:1/steal\r\n"
                           "Content-Length: 0\r\nConnection: close\r\n\r\n");
        const auto answer = store::post_store("https://localhost:" + std::to_string(peer.port()) + "/x",
                                              {{"password", Secret("pw")}}, {ca(), 10});
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.text, "The Store sent an answer this client cannot read.");
        EXPECT_EQ(peer.requests().size(), 1u);
    }
}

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
            if (app->store_session_rx && app->store_session_rx->ready()) return app->store_session_rx->try_recv();
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
};

TEST_F(StoreSessionAtLogin, ACodeOpensASessionWithTheFormInOrderAndTheSiteSlashesTrimmed) {
    write_file(assets() / "update.cfg", "https://play.example.org//\n");
    store_reply = {std::nullopt, Secret("tok"), std::nullopt, 5u, true};
    make_app();
    app->store_token = Secret("old");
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
    EXPECT_EQ(app->store_token, std::nullopt);
    EXPECT_EQ(app->pending_two_factor, std::nullopt);
    EXPECT_EQ(app->store_login->first, "1");
}

TEST_F(StoreSessionAtLogin, WithoutACodeAKeptTokenIsUsedAndOnlyNoTokenAtAllOpensASession) {
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    make_app();
    // A cached token for the same account: no worker.
    app->store_login = std::pair{std::string("1"), Secret("qorv")};
    app->store_token = Secret("cached");
    list_arrives();
    EXPECT_EQ(app->store_session_rx, std::nullopt);
    EXPECT_EQ(app->store_token, Secret("cached"));

    // Another account: the cached token goes; its token file is read, named by the number as checked.
    write_file(config / "store-7.token", "filetoken\n");
    app->login.account = " +007 ";
    list_arrives();
    EXPECT_EQ(app->store_session_rx, std::nullopt);
    EXPECT_EQ(app->store_token, Secret("filetoken"));

    // No token anywhere: a session with an empty code.
    app->login.account = "8";
    list_arrives();
    ASSERT_TRUE(wait_answer());
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].fields[2], (std::pair<std::string, std::string>{"code", ""}));

    // A field that is not an account number never names a token file.
    app->store_session_rx.reset();
    app->login.account = "../7";
    list_arrives();
    EXPECT_EQ(app->store_session_rx, std::nullopt);
    EXPECT_EQ(posts().size(), 1u);
}

TEST_F(StoreSessionAtLogin, NoSiteOrNoPasswordStartsNoWorker) {
    make_app();
    app->login.two_factor = Secret("123456");
    app->submit_login();
    list_arrives();
    EXPECT_EQ(app->store_session_rx, std::nullopt);
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    app->login.password.clear();
    list_arrives();
    EXPECT_EQ(app->store_session_rx, std::nullopt);
    EXPECT_TRUE(posts().empty());
}

}  // namespace
}  // namespace vandel
