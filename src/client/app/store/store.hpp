#pragma once
// The premium store's state and rules: which entries a tab shows (the site's offers, else the built-in
// catalogue), how entries form products with variants, what is selected, whether the character already
// owns a one-per-character item, the description texts, and the keys the store window is built from.
// Everything here runs on the UI thread; the web requests are in store_web.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/secret.hpp"
#include "client/app/store/store_web.hpp"
#include "client/net/channel.hpp"
#include "graphics/color.hpp"

namespace vandel::app {
struct Services;
}
namespace vandel::app::store {

struct StoreMsg;

// StoreOffers: the site's offer list, never asked (Idle), on its way, held or failed.
struct OffersIdle {
    bool operator==(const OffersIdle&) const = default;
};
struct OffersLoading {
    bool operator==(const OffersLoading&) const = default;
};
struct OffersLoaded {
    std::vector<StoreOffer> offers;  // in the site's order
    bool operator==(const OffersLoaded&) const = default;
};
struct OffersFailed {
    std::string why;
    bool operator==(const OffersFailed&) const = default;
};
using StoreOffers = std::variant<OffersIdle, OffersLoading, OffersLoaded, OffersFailed>;

// One product: the shared group name of its entries and the entries (its variants) in shown order.
struct StoreGroup {
    std::string name;
    std::vector<StoreOffer> offers;
    bool operator==(const StoreGroup&) const = default;
};

// ---- What the store window is built from (its memo keys and the detail panel).

// One row of the product list: the group, its lowest price and whether it has several entries.
struct StoreRow {
    std::string name;
    std::uint32_t price = 0;
    bool several = false;
    bool operator==(const StoreRow&) const = default;
};

// The window's structure: the list (loading, empty or its rows) and the tab.
struct StoreKey {
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    using List = std::variant<Loading, Empty, std::vector<StoreRow>>;
    List list;
    StoreTab tab = StoreTab::Useful;
    // The product list's width: 244, or what its longest row needs at the current text size (the product
    // panel and the window move over by as much).
    float list_width = 244;
    bool operator==(const StoreKey&) const = default;
};

// The detail panel of the selected entry.
struct StorePanel {
    std::vector<std::string> title_lines;
    std::vector<std::string> blurb_lines;                          // at most five, and what fits above the price
    std::vector<std::pair<std::string, std::uint32_t>> choices;    // label and price; only for several entries
    std::optional<std::string> variant;
    std::size_t shown_index = 0;       // among the tab's shown entries
    std::size_t variant_position = 0;  // within its group
    std::uint32_t price = 0;
    bool owned = false;
    float zoom = 1;  // the text zoom the lines were wrapped at; the rows' steps grow with it
    bool operator==(const StorePanel&) const = default;
};

// The confirmation dialog's structure: the entry, the balance, where the store window stands (a NaN
// never compares equal, so such a rectangle rebuilds the dialog) and the dialog's width.
struct StoreConfirmKey {
    StoreOffer offer;
    std::optional<std::uint32_t> coins;
    std::optional<kemu::graphics::Rect> rect;  // logical px
    float width = 300;                         // wider where a larger text needs it
    bool operator==(const StoreConfirmKey&) const = default;
};

// A purchase that may have gone through unseen.
struct Doubt {
    std::string account;  // the account number it was made for
    std::uint32_t offer = 0;
    std::string description;  // what the notice names
    bool operator==(const Doubt&) const = default;
};

// The whole store, held by the application for the whole run.
struct StoreWindow {
    // ---- The web client's part.
    std::optional<std::int64_t> vip_until;
    StoreOffers offers;
    // The workers in flight, one slot each. A purchase has a slot of its own, so that neither reopening the
    // window nor the balance it asks for ever drops a purchase's answer.
    std::optional<net::Receiver<OffersResult>> offers_rx;
    std::optional<net::Receiver<StoreAnswer>> balance_rx;
    std::optional<net::Receiver<StoreAnswer>> purchase_rx;
    std::optional<net::Receiver<StoreAnswer>> session_rx;
    // The entry whose purchase `purchase_rx` answers.
    std::optional<StoreOffer> buying;
    // The purchases that got no answer and so may have gone through, each with the account it was made for: such
    // an offer is not bought again for that account until the site has told that account's balance once more,
    // and the account is told so when it logs in again. Held for the whole run, across logouts; another account
    // never sees them.
    std::vector<Doubt> in_doubt;
    // The account that logged in last (account number, password); forgotten when the player logs out.
    std::optional<std::pair<std::string, kemu::base::Secret>> credentials;
    std::optional<kemu::base::Secret> token;
    std::optional<std::uint32_t> coins;
    std::optional<std::string> status;
    // The status text that refused what the player asked; the status line shows it in red while it stands.
    std::optional<std::string> refusal;
    // The entry awaiting confirmation.
    std::optional<StoreOffer> confirm;
    bool open = false;

    // ---- The catalogue's part.
    // Item ids of the one-per-character Store Inbox items the character holds.
    std::vector<std::uint16_t> owned;
    std::optional<std::string> group;  // the selected product
    std::size_t variant = 0;           // within it; read as the first when past its end
    StoreTab tab = StoreTab::Useful;
    // The player was pointed at the Store Inbox; the equipment panel's Store Inbox button lowers it.
    bool inbox_hint = false;

    // ---- The window's part, written only by its synchronisation.
    std::optional<StoreKey> window_memo;
    std::optional<StoreConfirmKey> confirm_memo;
    std::optional<StorePanel> panel;
    // What the coin and status lines said when last logged.
    std::string said;

    // Copies of the current tab's entries: the site's for this tab when it has any, else the built-in ones.
    std::vector<StoreOffer> shown() const;
    // The tab's products in order of first appearance.
    std::vector<StoreGroup> groups() const;
    // The selected product (by name, else the tab's first) and its index; none when the tab is empty.
    std::optional<std::pair<std::size_t, StoreGroup>> selected_group() const;
    // The selected variant (the first when `variant` is past the end) and its index among shown().
    std::optional<std::pair<std::size_t, StoreOffer>> selected_offer() const;
    // Whether the character already holds this one-per-character item.
    bool already_owned(const StoreOffer& offer) const;
    // The worker answering a purchase is still running.
    bool purchase_running() const { return purchase_rx.has_value(); }
    // Closes the window: the entry awaiting confirmation goes; the workers keep running.
    void close() {
        open = false;
        confirm.reset();
    }
    // At logout: the account's credentials, what the site told of it, the status line and every answer still
    // on its way for it go with the account; its purchases in doubt stay marked for it.
    void forget_account();
    // The answers on their way for the account go: none is ever applied to another account or login. A
    // purchase among them may have gone through unseen, so it is marked in doubt for the account.
    void drop_account_answers();
    // The account the store speaks for now: the account number logged in last, empty while none is.
    std::string account() const { return credentials ? credentials->first : std::string(); }
    // A purchase of this offer for the current account may have gone through unseen.
    bool in_doubt_for(std::uint32_t offer) const;
    // Marks a purchase of this entry for the current account as one that may have gone through unseen.
    void mark_in_doubt(const StoreOffer& offer);
    // What the current account is told of its latest purchase in doubt; none when it has none.
    std::optional<std::string> doubt_notice() const;

    // ---- The controller (controller.cpp): what the application asks of the store. `services` start the
    //      workers and give the HTTP requests and the device id.
    // The identifying part of a store form; none when the client knows nothing beyond the device.
    std::optional<Form> auth(const Services& services) const;
    // Opens the window, asking the site for its offers and the balance, or closes it.
    void toggle(const Services& services);
    void ask_balance(const Services& services, const std::string& site);
    // Starts the purchase of an entry once its checks pass; a refusal becomes the status text.
    void buy(const Services& services, const StoreOffer& offer);
    // The session a login opens; an older session's answer is never looked at.
    void open_session(const Services& services, const std::string& site, const std::string& account,
                      const kemu::base::Secret& password, const kemu::base::Secret& code);
    // The store's part of a login whose character list arrived: the account is remembered (another account
    // starts without the last one's token and answers), then a typed two-factor code opens a session, or else
    // the account's kept token stands for it. Without a code no session is asked for: the password goes with
    // the balance and the purchase while no token is held. `code` is taken only when the site is known.
    void at_login(const Services& services, const std::string& account, const kemu::base::Secret& password,
                  std::optional<kemu::base::Secret>& code);
    // What applying the answers asks of the application.
    struct Polled {
        // A purchase may have gone through unseen: the Store Inbox is to be looked at again.
        bool ask_inbox = false;
    };
    // Applies what the workers answered; never waits. A purchase that got no answer asks the balance again.
    Polled poll(const Services& services);
    // One message of the store window or its confirmation dialog.
    void apply(const Services& services, const StoreMsg& msg);
    void show_inbox();
    // The status line says why what the player asked is not done.
    void refuse(std::string why) {
        status = why;
        refusal = std::move(why);
    }
    bool status_refuses() const { return status && status == refusal; }
};

// The 63 built-in entries, in order; none of them is on sale.
std::vector<StoreOffer> catalog();
// The item ids of the three one-per-character Store Inbox items.
inline constexpr std::uint16_t one_per_character[] = {65101, 65103, 65104};
// The description text of an entry (one of twelve).
std::string_view offer_blurb(const StoreOffer& offer);

// Product names the window's painter compares with, shared with the catalogue.
namespace names {
inline constexpr std::string_view pouches[] = {"Rune Pouch", "Potion Pouch", "Gold Pouch"};
inline constexpr std::uint8_t pouch_art_kinds[] = {0, 1, 3};
inline constexpr std::string_view torch = "Torch of Light";
// Marks the one outfit product that comes with its first addon only.
inline constexpr std::string_view single_addon_word = "First";
}  // namespace names

// The status texts of the window's messages and of the purchase checks.
inline constexpr const char* no_site_text = "This client does not know the website's address.";
inline constexpr const char* not_on_sale_text = "This offer is not on sale yet.";
inline constexpr const char* log_in_again_text = "Log in again to buy in the Store.";
inline constexpr const char* wait_purchase_text = "Wait for the last purchase to finish.";
inline constexpr const char* in_inbox_text = "You already have this item. Look in your Store Inbox.";
inline constexpr const char* no_answer_text = "The Store did not answer.";
inline constexpr const char* no_browser_text = "The web browser could not be started.";
// What a purchase ended with when the site's answer said no more ({} is the entry's title).
inline constexpr const char* bought_text = "{} is bought.";
inline constexpr const char* not_bought_text = "The Store did not sell {}.";
// What comes first is what a status line cut short still shows.
inline constexpr const char* no_purchase_answer_text =
    "{} may have been bought: the Store's answer never came. Look at your coins and your Store Inbox.";
inline constexpr const char* in_doubt_wait_text =
    "{} may already be bought: wait until the Store has told your coins again.";

}  // namespace vandel::app::store
