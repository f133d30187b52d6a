// The application's start: the network thread it spawns logs in with the server key the deployment set,
// and a key setting it cannot use is reported while the compiled-in key carries on.

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/support/persist_env.hpp"
#include "net/live_client.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using net::test_support::CountingWaker;
using net::test_support::one_account;

// A fresh RSA key pair: the private half as PEM for the server, the modulus as 512 hexadecimal digits.
struct KeyPair {
    std::string pem;
    std::string modulus_hex;
};

KeyPair fresh_key_pair() {
    KeyPair out;
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (key == nullptr) return out;
    BIO* bio = BIO_new(BIO_s_mem());
    if (PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        out.pem.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(bio);
    BIGNUM* n = nullptr;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1) {
        char* hex = BN_bn2hex(n);
        out.modulus_hex = hex;
        OPENSSL_free(hex);
        BN_free(n);
    }
    EVP_PKEY_free(key);
    return out;
}

class AppStart : public vandel::testing::TempConfigHome {
protected:
    // Starts the application as the platform layer does, then logs in to `server` on its network thread.
    std::optional<net::NetEvent> start_and_log_in(settings::Settings settings, const kemu::testserver::TestServer& server) {
        app = std::make_unique<ClientApp>(std::move(settings));
        app->start(waker);
        if (!app->net) return std::nullopt;
        app->net->send(net::cmd::Login{4711, {"127.0.0.1", server.port()}, kemu::base::Secret("qorv")});
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            const int seen = waker->wakes();
            auto events = app->net->drain();
            if (!events.empty()) return std::move(events.front());
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms || !waker->wait_past(seen, left)) return std::nullopt;
        }
    }

    // The network thread ends once its command sender has gone; it must be gone before the process is.
    void stop_app() {
        if (!app || !app->net) return;
        auto stopped = app->net->stopped;
        app.reset();
        EXPECT_TRUE(stopped->wait_for(10s));
    }

    void TearDown() override {
        stop_app();
        TempConfigHome::TearDown();
    }

    std::shared_ptr<CountingWaker> waker = std::make_shared<CountingWaker>();
    std::unique_ptr<ClientApp> app;
};

TEST_F(AppStart, TheNetworkThreadUsesTheServerKeyOfTheSettingAndTheCompiledInOneWhenTheSettingIsUnusable) {
    const KeyPair deployment = fresh_key_pair();
    ASSERT_EQ(deployment.modulus_hex.size(), 512u);
    struct Case {
        const char* name;
        std::string setting;
        std::optional<std::string> server_pem;  // none: the server key kept with the test server
        bool logs_in;
        bool reported;
    };
    const Case cases[] = {
        {"no setting: the compiled-in key", "", std::nullopt, true, false},
        {"the deployment's own key", deployment.modulus_hex, deployment.pem, true, false},
        {"the deployment's key against a server without it", deployment.modulus_hex, std::nullopt, false, false},
        {"not hexadecimal: reported, the compiled-in key", std::string(512, 'g'), std::nullopt, true, true},
        {"too short: reported, the compiled-in key", deployment.modulus_hex.substr(2), std::nullopt, true, true},
        {"an even number: reported, the compiled-in key", deployment.modulus_hex.substr(0, 511) + "0", std::nullopt,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = one_account();
        script.key_pem = c.server_pem;
        kemu::testserver::TestServer server(script);
        settings::Settings settings;
        settings.rsa_modulus = c.setting;
        vandel::testing::LogCapture log;
        const auto event = start_and_log_in(settings, server);
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(std::holds_alternative<net::ev::CharacterList>(*event), c.logs_in) << "event kind " << event->index();
        EXPECT_EQ(log.contains("error settings: rsa_modulus is not a 2048-bit modulus"), c.reported) << log.text();
        stop_app();
    }
}

}  // namespace
}  // namespace vandel
