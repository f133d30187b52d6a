// The store in the application: opening and closing the window (the offer list and the balance), the
// identifying form, the purchase's checks and its own answer slot, what each answer changes (the two-factor
// refusal among them), the window's messages and the site's pages, and the account forgotten at logout.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "client/app/store/store.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "client/persist/credentials.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/tls_peer.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using vandel::testing::write_file;
namespace store = app::store;
using Kind = store::StoreMsg::Kind;
using Fields = std::vector<std::pair<std::string, std::string>>;
using vandel::testing::http_ok;
using vandel::testing::HttpRoute;
using vandel::testing::request_body;
using vandel::testing::TlsPeer;

store::StoreOffer offer(std::uint32_t id, std::string description, std::uint32_t points, store::StoreTab tab) {
    store::StoreOffer o;
    o.id = id;
    o.description = std::move(description);
    o.group = o.description;
    o.points = points;
    o.tab = tab;
    return o;
}

class StoreApp : public vandel::testing::AppFixture {
protected:
    store::StoreWindow& store_window() const { return app->feature<store::StoreFeature>().window; }
    void SetUp() override {
        AppFixture::SetUp();
        write_file(assets() / "update.cfg", "https://play.example.org//\n");
    }
    void msg(Kind kind, std::uint64_t value = 0) {
        app->apply_ui_message(ui_bridge::UiMsg{store::StoreMsg{kind, value}});
    }
    void log_in(std::string account = "4711", std::string password = "pw") {
        store_window().credentials = std::pair{std::move(account), Secret(std::move(password))};
    }
    // Polls the store's workers as the modal band does, until `done` holds.
    bool poll_until(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            app->poll_store();
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    bool idle() {
        const auto& s = store_window();
        return !s.offers_rx && !s.balance_rx && !s.purchase_rx && !s.session_rx;
    }
};

TEST_F(StoreApp, OpeningAsksForTheListEveryTimeAndTheBalanceOnlyForAKnownAccount) {
    store_offers = std::vector<store::StoreOffer>{offer(7, "Mana Rune", 40, store::StoreTab::Runes)};
    store_reply = {1800000000, Secret("ignored"), std::nullopt, 250u, true};
    make_app();
    auto& s = store_window();

    // Nothing beyond the device known: the list, but no balance.
    app->toggle_store();
    EXPECT_TRUE(s.open);
    EXPECT_TRUE(std::holds_alternative<store::OffersLoading>(s.offers));
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(fetches(), (std::vector<std::string>{"https://play.example.org//"}));
    EXPECT_TRUE(posts().empty());
    ASSERT_TRUE(std::holds_alternative<store::OffersLoaded>(s.offers));
    EXPECT_EQ(std::get<store::OffersLoaded>(s.offers).offers.size(), 1u);

    // Closing keeps what was learnt; opening again asks again, now with the balance (its token is not taken).
    s.confirm = offer(1, "x", 1, store::StoreTab::Useful);
    app->toggle_store();
    EXPECT_FALSE(s.open);
    EXPECT_FALSE(s.confirm);
    log_in();
    s.status = "old news";
    app->toggle_store();
    EXPECT_EQ(s.status, std::nullopt);
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(fetches().size(), 2u);
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].url, "https://play.example.org/api/store/balance");
    EXPECT_EQ(s.coins, 250u);
    EXPECT_EQ(s.vip_until, 1800000000);
    EXPECT_EQ(s.token, std::nullopt);
    EXPECT_EQ(s.status, std::nullopt) << "an answer without a text leaves the status";

    // Without a site address nothing is asked and the list says why.
    std::filesystem::remove(assets() / "update.cfg");
    app->toggle_store();
    app->toggle_store();
    EXPECT_EQ(s.offers, store::StoreOffers(store::OffersFailed{store::no_site_text}));
    EXPECT_EQ(fetches().size(), 2u);
}

TEST_F(StoreApp, TheIdentifyingFormSendsThePasswordOnlyWhileNoTokenStandsForIt) {
    make_app();
    struct Case {
        std::string what;
        std::optional<std::string> token;
        bool credentials;
        std::optional<Fields> form;
    };
    const std::vector<Case> cases = {
        {"only the device", std::nullopt, false, std::nullopt},
        {"a token", "tok", false, Fields{{"device", device_id}, {"token", "tok"}}},
        {"an account without a token", std::nullopt, true,
         Fields{{"device", device_id}, {"account_number", "4711"}, {"password", "pw"}}},
        {"an account with its token", "tok", true,
         Fields{{"device", device_id}, {"token", "tok"}, {"account_number", "4711"}}},
    };
    for (const auto& c : cases) {
        store_window().token = c.token ? std::optional(Secret(*c.token)) : std::nullopt;
        store_window().credentials.reset();
        if (c.credentials) log_in();
        const auto form = app->store_auth();
        std::optional<Fields> fields;
        if (form) {
            fields.emplace();
            for (const auto& f : *form) fields->emplace_back(f.name, f.value.expose());
        }
        EXPECT_EQ(fields, c.form) << c.what;
    }
}

TEST_F(StoreApp, APurchaseIsCheckedBeforeItGoesOut) {
    make_app();
    auto& s = store_window();
    const auto ruby = offer(9, "Ruby Rune", 50, store::StoreTab::Runes);
    auto unlisted = ruby;
    unlisted.id.reset();
    struct Case {
        std::string what;
        store::StoreOffer entry;
        bool logged_in;
        std::optional<std::uint32_t> coins;
        bool site;
        std::string status;
    };
    const Case cases[] = {
        {"not on sale", unlisted, true, 500u, true, store::not_on_sale_text},
        {"nobody to buy for", ruby, false, 500u, true, store::log_in_again_text},
        {"too few coins", ruby, true, 49u, true, "Not enough coins: Ruby Rune costs 50, you have 49."},
        {"no site", ruby, true, 50u, false, store::no_site_text},
        {"bought", ruby, true, 50u, true, "Buying Ruby Rune\u2026"},
    };
    for (const auto& c : cases) {
        s.credentials.reset();
        if (c.logged_in) log_in();
        s.coins = c.coins;
        if (c.site) write_file(assets() / "update.cfg", "https://play.example.org/\n");
        else std::filesystem::remove(assets() / "update.cfg");
        app->buy_store_offer(c.entry);
        EXPECT_EQ(s.status, c.status) << c.what;
    }
    ASSERT_TRUE(poll_until([&] { return posts().size() == 1 && idle(); }));
    EXPECT_EQ(posts()[0].url, "https://play.example.org/api/store/buy");
    EXPECT_EQ(posts()[0].fields, (Fields{{"device", device_id}, {"account_number", "4711"}, {"password", "pw"}, {"offer_id", "9"}}));
}

TEST_F(StoreApp, APurchaseKeepsItsAnswerThroughReopeningAndTheBalanceAndNoSecondOneStarts) {
    store_offers = std::vector<store::StoreOffer>{offer(7, "Mana Rune", 40, store::StoreTab::Useful),
                                                  offer(8, "Fire Rune", 30, store::StoreTab::Useful)};
    make_app();
    // The purchase's worker waits until the test lets it answer; the balance answers at once.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    app->services.post_store = [&](const std::string& url, const store::Form&) {
        store::StoreAnswer answer;
        answer.ok = true;
        if (url.ends_with("/buy")) {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
            answer.text = "Thank you!";
            answer.points = 60;
        } else {
            answer.points = 100;
        }
        return answer;
    };
    auto& s = store_window();
    log_in();
    app->toggle_store();
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(s.coins, 100u);

    msg(Kind::ClickBuy, 0);
    ASSERT_TRUE(s.confirm);
    msg(Kind::ConfirmPurchase);
    EXPECT_EQ(s.status, "Buying Mana Rune\u2026");
    ASSERT_TRUE(s.purchase_running());

    // Closed and opened again: the balance comes, the purchase is still awaited.
    app->toggle_store();
    app->toggle_store();
    ASSERT_TRUE(poll_until([&] { return !s.balance_rx && !s.offers_rx; }));
    EXPECT_TRUE(s.purchase_running());
    // No second purchase meanwhile, from the list or from a confirmation.
    msg(Kind::ClickBuy, 1);
    EXPECT_EQ(s.status, store::wait_purchase_text);
    EXPECT_FALSE(s.confirm);
    app->buy_store_offer(offer(8, "Fire Rune", 30, store::StoreTab::Useful));
    EXPECT_EQ(s.status, store::wait_purchase_text);

    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(poll_until([&] { return !s.purchase_running(); }));
    EXPECT_EQ(s.status, "Thank you!");
    EXPECT_EQ(s.coins, 60u);
}

// Purchases against a local HTTPS site: whatever the site answers, or when it does not answer at all, the
// status line ends in words, and an unanswered purchase is not repeated before the balance was told again.
TEST_F(StoreApp, APurchaseAlwaysEndsInWordsAndOneWithoutAnAnswerIsNotRepeatedUntilTheBalanceCame) {
    std::atomic<int> balances{0};
    std::atomic<bool> site_answers_balance{true};
    const std::vector<HttpRoute> routes = {
        {"POST", "/api/store/buy",
         [](const std::string& request) {
             const std::string body = request_body(request);
             if (body.ends_with("offer_id=1")) return http_ok(R"({"ok":false})");
             if (body.ends_with("offer_id=2")) return http_ok(R"({"ok":true,"points":60})");
             return http_ok(R"({"ok":true,"message":"Thank you!"})");
         }},
        {"POST", "/api/store/slow/buy", [](const std::string&) { return http_ok(R"({"ok":true})"); }, 3s},
        {"POST", "/api/store/balance",
         [&](const std::string&) {
             ++balances;
             return site_answers_balance ? http_ok(R"({"ok":true,"points":55})") : http_ok(R"({"ok":false,"error":"Busy."})");
         }},
    };
    TlsPeer site(root / "ca.pem", routes, {"store.vandel.test"});
    write_file(assets() / "update.cfg", fmt::format("https://store.vandel.test:{}/\n", site.port()));
    store_offers = std::vector<store::StoreOffer>{offer(3, "Offer 3", 10, store::StoreTab::Useful)};
    make_app();
    const store::SiteAccess access{root / "ca.pem", {fmt::format("store.vandel.test:{}:127.0.0.1", site.port())}};
    // The third offer is bought from a path that answers too late for the client's limit.
    app->services.post_store = [access](const std::string& url, const store::Form& form) {
        const bool late = form.back().value.expose() == "3";
        const std::string to = late ? std::string(url).insert(url.rfind("/buy"), "/slow") : url;
        return store::post_store(to, form, access, 400ms);
    };
    auto& s = store_window();
    log_in();
    s.open = true;
    s.coins = 100;
    const auto buy = [&](std::uint32_t id) {
        app->buy_store_offer(offer(id, fmt::format("Offer {}", id), 10, store::StoreTab::Useful));
        return poll_until([&] { return !s.purchase_running() && !s.balance_rx; });
    };

    // What the site said, in words, whatever it left out.
    struct Case {
        std::uint32_t id;
        std::string status;
        std::uint32_t coins;
    };
    const Case cases[] = {
        {1, "The Store did not sell Offer 1.", 100},
        {2, "Offer 2 is bought.", 60},
        {4, "Thank you!", 60},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(buy(c.id)) << c.id;
        EXPECT_EQ(s.status, c.status) << c.id;
        EXPECT_EQ(s.coins, c.coins) << c.id;
    }
    EXPECT_EQ(balances.load(), 0);
    EXPECT_TRUE(fake_net.commands().empty());

    // No answer in time: perhaps bought; the balance and the Store Inbox are asked again.
    site_answers_balance = false;
    ASSERT_TRUE(buy(3));
    EXPECT_EQ(s.status, "Offer 3 may have been bought: the Store's answer never came. Look at your coins and your Store Inbox.")
        << "a busy site's refusal of the balance does not hide it";
    EXPECT_TRUE(s.in_doubt_for(3));
    EXPECT_EQ(balances.load(), 1);
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<net::cmd::OpenStoreInbox>(sent[0]));

    // The same offer is not bought again while the balance is untold, from the list or directly; others are.
    s.offers = store::OffersLoaded{{offer(3, "Offer 3", 10, store::StoreTab::Useful)}};
    msg(Kind::ClickBuy, 0);
    EXPECT_FALSE(s.confirm);
    EXPECT_EQ(s.status, "Offer 3 may already be bought: wait until the Store has told your coins again.");
    app->buy_store_offer(offer(3, "Offer 3", 10, store::StoreTab::Useful));
    EXPECT_FALSE(s.purchase_running());
    ASSERT_TRUE(buy(2));
    EXPECT_EQ(s.status, "Offer 2 is bought.");

    // Once the site told the balance, it may be bought again.
    site_answers_balance = true;
    app->toggle_store();
    app->toggle_store();
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(s.coins, 55u);
    EXPECT_FALSE(s.in_doubt_for(3));
    msg(Kind::ClickBuy, 0);
    EXPECT_TRUE(s.confirm);

    // A worker that ends without any answer is in doubt the same way.
    app->services.start_thread = [](std::function<void()>) -> std::expected<void, std::string> { return {}; };
    app->buy_store_offer(offer(5, "Offer 5", 10, store::StoreTab::Useful));
    app->poll_store();
    EXPECT_EQ(s.status, "Offer 5 may have been bought: the Store's answer never came. Look at your coins and your Store Inbox.");
    EXPECT_TRUE(s.in_doubt_for(5));
}

TEST_F(StoreApp, AnswersChangeCoinsTimeStatusAndTheTokenAsTheirKindAllows) {
    make_app();
    auto& s = store_window();
    s.open = true;
    const auto deliver = [&](std::optional<net::Receiver<store::StoreAnswer>>& slot, store::StoreAnswer answer) {
        auto [tx, rx] = net::make_channel<store::StoreAnswer>();
        tx.send(std::move(answer));
        slot = std::move(rx);
        app->render_modal_band(clock.now());
        EXPECT_FALSE(slot);
    };
    // A session's token is kept and saved for the account; its refusal text shows.
    log_in();
    deliver(s.session_rx, {77, Secret("t0ken"), "Wrong code.", 5u, false});
    EXPECT_EQ(s.token, Secret("t0ken"));
    EXPECT_EQ(persist::load_store_token("4711"), Secret("t0ken"));
    EXPECT_EQ(s.status, "Wrong code.");
    EXPECT_EQ(s.coins, 5u);
    EXPECT_EQ(s.vip_until, 77);
    // A balance's token is not taken.
    deliver(s.balance_rx, {std::nullopt, Secret("other"), std::nullopt, 6u, true});
    EXPECT_EQ(s.token, Secret("t0ken"));
    EXPECT_EQ(s.coins, 6u);

    // A refusal asking for the two-factor code again forgets the token and its file; the word is matched
    // exactly, and without a token only the text shows.
    struct Case {
        std::string what;
        bool token;
        std::string text;
        bool forgotten;
    };
    const Case cases[] = {
        {"capitalised: not the word", true, "Two-factor code needed.", false},
        {"the word", true, "Your two-factor code expired.", true},
        {"no token held", false, "Your two-factor code expired.", false},
    };
    for (const auto& c : cases) {
        s.token = c.token ? std::optional(Secret("t0ken")) : std::nullopt;
        persist::save_store_token("4711", s.token);
        deliver(s.purchase_rx, {std::nullopt, std::nullopt, c.text, std::nullopt, false});
        EXPECT_EQ(s.status, c.text) << c.what;
        EXPECT_EQ(!s.token && c.token, c.forgotten) << c.what;
        EXPECT_EQ(!persist::load_store_token("4711") && c.token, c.forgotten) << c.what;
    }

    // Workers that end without answering: the offer list says so, the others are dropped silently.
    s.status = "kept";
    {
        auto [tx, rx] = net::make_channel<store::OffersResult>();
        s.offers_rx = std::move(rx);
        auto [btx, brx] = net::make_channel<store::StoreAnswer>();
        s.balance_rx = std::move(brx);
    }
    app->render_modal_band(clock.now());
    EXPECT_EQ(s.offers, store::StoreOffers(store::OffersFailed{store::no_answer_text}));
    EXPECT_FALSE(s.balance_rx);
    EXPECT_EQ(s.status, "kept");

    // A worker that cannot start answers as a site that cannot be reached.
    app->services.start_thread = [](std::function<void()>) -> std::expected<void, std::string> {
        return std::unexpected("no threads left");
    };
    s.open = false;
    app->toggle_store();
    app->render_modal_band(clock.now());
    EXPECT_EQ(s.offers, store::StoreOffers(store::OffersFailed{"the Store could not be reached (no threads left)"}));
    EXPECT_EQ(s.status, "The Store could not be reached (no threads left).");
}

TEST_F(StoreApp, TabsProductsAndVariantsAreChosenByIndexAndBadIndicesChangeNothing) {
    store::StoreOffer a30 = offer(1, "A large", 30, store::StoreTab::Runes), a10 = offer(2, "A small", 10, store::StoreTab::Runes),
                      a10b = offer(3, "A tiny", 10, store::StoreTab::Runes), b = offer(4, "B", 5, store::StoreTab::Runes);
    for (auto* o : {&a30, &a10, &a10b}) o->group = "A";
    make_app();
    auto& s = store_window();
    s.offers = store::OffersLoaded{{a30, a10, a10b, b}};
    msg(Kind::SelectStoreTab, 1);
    EXPECT_EQ(s.tab, store::StoreTab::Runes);

    // A variant with no product chosen pins the tab's first product.
    msg(Kind::SelectStoreVariant, 2);
    EXPECT_EQ(s.group, "A");
    EXPECT_EQ(s.variant, 2u);
    // The product already chosen keeps its variant; another starts on its cheapest, the first of equals.
    msg(Kind::SelectStoreGroup, 0);
    EXPECT_EQ(s.variant, 2u);
    msg(Kind::SelectStoreGroup, 1);
    EXPECT_EQ(s.group, "B");
    EXPECT_EQ(s.variant, 0u);
    msg(Kind::SelectStoreGroup, 0);
    EXPECT_EQ(s.variant, 1u);

    // Out of range: nothing.
    msg(Kind::SelectStoreGroup, 2);
    msg(Kind::SelectStoreTab, 6);
    msg(Kind::ClickBuy, 4);
    EXPECT_EQ(s.group, "A");
    EXPECT_EQ(s.tab, store::StoreTab::Runes);
    EXPECT_FALSE(s.confirm);
    // A variant past the product's end is kept and read as the first.
    msg(Kind::SelectStoreVariant, 9);
    EXPECT_EQ(s.variant, 9u);
    EXPECT_EQ(s.selected_offer()->second, a30);

    // Another tab forgets the product and the variant.
    msg(Kind::SelectStoreTab, 0);
    EXPECT_EQ(s.group, std::nullopt);
    EXPECT_EQ(s.variant, 0u);
}

TEST_F(StoreApp, ChoosingConfirmingAndTheSitesPages) {
    make_app();
    auto& s = store_window();
    s.tab = store::StoreTab::Runes;
    auto owned = offer(5, "Training Dummy (Store Inbox)", 400, store::StoreTab::Runes);
    owned.product = 65103;
    auto unlisted = offer(6, "Gift", 20, store::StoreTab::Runes);
    unlisted.id.reset();
    s.offers = store::OffersLoaded{{offer(7, "Mana Rune", 40, store::StoreTab::Runes), owned, unlisted}};
    s.owned = {65103};
    log_in();

    // An owned entry points at the Store Inbox.
    msg(Kind::ClickBuy, 1);
    EXPECT_EQ(s.status, store::in_inbox_text);
    EXPECT_TRUE(s.inbox_hint);
    EXPECT_FALSE(s.confirm);
    // An entry not on sale can be chosen, but confirming it buys nothing and says nothing.
    msg(Kind::ClickBuy, 2);
    EXPECT_EQ(s.status, std::nullopt);
    EXPECT_EQ(s.confirm, unlisted);
    msg(Kind::ConfirmPurchase);
    EXPECT_FALSE(s.confirm);
    EXPECT_EQ(s.status, std::nullopt);
    // Cancel drops the entry waiting.
    msg(Kind::ClickBuy, 0);
    msg(Kind::CancelPurchase);
    EXPECT_FALSE(s.confirm);

    // Too few coins: confirming opens the page to buy coins instead.
    s.coins = 39;
    msg(Kind::ClickBuy, 0);
    msg(Kind::ConfirmPurchase);
    EXPECT_FALSE(s.purchase_running());
    msg(Kind::OpenShopSite);
    msg(Kind::OpenCheckoutSite);
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://play.example.org/checkout"},
                                                              {"xdg-open", "https://play.example.org/shop"},
                                                              {"xdg-open", "https://play.example.org/checkout"}}));
    // Enough coins: the purchase starts.
    s.coins = 40;
    msg(Kind::ClickBuy, 0);
    msg(Kind::ConfirmPurchase);
    EXPECT_TRUE(s.purchase_running());
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(posts().size(), 1u);

    // Without a site no page opens, and each button says why; a browser that cannot start is named too.
    std::filesystem::remove(assets() / "update.cfg");
    for (const auto kind : {Kind::OpenShopSite, Kind::OpenCheckoutSite}) {
        s.status.reset();
        msg(kind);
        EXPECT_EQ(s.status, store::no_site_text);
    }
    s.coins = 1;
    msg(Kind::ClickBuy, 0);
    s.status.reset();
    msg(Kind::ConfirmPurchase);
    EXPECT_EQ(s.status, store::no_site_text) << "too few coins: the checkout page cannot open either";
    EXPECT_EQ(started.size(), 3u);
    write_file(assets() / "update.cfg", "https://play.example.org/\n");
    app->services.start_process = [](const std::vector<std::string>&) -> std::expected<void, std::string> {
        return std::unexpected("no xdg-open");
    };
    msg(Kind::OpenShopSite);
    EXPECT_EQ(s.status, store::no_browser_text);
}

TEST_F(StoreApp, TheEquipmentPanelsButtonOpensTheStoreAndLoggingOutForgetsTheAccount) {
    make_app();
    auto& s = store_window();
    app->screen = Screen::InGame;
    const ui_bridge::UiMsg store_button{chrome::dock_panel::PanelMsg{chrome::dock_panel::PanelMsg::Kind::ToggleStore}};
    app->apply_ui_message(store_button);
    EXPECT_TRUE(s.open);
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    EXPECT_EQ(fetches().size(), 1u);
    app->apply_ui_message(store_button);
    EXPECT_FALSE(s.open);

    // Leaving the world closes the window; logging out forgets the account and what the site said of it.
    log_in();
    s.token = Secret("t");
    s.coins = 12;
    s.vip_until = 5;
    app->toggle_store();
    ASSERT_TRUE(poll_until([&] { return idle(); }));
    s.confirm = offer(1, "x", 1, store::StoreTab::Useful);
    // Answers still on their way for the account.
    std::vector<net::Sender<store::StoreAnswer>> senders;
    for (auto* slot : {&s.session_rx, &s.balance_rx, &s.purchase_rx}) {
        auto [tx, rx] = net::make_channel<store::StoreAnswer>();
        senders.push_back(std::move(tx));
        *slot = std::move(rx);
    }
    s.buying = offer(2, "y", 1, store::StoreTab::Useful);
    s.in_doubt = {{"4711", 3, "z"}};
    s.status = "news for 4711";
    app->logout();
    EXPECT_FALSE(s.open);
    EXPECT_FALSE(s.confirm);
    EXPECT_FALSE(s.credentials);
    EXPECT_FALSE(s.token);
    EXPECT_FALSE(s.coins);
    EXPECT_FALSE(s.vip_until);
    EXPECT_FALSE(s.session_rx || s.balance_rx || s.purchase_rx || s.buying);
    EXPECT_EQ(s.status, std::nullopt);
    // What may have been bought stays marked for the account, the purchase whose answer was on its way too.
    EXPECT_EQ(s.in_doubt, (std::vector<store::Doubt>{{"4711", 3, "z"}, {"4711", 2, "y"}}));
}

}  // namespace
}  // namespace vandel
