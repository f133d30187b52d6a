// The store's controller: opening and closing its window (which asks the site for the offer list and the
// balance), the purchase with its checks, the session opened after a login, what each worker answered, and the
// window's messages. The requests run on workers of their own; the UI thread only ever looks at their channels
// without waiting. UI thread only.

#include <algorithm>
#include <ranges>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/assets_dir.hpp"
#include "base/text.hpp"
#include "client/app/services.hpp"
#include "client/app/store/site.hpp"
#include "client/app/store/store.hpp"
#include "client/persist/credentials.hpp"
#include "client/app/store/store_msg.hpp"

namespace vandel::app::store {

using kemu::base::Secret;

namespace {

// The site's address as update.cfg gives it now; none when the client has no usable address.
std::optional<std::string> store_site() { return app::store::browser_site_url_in(kemu::base::assets_dir()); }

// Runs `work` on a worker that sends its one result; when no worker can start, the channel carries
// `failed(why)` instead, as a request that could not reach the site would.
template <class T, class Work, class Failed>
net::Receiver<T> start_worker(const app::Services& services, Work work, Failed failed) {
    auto [tx, rx] = net::make_channel<T>();
    const net::Sender<T> fallback = tx;
    auto job = [work = std::move(work), tx = std::move(tx)] { tx.send(work()); };
    const auto started = services.start_thread ? services.start_thread(std::move(job))
                                               : std::expected<void, std::string>(std::unexpect, "no threads");
    if (!started) {
        spdlog::warn("store: the worker thread did not start e={}", started.error());
        fallback.send(failed(started.error()));
    }
    return std::move(rx);
}

net::Receiver<store::StoreAnswer> start_post(const app::Services& services, std::string url, store::Form form) {
    const auto failed = [](const std::string& why) {
        store::StoreAnswer answer;
        answer.text = fmt::format("The Store could not be reached ({}).", why);
        return answer;
    };
    auto work = [post = services.post_store, url = std::move(url), form = std::move(form), failed] {
        return post ? post(url, form) : failed("no HTTP client");
    };
    return start_worker<store::StoreAnswer>(services, std::move(work), failed);
}

// The answer waiting in a slot, taken at most once; a worker gone without answering empties the slot.
template <class T>
std::optional<T> take(std::optional<net::Receiver<T>>& slot) {
    if (!slot) return std::nullopt;
    auto item = slot->try_recv();
    if (item || slot->closed()) slot.reset();
    return item;
}

}  // namespace

std::optional<Form> StoreWindow::auth(const Services& services) const {
    const auto& s = *this;
    store::Form form{{"device", Secret(services.device_id ? services.device_id() : std::string())}};
    if (s.token) form.push_back({"token", *s.token});
    if (s.credentials) {
        form.push_back({"account_number", Secret(s.credentials->first)});
        // The password goes only while no session token stands in for it.
        if (!s.token) form.push_back({"password", s.credentials->second});
    }
    if (form.size() == 1) return std::nullopt;
    return form;
}

void StoreWindow::toggle(const Services& services) {
    auto& s = *this;
    if (s.open) {
        // The workers in flight go on; their answers wait until the window opens again.
        s.close();
        return;
    }
    s.open = true;
    const auto site = store_site();
    if (!site) {
        s.offers = store::OffersFailed{store::no_site_text};
        return;
    }
    // The list is asked for again at every opening; an earlier list worker's answer is never looked at.
    const auto failed = [](const std::string& why) {
        return store::OffersResult(std::unexpect, fmt::format("the Store could not be reached ({})", why));
    };
    auto work = [fetch = services.fetch_offers, site = *site, failed] { return fetch ? fetch(site) : failed("no HTTP client"); };
    s.offers = store::OffersLoading{};
    s.offers_rx = start_worker<store::OffersResult>(services, std::move(work), failed);
    // A purchase of the account that may have gone through is what the status line keeps telling.
    s.status = s.doubt_notice();
    s.confirm.reset();
    ask_balance(services, *site);
}

void StoreWindow::ask_balance(const Services& services, const std::string& site) {
    // The balance has a slot of its own: a purchase under way keeps its answer.
    if (auto form = auth(services)) {
        balance_rx = start_post(services, app::store::site_page(site, "/api/store/balance"), std::move(*form));
    }
}

void StoreWindow::buy(const Services& services, const StoreOffer& offer) {
    auto& s = *this;
    if (!offer.id) {
        s.refuse(store::not_on_sale_text);
        return;
    }
    // One purchase at a time: a second could be charged before the first one's answer is seen.
    if (s.purchase_running()) {
        s.refuse(store::wait_purchase_text);
        return;
    }
    // A purchase of this offer that got no answer may have gone through: the balance tells first.
    if (s.in_doubt_for(*offer.id)) {
        s.refuse(fmt::format(in_doubt_wait_text, offer.description));
        return;
    }
    auto form = auth(services);
    if (!form) {
        s.refuse(store::log_in_again_text);
        return;
    }
    if (s.coins && *s.coins < offer.points) {
        s.refuse(fmt::format("Not enough coins: {} costs {}, you have {}.", offer.description, offer.points, *s.coins));
        return;
    }
    const auto site = store_site();
    if (!site) {
        s.refuse(store::no_site_text);
        return;
    }
    form->push_back({"offer_id", Secret(std::to_string(*offer.id))});
    s.status = fmt::format("Buying {}\u2026", offer.description);
    s.purchase_rx = start_post(services, app::store::site_page(*site, "/api/store/buy"), std::move(*form));
    s.buying = offer;
}

void StoreWindow::open_session(const Services& services, const std::string& site, const std::string& account,
                               const Secret& password, const Secret& code) {
    token.reset();
    store::Form form{{"account_number", Secret(account)},
                  {"password", password},
                  {"code", code},
                  {"device", Secret(services.device_id ? services.device_id() : std::string())}};
    // An older session's answer is never looked at.
    session_rx = start_post(services, app::store::site_page(site, "/api/store/session"), std::move(form));
}

void StoreWindow::at_login(const Services& services, const std::string& account, const Secret& password,
                           std::optional<Secret>& code) {
    auto& s = *this;
    // 1. Another account starts without the last one's token and without what was asked for it; a new login of
    //    the same account does not take the answers of the last one either.
    drop_account_answers();
    if (!s.credentials || s.credentials->first != account) {
        s.token.reset();
        s.coins.reset();
        s.vip_until.reset();
    }
    s.credentials = std::pair{account, password};
    // Nothing said for the last login stays; a purchase of this account that may have gone through is told.
    s.status = s.doubt_notice();
    // 2. A typed code opens a session once the site is known; otherwise the account's kept token stands for it.
    const auto site = store_site();
    if (!site) return;
    const auto typed = std::exchange(code, std::nullopt);
    if (typed && !typed->empty()) {
        open_session(services, *site, account, password, *typed);
        return;
    }
    if (!s.token) {
        if (auto kept = persist::load_store_token(account)) s.token = std::move(*kept);
    }
}

void StoreWindow::drop_account_answers() {
    // A purchase whose answer goes unseen may have been charged.
    if (purchase_rx && buying) {
        spdlog::warn("store: a purchase's answer is dropped with its login offer={}",
                     buying->id ? static_cast<std::int64_t>(*buying->id) : -1);
        mark_in_doubt(*buying);
    }
    session_rx.reset();
    balance_rx.reset();
    purchase_rx.reset();
    buying.reset();
}

bool StoreWindow::in_doubt_for(std::uint32_t offer) const {
    return std::ranges::any_of(in_doubt, [&](const Doubt& d) { return d.account == account() && d.offer == offer; });
}

void StoreWindow::mark_in_doubt(const StoreOffer& offer) {
    if (!offer.id) return;
    // One mark an offer and account, the latest last: it is the one the notice names.
    std::erase_if(in_doubt, [&](const Doubt& d) { return d.account == account() && d.offer == *offer.id; });
    in_doubt.push_back({account(), *offer.id, offer.description});
}

std::optional<std::string> StoreWindow::doubt_notice() const {
    const auto latest = std::ranges::find(in_doubt | std::views::reverse, account(), &Doubt::account);
    if (latest == (in_doubt | std::views::reverse).end()) return std::nullopt;
    return fmt::format(no_purchase_answer_text, latest->description);
}

StoreWindow::Polled StoreWindow::poll(const Services& services) {
    auto& s = *this;
    Polled polled;
    const auto account_news = [&](const store::StoreAnswer& answer) {
        if (answer.points && answer.points != s.coins) spdlog::info("store: balance coins={}", *answer.points);
        if (answer.points) s.coins = answer.points;
        if (answer.vip_until) s.vip_until = answer.vip_until;
    };
    // A refusal that asks for the two-factor code again means the token is no longer good.
    const auto token_refused = [&](const store::StoreAnswer& answer) {
        if (answer.ok || !s.token || !answer.text || answer.text->find("two-factor") == std::string::npos) return;
        s.token.reset();
        if (s.credentials) persist::save_store_token(s.credentials->first, std::nullopt);
    };
    // While a purchase of the account is in doubt, its notice stays: a refusal of the session or the balance
    // (the site busy, say) is only logged, since it settles nothing.
    const auto refusal_hides_notice = [&](const store::StoreAnswer& answer) {
        if (answer.ok || !s.doubt_notice()) return false;
        spdlog::info("store: refused while a purchase is in doubt text={}",
                     kemu::base::escape_control(answer.text.value_or(std::string())));
        return true;
    };
    // 1. The session: its token stands for the account from now on and is kept for it.
    if (auto answer = take(s.session_rx)) {
        if (answer->token) {
            s.token = answer->token;
            if (s.credentials) persist::save_store_token(s.credentials->first, s.token);
        }
        account_news(*answer);
        if (!answer->ok && !refusal_hides_notice(*answer)) s.status = answer->text;
    }
    // 2. The balance: once the site has told it again, the account's purchases in doubt are settled either way.
    if (auto answer = take(s.balance_rx)) {
        account_news(*answer);
        token_refused(*answer);
        if (answer->ok && answer->points) {
            std::erase_if(s.in_doubt, [&](const Doubt& d) { return d.account == s.account(); });
        }
        if (answer->text && !refusal_hides_notice(*answer)) s.status = answer->text;
    }
    // 3. The purchase (its text is the later news). It always ends in words: bought, refused, or, when no
    //    answer came, perhaps bought, with the balance and the Store Inbox asked again.
    if (s.purchase_rx) {
        const bool vanished = s.purchase_rx->closed();
        auto answer = take(s.purchase_rx);
        if (answer || vanished) {
            const std::string what = s.buying ? s.buying->description : std::string("the offer");
            const std::optional<std::uint32_t> id = s.buying ? s.buying->id : std::nullopt;
            if (!answer || answer->in_doubt) {
                spdlog::warn("store: a purchase got no answer offer={}", id ? static_cast<std::int64_t>(*id) : -1);
                if (s.buying) s.mark_in_doubt(*s.buying);
                s.status = fmt::format(no_purchase_answer_text, what);
                if (const auto site = store_site()) ask_balance(services, *site);
                polled.ask_inbox = true;
            } else {
                account_news(*answer);
                token_refused(*answer);
                if (answer->text) s.status = answer->text;
                else if (answer->ok) s.status = fmt::format(bought_text, what);
                else s.status = fmt::format(not_bought_text, what);
            }
            s.buying.reset();
        }
    }
    // 3. The offer list.
    if (s.offers_rx) {
        if (auto result = s.offers_rx->try_recv()) {
            if (*result) s.offers = store::OffersLoaded{std::move(**result)};
            else s.offers = store::OffersFailed{std::move(result->error())};
            s.offers_rx.reset();
        } else if (s.offers_rx->closed()) {
            s.offers = store::OffersFailed{store::no_answer_text};
            s.offers_rx.reset();
        }
    }
    return polled;
}

void StoreWindow::show_inbox() {
    status = in_inbox_text;
    inbox_hint = true;
}

void StoreWindow::apply(const Services& services, const StoreMsg& msg) {
    using Kind = StoreMsg::Kind;
    auto& s = *this;
    // A page of the site in the browser; when it cannot open, the status line says why.
    const auto open_page = [&](std::string_view path) {
        const auto site = store_site();
        if (!site) {
            spdlog::info("store: no site to open path={}", path);
            s.refuse(store::no_site_text);
        } else if (!app::store::open_in_browser(services, app::store::site_page(*site, path))) {
            s.refuse(store::no_browser_text);
        }
    };
    switch (msg.kind) {
        case Kind::CloseStore:
            if (s.open) toggle(services);
            return;
        case Kind::SelectStoreTab:
            if (msg.value >= store::tab_count) return;
            s.tab = static_cast<store::StoreTab>(msg.value);
            s.group.reset();
            s.variant = 0;
            return;
        case Kind::SelectStoreGroup: {
            const auto groups = s.groups();
            if (msg.value >= groups.size()) return;
            const auto& g = groups[msg.value];
            // Another product starts on its cheapest entry, the first of equally cheap ones.
            if (s.group != g.name) {
                const auto cheapest = std::ranges::min_element(g.offers, {}, &store::StoreOffer::points);
                s.variant = static_cast<std::size_t>(cheapest - g.offers.begin());
            }
            s.group = g.name;
            return;
        }
        case Kind::SelectStoreVariant:
            if (!s.group) {
                if (const auto selected = s.selected_group()) s.group = selected->second.name;
            }
            s.variant = static_cast<std::size_t>(msg.value);
            return;
        case Kind::ClickBuy: {
            auto shown = s.shown();
            if (msg.value >= shown.size()) return;
            auto& entry = shown[msg.value];
            if (s.already_owned(entry)) return show_inbox();
            if (s.purchase_running()) {
                s.refuse(store::wait_purchase_text);
                return;
            }
            if (entry.id && s.in_doubt_for(*entry.id)) {
                s.refuse(fmt::format(store::in_doubt_wait_text, entry.description));
                return;
            }
            s.status.reset();
            s.confirm = std::move(entry);
            return;
        }
        case Kind::ShowStoreInbox: return show_inbox();
        case Kind::OpenShopSite: return open_page("/shop");
        case Kind::OpenCheckoutSite: return open_page("/checkout");
        case Kind::ConfirmPurchase: {
            const auto entry = std::exchange(s.confirm, std::nullopt);
            if (!entry || !entry->id) return;
            // Too few coins: the site's page to buy more instead of a purchase that must fail.
            if (s.coins && *s.coins < entry->points) return open_page("/checkout");
            return buy(services, *entry);
        }
        case Kind::CancelPurchase: s.confirm.reset(); return;
    }
}

}  // namespace vandel::app::store
