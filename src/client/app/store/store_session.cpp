// The store's POST requests through libcurl, and the session worker started when a character list arrives.

#include "client/app/store/store_session.hpp"

#include <limits>
#include <thread>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/store/curl_global.hpp"
#include "client/app/store/site.hpp"
#include "client/persist/credentials.hpp"

namespace vandel::app::store {

using kemu::base::Secret;

namespace {

// Takes an unsigned char so that a byte of 0x80 or more fails all three ranges and gets encoded.
// With a signed char, the same byte would be compared as a negative number.
bool kept_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// Works byte by byte, so a multi-byte UTF-8 letter becomes several escapes. The high four bits
// pick the first hex digit and the low four the second: '&' is 0x26 and comes out as "%26", which
// keeps it from being read as a field separator.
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

// libcurl calls this once per piece of the body, with `user` being the string set through
// CURLOPT_WRITEDATA. Returning a number other than the bytes offered makes libcurl stop with
// CURLE_WRITE_ERROR, which post_store reports as an unreadable answer.
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    // An answer far beyond what the store ever sends is cut off as a failed read.
    if (body->size() + size * count > (1u << 20)) return 0;
    body->append(data, size * count);
    return size * count;
}

StoreAnswer failure(std::string text) {
    StoreAnswer answer;
    answer.text = std::move(text);
    return answer;
}

}  // namespace

// The values are exposed here, so the returned string holds the password and code as plain text
// and must not be logged.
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

StoreAnswer parse_answer(std::string_view body) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception&) {
        return failure("The Store sent an answer this client cannot read.");
    }
    StoreAnswer answer;
    if (!json.is_object()) return answer;
    // Read before the texts, because `ok` decides which of them counts. A missing or non-boolean
    // "ok" leaves it false, so "error" is the member looked up next.
    if (auto it = json.find("ok"); it != json.end() && it->is_boolean()) answer.ok = it->get<bool>();
    if (auto it = json.find(answer.ok ? "message" : "error"); it != json.end() && it->is_string()) {
        answer.text = it->get<std::string>();
    }
    // A negative number is not stored as unsigned by the parser, so it counts as missing, as does
    // 4294967296, one above the 32-bit limit. The range is checked before the cast, which would
    // otherwise wrap that value to 0.
    if (auto it = json.find("points"); it != json.end() && it->is_number_unsigned() &&
                                       it->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        answer.points = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    }
    if (auto it = json.find("token"); it != json.end() && it->is_string()) answer.token = Secret(it->get<std::string>());
    if (auto it = json.find("vip_until"); it != json.end() && it->is_number_integer()) {
        // The parser stores a non-negative integer as unsigned and a negative one as signed, so
        // both forms need handling. An unsigned value above the signed 64-bit limit is dropped
        // rather than turned into a negative time.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                answer.vip_until = static_cast<std::int64_t>(it->get<std::uint64_t>());
            }
        } else {
            answer.vip_until = it->get<std::int64_t>();
        }
    }
    return answer;
}

// Blocks until the transfer ends or the timeout runs out. The HTTP status is not looked at: an
// error page's body goes to parse_answer too, so the site's own "error" text can reach the player.
StoreAnswer post_store(const std::string& url, const Form& form, const PostOptions& options) {
    // A password or code never leaves over plain http.
    if (!url.starts_with("https://")) return failure(not_https_text);
    (void)curl_ready();
    CURL* curl = new_curl_handle();
    if (!curl) return failure("The Store could not be reached (the HTTP client could not start).");

    // CURLOPT_POSTFIELDS keeps only the pointer, so this string has to live until the transfer is
    // done. The same goes for `answer_body` and `error_text`.
    const std::string body = encode_form(form);
    std::string answer_body;
    char error_text[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl::slist_append(headers, "User-Agent: vandel-client");
    headers = curl::slist_append(headers, "Accept: application/json");
    headers = curl::slist_append(headers, "Content-Type: application/x-www-form-urlencoded");

    curl::setopt(curl, CURLOPT_URL, url.c_str());
    curl::setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl::setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl::setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.ca_file) curl::setopt(curl, CURLOPT_CAINFO, options.ca_file->c_str());
    // Keeps libcurl from using signals for its timeouts, which is needed because this runs outside
    // the main thread.
    curl::setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl::setopt(curl, CURLOPT_TIMEOUT, options.timeout_seconds);
    curl::setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl::setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    // Given explicitly so that libcurl does not measure the body with strlen.
    curl::setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl::setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
    curl::setopt(curl, CURLOPT_WRITEDATA, &answer_body);
    curl::setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode result = curl::perform(curl);
    // The header list is only referenced by the handle, so it is freed after the transfer and not
    // before.
    curl::slist_free_all(headers);
    curl::cleanup(curl);
    if (result == CURLE_WRITE_ERROR) {
        return failure(fmt::format("The Store's answer could not be read ({}).", curl::strerror(result)));
    }
    if (result != CURLE_OK) {
        // The buffer holds the more detailed message but stays empty for some errors; the generic
        // text for the code then stands in.
        const std::string why = error_text[0] != '\0' ? error_text : curl::strerror(result);
        return failure(fmt::format("The Store could not be reached ({}).", why));
    }
    return parse_answer(answer_body);
}

}  // namespace vandel::app::store

namespace vandel {

void ClientApp::open_store_session(const std::string& site, const std::string& account,
                                   const kemu::base::Secret& password, const kemu::base::Secret& code) {
    // Dropped before the request goes out, so the previous session's token is not used while the
    // new answer is pending.
    store_token.reset();
    const std::string url = app::login::site_page(site, "/api/store/session");
    app::store::Form form{{"account_number", kemu::base::Secret(account)},
                          {"password", password},
                          {"code", code},
                          {"device", kemu::base::Secret(services.device_id ? services.device_id() : std::string())}};
    // The worker takes the sending end and this object keeps the receiving end, which
    // poll_store_replies reads.
    auto [answer_tx, answer_rx] = net::make_channel<app::store::StoreAnswer>();
    try {
        // Everything the worker needs is copied or moved into the lambda and `this` is not
        // captured, so the detached thread may outlive the ClientApp.
        std::thread([post = services.post_store, url, form = std::move(form), answer_tx = std::move(answer_tx)] {
            if (!post) return;
            // A receiver dropped by a newer session makes this send fail quietly.
            answer_tx.send(post(url, form));
        }).detach();
    } catch (const std::system_error& e) {
        spdlog::warn("store: the session could not be opened e={}", e.what());
        return;
    }
    // An older session's answer is never looked at.
    store_session_rx = std::move(answer_rx);
}

void ClientApp::poll_store_replies() {
    // The session answer, read without waiting and at most once: nothing yet keeps the channel; a worker
    // gone without answering drops it.
    if (!store_session_rx) return;
    auto answer = store_session_rx->try_recv();
    if (!answer) {
        if (store_session_rx->closed()) store_session_rx.reset();
        return;
    }
    // Dropped before the answer is applied, so later polls return at once until another session is
    // opened.
    store_session_rx.reset();
    if (answer->token) {
        store_token = answer->token;
        // The token is saved under the first part of the login; without a login it stays in memory
        // only.
        if (store_login) persist::save_store_token(store_login->first, store_token);
    }
    // Only members that arrived replace what the window shows. A failure made by the client
    // carries text alone, so the known balance and VIP time stay.
    if (answer->points) store_window.points = answer->points;
    if (answer->vip_until) store_window.vip_until = answer->vip_until;
    // A success message is not shown; the status line changes only when the session fails.
    if (!answer->ok) store_window.status = answer->text;
}

}  // namespace vandel
