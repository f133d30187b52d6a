// The store's requests through libcurl and the reading of what the site answers.

#include "client/app/store/store_web.hpp"

#include <expected>
#include <limits>

#include <fmt/format.h>

#include "client/app/curl/curl_global.hpp"
#include "client/app/store/site.hpp"
#include "game/cyclopedia/json.hpp"
#include "game/cyclopedia/readers.hpp"

namespace vandel::app::store {

using kemu::base::Secret;

namespace {

// An answer far beyond what the store ever sends is cut off as a failed read.
constexpr std::size_t max_answer_bytes = std::size_t{1} << 20;

// The set kept here must match what encode_form promises in its description. A zero byte is not in
// the list of marks, so it is encoded like any other byte.
bool kept_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// The cast to unsigned matters for the table lookup: a negative char shifted right would give a
// negative index. The letter é, bytes C3 A9 in UTF-8, comes out as "%C3%A9".
void append_encoded(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (kept_as_is(c)) out.push_back(ch);
        else if (c == ' ') out.push_back('+');
        else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
}

// ---- Reading the site's JSON: each record is its table of members, a member of another type than the one
// asked counting as missing, a member named twice refusing its record.

namespace json = kemu::game::cyclopedia::json;
namespace readers = kemu::game::cyclopedia::readers;
using readers::loose;
using readers::required;

// Shared by the offer list, each offer and the POST answer. Members the client does not know are
// skipped, so the site can add new ones without breaking the reading.
constexpr readers::Shape site_shape{.name = {}, .wording = readers::Wording::Plain, .duplicates = json::Duplicates::Refuse,
                                    .unknown = readers::Unknown::Skip, .array_form = false, .shortest = 0};

using readers::flag;
using readers::i64;
using readers::text;
using readers::u16;
using readers::u32;
// Turns an empty text into an error, which a `loose` member treats as missing. An offer with
// "group": "" is therefore handled like one without a group.
const auto non_empty_text = [](const json::Value& v) -> std::expected<std::string, json::Error> {
    auto s = json::text(v);
    if (s && s->empty()) return std::unexpected(json::Error("an empty text"));
    return s;
};
// Any string is accepted, since from_category has a tab for unknown names. Only a value of another
// type is an error.
const auto tab = [](const json::Value& v) -> std::expected<StoreTab, json::Error> {
    const auto* s = v.as_text();
    if (!s) return std::unexpected(json::Error("expected a string"));
    return from_category(*s);
};
// Two look types: the first two elements of an array of at least two (further elements ignored).
const auto look_pair = [](const json::Value& v) -> std::expected<std::pair<std::uint16_t, std::uint16_t>, json::Error> {
    // Both numbers must be readable or the pair is refused whole: [128] and [128, "x"] both leave
    // the offer without an outfit.
    const auto* a = v.as_array();
    if (!a || a->size() < 2) return std::unexpected(json::Error("expected two look types"));
    auto first = u16((*a)[0]);
    auto second = u16((*a)[1]);
    if (!first || !second) return std::unexpected(json::Error("expected two look types"));
    return std::pair{*first, *second};
};

// One element of "offers"; none when a required member is missing.
std::optional<StoreOffer> parse_offer(const json::Value& element) {
    // Only the description, the price and the address can cost an offer its place when missing or
    // of the wrong type. The other members keep the defaults of StoreOffer.
    auto offer = readers::record<StoreOffer>(element, site_shape,
        loose("id", &StoreOffer::id, u32),
        loose("icon", &StoreOffer::icon, u16),
        required("description", &StoreOffer::description, text),
        required("points", &StoreOffer::points, u32),
        required("url", &StoreOffer::url, text),
        loose("category", &StoreOffer::tab, tab),
        loose("group", &StoreOffer::group, non_empty_text),
        loose("variant", &StoreOffer::variant, non_empty_text),
        loose("inbox", &StoreOffer::inbox, flag),
        loose("product", &StoreOffer::product, u16),
        loose("outfit", &StoreOffer::outfit, look_pair));
    if (!offer) return std::nullopt;
    // Gives each offer a group to be listed under: one without a usable group forms its own, named
    // by its description.
    if (offer->group.empty()) offer->group = offer->description;
    return std::move(*offer);
}

struct OfferList {
    json::Array offers;
};

// What a POST answer may carry; which text counts depends on "ok".
struct AnswerMembers {
    // Starts false, so an answer without a usable "ok" is taken as a failure.
    bool ok = false;
    std::optional<std::string> message;
    std::optional<std::string> error;
    std::optional<std::uint32_t> points;
    std::optional<std::string> token;
    std::optional<std::int64_t> vip_until;
};

StoreAnswer failure(std::string text) {
    StoreAnswer answer;
    answer.text = std::move(text);
    return answer;
}

// ---- One request through libcurl.

struct Request {
    std::string url;
    std::vector<std::string> headers;
    std::optional<std::string> post_body;  // none: GET
    // Callers must set this, because libcurl reads a timeout of 0 as no limit at all.
    std::chrono::milliseconds limit{0};
    // Set for the offer list, where an error page is of no use. Left off for POST requests, whose
    // error answers may carry an "error" text worth showing.
    bool fail_on_error_status = false;
    // Stays at https unless a caller widens it, so a request that forgets to choose cannot go out
    // over http.
    const char* protocols = "https";
};

struct Outcome {
    // How the exchange went: answered (whatever its status), failed to reach, failed while reading, or sent
    // without an answer coming back in time (so the site may have acted on it).
    enum class Kind : std::uint8_t { Answered, Unreached, Unread, Unanswered } kind = Kind::Unreached;
    // Filled for an answered exchange too, with libcurl's text for success, so it tells nothing
    // until `kind` has been checked.
    std::string why;
    std::string body;
};

// Runs one blocking transfer and sorts its result into an Outcome, leaving the wording of errors
// to the callers. The request, the body buffer and the error buffer are handed to libcurl by
// pointer and must stay in place until curl::perform returns.
Outcome perform(const Request& request, const SiteAccess& access) {
    Outcome outcome;
    curl::BodyBuffer body{{}, max_answer_bytes};
    CURL* curl = curl::new_curl_handle();
    // No request has left at this point, so the default kind Unreached is the right one to return.
    if (!curl) {
        outcome.why = "the HTTP client could not start";
        return outcome;
    }
    char error_text[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl::slist_append(headers, h.c_str());
    curl_slist* resolve = nullptr;
    // Entries for CURLOPT_RESOLVE, which give libcurl the address of a host and port in place of a
    // DNS lookup. The certificate is still checked against the host name in the URL.
    for (const auto& entry : access.resolve) resolve = curl::slist_append(resolve, entry.c_str());

    curl::setopt(curl, CURLOPT_URL, request.url.c_str());
    curl::setopt(curl, CURLOPT_PROTOCOLS_STR, request.protocols);
    curl::setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (access.ca_file) curl::setopt(curl, CURLOPT_CAINFO, access.ca_file->c_str());
    if (resolve) curl::setopt(curl, CURLOPT_RESOLVE, resolve);
    curl::setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The whole exchange, a slow trickle of bytes included, ends by the limit.
    curl::setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limit.count()));
    curl::setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Setting the post fields is what makes the request a POST; without a body libcurl's default
    // GET remains.
    if (request.post_body) {
        curl::setopt(curl, CURLOPT_POSTFIELDS, request.post_body->c_str());
        curl::setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.post_body->size()));
    }
    // A status of 400 or more then ends the transfer with an error. It is none of the codes
    // singled out below, so a 404 is reported as Unreached.
    if (request.fail_on_error_status) curl::setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl::setopt(curl, CURLOPT_WRITEFUNCTION, curl::append_body);
    curl::setopt(curl, CURLOPT_WRITEDATA, &body);
    curl::setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode result = curl::perform(curl);
    long sent = 0;
    // Has to be asked before the handle is cleaned up. It counts the bytes of the HTTP request
    // itself, so it stays 0 when the connection or the TLS handshake never completed.
    curl::getinfo(curl, CURLINFO_REQUEST_SIZE, &sent);
    curl::slist_free_all(headers);
    curl::slist_free_all(resolve);
    curl::cleanup(curl);
    outcome.body = std::move(body.text);
    outcome.why = error_text[0] != '\0' ? error_text : curl::strerror(result);
    // These three codes can arise before or after the request went out, and `sent` tells the two
    // apart. A timeout while connecting has 0 bytes sent and is Unreached, so trying again is
    // harmless. A timeout with the request sent is Unanswered, as the site may already have acted
    // on it.
    const bool no_answer = result == CURLE_OPERATION_TIMEDOUT || result == CURLE_GOT_NOTHING || result == CURLE_RECV_ERROR;
    if (result == CURLE_OK) outcome.kind = Outcome::Kind::Answered;
    else if (result == CURLE_WRITE_ERROR || result == CURLE_PARTIAL_FILE) outcome.kind = Outcome::Kind::Unread;
    else if (no_answer && sent > 0) outcome.kind = Outcome::Kind::Unanswered;
    else outcome.kind = Outcome::Kind::Unreached;
    return outcome;
}

// Callers copy this list into their request, so the Content-Type that post_store adds does not end
// up in the shared one.
const std::vector<std::string>& common_headers() {
    static const std::vector<std::string> headers{"User-Agent: vandel-client", "Accept: application/json"};
    return headers;
}

}  // namespace

// Lowercases ASCII letters only, so the result does not depend on the locale. "Addons" and
// "outfits" both give Outfits, and an unknown or empty category gives Useful, which keeps the
// offer visible.
StoreTab from_category(std::string_view category) {
    std::string lower(category);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "runes") return StoreTab::Runes;
    if (lower == "protection") return StoreTab::Protection;
    if (lower == "outfits" || lower == "addons") return StoreTab::Outfits;
    if (lower == "mounts") return StoreTab::Mounts;
    if (lower == "vip") return StoreTab::Vip;
    return StoreTab::Useful;
}

std::string encode_form(const Form& form) {
    std::string out;
    for (const auto& field : form) {
        // Testing the output is enough to find the first field, since every field writes at least
        // its '='. Even an empty name and value followed by a=b gives "=&a=b".
        if (!out.empty()) out.push_back('&');
        append_encoded(out, field.name);
        out.push_back('=');
        append_encoded(out, field.value.expose());
    }
    return out;
}

// Fails only when the body or its "offers" array cannot be read. An empty array is a valid result
// with no offers.
OffersResult parse_offers(std::string_view body) {
    const auto top = json::parse(body);
    if (!top) return std::unexpected(fmt::format("the site sent no offer list ({})", top.error()));
    const auto array = [](const json::Value& v) -> std::expected<json::Array, json::Error> {
        // Copies the array, so the list owns its elements.
        if (const auto* a = v.as_array()) return *a;
        return std::unexpected(json::Error("expected an array"));
    };
    const auto list = readers::record<OfferList>(*top, site_shape, required("offers", &OfferList::offers, array));
    if (!list) return std::unexpected(std::string("the site sent no offer list"));
    std::vector<StoreOffer> out;
    for (const json::Value& element : list->offers) {
        // A broken offer is left out by itself and the rest keep the site's order.
        if (auto offer = parse_offer(element)) out.push_back(std::move(*offer));
    }
    return out;
}

StoreAnswer parse_answer(std::string_view body) {
    const auto top = json::parse(body);
    if (!top) return failure("The Store sent an answer this client cannot read.");
    // Anything but an object holds none of the members.
    if (!top->as_object()) return StoreAnswer{};
    // The top level is known to be an object here. With all members loose, a wrong type only
    // empties its field, while a member named twice refuses the whole answer and leads to the
    // failure below.
    const auto members = readers::record<AnswerMembers>(*top, site_shape,
        loose("ok", &AnswerMembers::ok, flag),
        loose("message", &AnswerMembers::message, text),
        loose("error", &AnswerMembers::error, text),
        loose("points", &AnswerMembers::points, u32),
        loose("token", &AnswerMembers::token, text),
        loose("vip_until", &AnswerMembers::vip_until, i64));
    if (!members) return failure("The Store sent an answer this client cannot read.");
    StoreAnswer answer;
    answer.ok = members->ok;
    // The text that does not fit "ok" is dropped, even when the site sent both.
    answer.text = answer.ok ? members->message : members->error;
    answer.points = members->points;
    if (members->token) answer.token = Secret(*members->token);
    answer.vip_until = members->vip_until;
    return answer;
}

// Blocks until the list has arrived or the limit has passed. The error texts are fragments without
// a capital or full stop, unlike the sentences post_store returns.
OffersResult fetch_offers(const std::string& site, const SiteAccess& access, std::chrono::milliseconds limit) {
    Request request;
    request.url = site_page(site, "/shop.json");
    request.headers = common_headers();
    request.limit = limit;
    request.fail_on_error_status = true;
    // The list carries nothing secret: a site given as http is asked over http.
    request.protocols = "http,https";
    const Outcome outcome = perform(request, access);
    switch (outcome.kind) {
        case Outcome::Kind::Unreached:
        // The two kinds share a text because asking for the list changes nothing on the site, so
        // it does not matter whether the request got there.
        case Outcome::Kind::Unanswered: return std::unexpected(fmt::format("the Store could not be reached ({})", outcome.why));
        case Outcome::Kind::Unread: return std::unexpected(fmt::format("the Store's answer could not be read ({})", outcome.why));
        case Outcome::Kind::Answered: break;
    }
    return parse_offers(outcome.body);
}

StoreAnswer post_store(const std::string& url, const Form& form, const SiteAccess& access,
                       std::chrono::milliseconds limit) {
    // A password, a code or a token never leaves over plain http.
    if (!url.starts_with("https://")) return failure(not_https_text);
    Request request;
    request.url = url;
    request.headers = common_headers();
    request.headers.emplace_back("Content-Type: application/x-www-form-urlencoded");
    request.post_body = encode_form(form);
    request.limit = limit;
    const Outcome outcome = perform(request, access);
    switch (outcome.kind) {
        case Outcome::Kind::Unreached: return failure(fmt::format("The Store could not be reached ({}).", outcome.why));
        case Outcome::Kind::Unread: return failure(fmt::format("The Store's answer could not be read ({}).", outcome.why));
        case Outcome::Kind::Unanswered: {
            StoreAnswer answer = failure(fmt::format("The Store did not answer ({}).", outcome.why));
            // Tells the caller that this failure is not certain: the request was sent, so a
            // purchase may have gone through although no answer came. Repeating it blindly could
            // carry out the action twice.
            answer.in_doubt = true;
            return answer;
        }
        case Outcome::Kind::Answered: break;
    }
    // Reached for any HTTP status, so a refusal with status 400 and an "error" member shows the
    // site's own words.
    return parse_answer(outcome.body);
}

}  // namespace vandel::app::store
