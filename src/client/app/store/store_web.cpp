// The store's requests through libcurl and the reading of what the site answers.

#include "client/app/store/store_web.hpp"

#include <expected>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "client/app/store/curl_global.hpp"
#include "client/app/store/site.hpp"

namespace vandel::app::store {

using kemu::base::Secret;
using nlohmann::json;

namespace {

// An answer far beyond what the store ever sends is cut off as a failed read.
constexpr std::size_t max_answer_bytes = std::size_t{1} << 20;

bool kept_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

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

// The site's whole answer as JSON, or why it is not. The library's reader takes a NUL byte for the end of its
// input, so whatever followed one would pass unread behind an accepted value: a body holding one is refused.
std::expected<json, std::string> parse_body(std::string_view body) {
    if (const auto nul = body.find('\0'); nul != std::string_view::npos) return std::unexpected(fmt::format("a NUL byte at {}", nul));
    try {
        return json::parse(body);
    } catch (const json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

// ---- Reading members: a member of another type than the one asked is missing.

const json* member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// An integer written without fraction or exponent, within [0, limit].
std::optional<std::uint64_t> whole_up_to(const json* value, std::uint64_t limit) {
    if (!value || !value->is_number_unsigned()) return std::nullopt;
    const auto n = value->get<std::uint64_t>();
    if (n > limit) return std::nullopt;
    return n;
}

template <class T>
std::optional<T> whole(const json* value) {
    const auto n = whole_up_to(value, std::numeric_limits<T>::max());
    if (!n) return std::nullopt;
    return static_cast<T>(*n);
}

std::optional<std::string> text_of(const json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> non_empty_text(const json* value) {
    auto text = text_of(value);
    if (text && text->empty()) return std::nullopt;
    return text;
}

// One element of "offers"; none when a required member is missing.
std::optional<StoreOffer> parse_offer(const json& element) {
    StoreOffer offer;
    auto description = text_of(member(element, "description"));
    const auto points = whole<std::uint32_t>(member(element, "points"));
    auto url = text_of(member(element, "url"));
    if (!description || !points || !url) return std::nullopt;
    offer.id = whole<std::uint32_t>(member(element, "id"));
    offer.icon = whole<std::uint16_t>(member(element, "icon"));
    offer.points = *points;
    offer.url = std::move(*url);
    offer.tab = from_category(text_of(member(element, "category")).value_or(""));
    offer.group = non_empty_text(member(element, "group")).value_or(*description);
    offer.description = std::move(*description);
    offer.variant = non_empty_text(member(element, "variant"));
    if (const json* inbox = member(element, "inbox"); inbox && inbox->is_boolean()) offer.inbox = inbox->get<bool>();
    offer.product = whole<std::uint16_t>(member(element, "product"));
    if (const json* outfit = member(element, "outfit"); outfit && outfit->is_array() && outfit->size() >= 2) {
        const auto first = whole<std::uint16_t>(&(*outfit)[0]);
        const auto second = whole<std::uint16_t>(&(*outfit)[1]);
        if (first && second) offer.outfit = std::pair{*first, *second};
    }
    return offer;
}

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
    std::chrono::milliseconds limit{0};
    bool fail_on_error_status = false;
    const char* protocols = "https";
};

struct Outcome {
    // How the exchange went: answered (whatever its status), failed to reach, failed while reading, or sent
    // without an answer coming back in time (so the site may have acted on it).
    enum class Kind : std::uint8_t { Answered, Unreached, Unread, Unanswered } kind = Kind::Unreached;
    std::string why;
    std::string body;
};

Outcome perform(const Request& request, const SiteAccess& access) {
    Outcome outcome;
    BodyBuffer body{{}, max_answer_bytes};
    CURL* curl = new_curl_handle();
    if (!curl) {
        outcome.why = "the HTTP client could not start";
        return outcome;
    }
    char error_text[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl::slist_append(headers, h.c_str());
    curl_slist* resolve = nullptr;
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
    if (request.post_body) {
        curl::setopt(curl, CURLOPT_POSTFIELDS, request.post_body->c_str());
        curl::setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.post_body->size()));
    }
    if (request.fail_on_error_status) curl::setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl::setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl::setopt(curl, CURLOPT_WRITEDATA, &body);
    curl::setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode result = curl::perform(curl);
    long sent = 0;
    curl::getinfo(curl, CURLINFO_REQUEST_SIZE, &sent);
    curl::slist_free_all(headers);
    curl::slist_free_all(resolve);
    curl::cleanup(curl);
    outcome.body = std::move(body.text);
    outcome.why = error_text[0] != '\0' ? error_text : curl::strerror(result);
    const bool no_answer = result == CURLE_OPERATION_TIMEDOUT || result == CURLE_GOT_NOTHING || result == CURLE_RECV_ERROR;
    if (result == CURLE_OK) outcome.kind = Outcome::Kind::Answered;
    else if (result == CURLE_WRITE_ERROR || result == CURLE_PARTIAL_FILE) outcome.kind = Outcome::Kind::Unread;
    else if (no_answer && sent > 0) outcome.kind = Outcome::Kind::Unanswered;
    else outcome.kind = Outcome::Kind::Unreached;
    return outcome;
}

const std::vector<std::string>& common_headers() {
    static const std::vector<std::string> headers{"User-Agent: vandel-client", "Accept: application/json"};
    return headers;
}

}  // namespace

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
        if (!out.empty()) out.push_back('&');
        append_encoded(out, field.name);
        out.push_back('=');
        append_encoded(out, field.value.expose());
    }
    return out;
}

OffersResult parse_offers(std::string_view body) {
    const auto top = parse_body(body);
    if (!top) return std::unexpected(fmt::format("the site sent no offer list ({})", top.error()));
    const json* offers = member(*top, "offers");
    if (!offers || !offers->is_array()) return std::unexpected(std::string("the site sent no offer list"));
    std::vector<StoreOffer> out;
    for (const json& element : *offers) {
        if (auto offer = parse_offer(element)) out.push_back(std::move(*offer));
    }
    return out;
}

StoreAnswer parse_answer(std::string_view body) {
    const auto parsed = parse_body(body);
    if (!parsed) return failure("The Store sent an answer this client cannot read.");
    const json& top = *parsed;
    StoreAnswer answer;
    if (const json* ok = member(top, "ok"); ok && ok->is_boolean()) answer.ok = ok->get<bool>();
    answer.text = text_of(member(top, answer.ok ? "message" : "error"));
    answer.points = whole<std::uint32_t>(member(top, "points"));
    if (auto token = text_of(member(top, "token"))) answer.token = Secret(std::move(*token));
    if (const json* vip = member(top, "vip_until"); vip && vip->is_number_integer()) {
        if (!vip->is_number_unsigned()) answer.vip_until = vip->get<std::int64_t>();
        else if (const auto n = whole<std::int64_t>(vip)) answer.vip_until = *n;
    }
    return answer;
}

OffersResult fetch_offers(const std::string& site, const SiteAccess& access, std::chrono::milliseconds limit) {
    Request request;
    request.url = login::site_page(site, "/shop.json");
    request.headers = common_headers();
    request.limit = limit;
    request.fail_on_error_status = true;
    // The list carries nothing secret: a site given as http is asked over http.
    request.protocols = "http,https";
    const Outcome outcome = perform(request, access);
    switch (outcome.kind) {
        case Outcome::Kind::Unreached:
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
            answer.in_doubt = true;
            return answer;
        }
        case Outcome::Kind::Answered: break;
    }
    return parse_answer(outcome.body);
}

}  // namespace vandel::app::store
