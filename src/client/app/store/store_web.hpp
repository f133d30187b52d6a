#pragma once
// The store's conversation with the game's web site: the offer list (GET /shop.json) and the three POST
// requests (balance, session, purchase). Each request runs on a short-lived worker thread and blocks there;
// nothing here touches the application. What travels is read member by member, a member of another JSON
// type counting as missing, a member named twice or nesting past 64 levels refusing what holds it.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/secret.hpp"

namespace vandel::app::store {

// The six tabs of the store window, in the order of their labels.
enum class StoreTab : std::uint8_t { Useful = 0, Runes = 1, Protection = 2, Outfits = 3, Mounts = 4, Vip = 5 };
inline constexpr std::size_t tab_count = 6;

// StoreTab::from_category: the site's category with its ASCII letters lower-cased (nothing trimmed):
// "runes", "protection", "outfits" or "addons", "mounts", "vip"; any other text is Useful.
StoreTab from_category(std::string_view category);

// One entry of the store, from the site's list or the built-in catalogue. Entries sharing a group are the
// variants of one product.
struct StoreOffer {
    std::optional<std::uint32_t> id;    // what a purchase names; none: not on sale
    std::optional<std::uint16_t> icon;  // the item pictured
    std::string description;            // the entry's title
    std::uint32_t points = 0;           // price in coins
    std::string url;                    // the offer's page; kept, never requested
    StoreTab tab = StoreTab::Useful;
    std::string group;
    std::optional<std::string> variant;
    bool inbox = false;                      // delivered into the character's Store Inbox
    std::optional<std::uint16_t> product;    // the delivered item, for the ownership test
    std::optional<std::pair<std::uint16_t, std::uint16_t>> outfit;  // two look types for the preview
    bool operator==(const StoreOffer&) const = default;
};

// The result of every POST; a failure is an answer with `ok` false and the client's own text.
struct StoreAnswer {
    std::optional<std::int64_t> vip_until;  // seconds since the Unix epoch
    std::optional<kemu::base::Secret> token;
    std::optional<std::string> text;
    std::optional<std::uint32_t> points;
    bool ok = false;
    // The request went out but no whole answer came back (time out, connection lost): the site may have
    // done what it was asked.
    bool in_doubt = false;
    bool operator==(const StoreAnswer&) const = default;
};

// One form field; the value may be a password, a code or a token, so it is kept as a secret.
struct FormField {
    std::string name;
    kemu::base::Secret value;
};
using Form = std::vector<FormField>;

// The offer list, or why there is none.
using OffersResult = std::expected<std::vector<StoreOffer>, std::string>;

// How requests reach the site. The client as shipped leaves both empty: only the system's certificate store
// is trusted and names resolve as the system resolves them. Tests name their own authority and point a test
// host at a local address.
struct SiteAccess {
    std::optional<std::filesystem::path> ca_file;
    std::vector<std::string> resolve;  // "host:port:address" entries
};

// Whole-request limits: the offer list, and every POST.
inline constexpr std::chrono::milliseconds offers_time_limit{8000};
inline constexpr std::chrono::milliseconds post_time_limit{10000};

// The form as application/x-www-form-urlencoded: letters, digits and - _ . ! ~ * ' ( ) kept, a space as
// '+', every other byte as %XX.
std::string encode_form(const Form& form);

// The offer list read from the body of /shop.json: the array "offers" of the top-level object, each
// element that has its required members (and no member twice) giving one offer, in order.
OffersResult parse_offers(std::string_view body);

// The answer read from a POST body: "ok", then "message" (when ok) or "error", "points", "token",
// "vip_until". Text that is not JSON, or an object naming a member twice, gives the unreadable-answer failure.
StoreAnswer parse_answer(std::string_view body);

// GET /shop.json with "User-Agent: vandel-client" and "Accept: application/json"; an answer of status
// 400-599 is a failure. Runs only on a worker thread. Redirects are not followed.
OffersResult fetch_offers(const std::string& site, const SiteAccess& access = {},
                          std::chrono::milliseconds limit = offers_time_limit);

// Posts the form and waits for the answer, whatever its status; runs only on a worker thread. The form
// carries a password, a code or a token, so anything but an https address is refused without a
// connection, the peer's certificate and name are verified and redirects are not followed. A request that
// went out without a whole answer coming back is `in_doubt`, with the no-answer text.
StoreAnswer post_store(const std::string& url, const Form& form, const SiteAccess& access = {},
                       std::chrono::milliseconds limit = post_time_limit);

// The text of a request refused because its address is not https.
inline constexpr const char* not_https_text =
    "The Store's address is not a secure (https) address, so the login was not sent.";

}  // namespace vandel::app::store
