#pragma once
// The web store's session request: after a login the client posts the account and any two-factor code to
// the site, on a short-lived worker thread, and the store window later reads the one answer it sends back.
// Credentials travel only over https with the certificate checked and without following redirects.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/secret.hpp"

namespace vandel::app::store {

// The result of every store POST; a failure is an answer with `ok` false and the client's own text.
struct StoreAnswer {
    std::optional<std::int64_t> vip_until;
    std::optional<kemu::base::Secret> token;
    std::optional<std::string> text;
    std::optional<std::uint32_t> points;
    bool ok = false;
    bool operator==(const StoreAnswer&) const = default;
};

// One form field; the value may be a password or a code, so it is kept as a secret.
struct FormField {
    std::string name;
    kemu::base::Secret value;
};
using Form = std::vector<FormField>;

// What the store window shows of the account; the window's offers and pages come with the store itself.
struct StoreWindow {
    bool open = false;
    std::optional<std::uint32_t> points;
    std::optional<std::int64_t> vip_until;
    std::optional<std::string> status;
};

// The form as application/x-www-form-urlencoded: letters, digits and - _ . ! ~ * ' ( ) kept, a space as
// '+', every other byte as %XX.
std::string encode_form(const Form& form);

// The answer read from a body: "ok", then "message" (when ok) or "error", "points", "token", "vip_until";
// members of another type count as missing. Text that is not JSON gives the unreadable-answer failure.
StoreAnswer parse_answer(std::string_view body);

// How post_store reaches the site; tests give it their own certificate authority.
struct PostOptions {
    std::optional<std::filesystem::path> ca_file;
    long timeout_seconds = 10;
};

// Posts the form and waits for the answer; runs only on a worker thread. Anything but an https address
// is refused without a connection; the peer's certificate and name are verified and redirects are not
// followed.
StoreAnswer post_store(const std::string& url, const Form& form, const PostOptions& options = {});

// The text of a request refused because its address is not https.
inline constexpr const char* not_https_text =
    "The Store's address is not a secure (https) address, so the login was not sent.";

}  // namespace vandel::app::store
