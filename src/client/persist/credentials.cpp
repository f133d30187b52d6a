#include "client/persist/credentials.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/keyring.hpp"
#include "client/persist/paths.hpp"

namespace vandel::persist {
namespace {

using kemu::base::Secret;
using kemu::base::trim;

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

SavedLogin decode_key_form(const std::vector<std::string_view>& lines, bool& password_line_seen) {
    SavedLogin login;
    for (const std::string_view line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "account") {
            login.account = std::string(value);
        } else if (key == "password") {
            login.password = Secret(std::string(value));
            password_line_seen = true;
        } else if (key == "save_account") {
            login.save_account = value == "1";
        } else if (key == "save_password") {
            login.save_password = value == "1";
        }
    }
    login.save_password = login.save_account && login.save_password;
    if (!login.save_account) {
        login.account.clear();
        login.password.clear();
    } else if (!login.save_password) {
        login.password.clear();
    }
    return login;
}

// Where secrets may be written: never into the assets directory.
std::optional<fs::path> secrets_dir() {
    ConfigLocation where = locate_config_dir();
    if (where.in_assets) return std::nullopt;
    return where.dir;
}

bool is_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_hex_id(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<std::string> draw_device_id() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (const std::uint8_t b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 0x0F]);
    }
    return id;
}

std::optional<std::string> store_account(std::string_view account) {
    const std::string_view trimmed = trim(account);
    if (!is_digits(trimmed)) return std::nullopt;
    return std::string(trimmed);
}

fs::path store_token_path(const fs::path& dir, const std::string& account) {
    return dir / ("store-" + account + ".token");
}

}  // namespace

std::optional<DecodedLogin> decode_login(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    const bool key_form = std::any_of(lines.begin(), lines.end(),
                                      [](std::string_view line) { return line.starts_with("save_account="); });
    if (key_form) {
        DecodedLogin decoded;
        decoded.login = decode_key_form(lines, decoded.password_line_seen);
        return decoded;
    }

    const std::string_view account = lines.empty() ? std::string_view{} : trim(lines[0]);
    // Nothing typed into the account field holds a control character, and no writer keeps one.
    if (account.empty() || kemu::base::strip_control(account) != account) return std::nullopt;
    const std::string_view password = lines.size() > 1 ? trim(lines[1]) : std::string_view{};
    return DecodedLogin{SavedLogin{std::string(account), Secret(std::string(password)), true, true}, true};
}

std::optional<SavedLogin> load_login_from(const fs::path& path) {
    auto text = read_strict_text(path);
    if (!text) {
        set_aside_unreadable(path, "credentials", text.error());
        return std::nullopt;
    }
    if (!*text) return std::nullopt;
    auto decoded = decode_login(**text);
    if (!decoded) {
        (void)set_aside_unusable(path, "credentials", **text, false);
        return std::nullopt;
    }
    SavedLogin& login = decoded->login;
    if (login.save_password && !decoded->password_line_seen) {
        // Written by a save that handed the password to the keyring.
        if (auto kept = keyring::lookup(keyring::Purpose::LoginPassword, login.account); kept && *kept) {
            login.password = std::move(**kept);
        }
    }
    return std::move(login);
}

void save_login_to(const fs::path& path, const SavedLogin& login) {
    const bool keep_password = login.save_account && login.save_password;
    // Control characters would split a line and forge another key.
    const std::string account = kemu::base::strip_control(login.account);
    std::string text = fmt::format("save_account={}\nsave_password={}\n", login.save_account ? 1 : 0,
                                   keep_password ? 1 : 0);
    if (login.save_account) text += "account=" + account + "\n";

    // Only one password is ever remembered: the one of the account on the form.
    keyring::clear(keyring::Purpose::LoginPassword, "");
    if (keep_password && !keyring::store(keyring::Purpose::LoginPassword, account, login.password) &&
        !locate_config_dir().in_assets) {
        text += "password=" + kemu::base::strip_control(login.password.expose()) + "\n";
    }

    if (auto saved = replace_file(path, text); !saved) {
        spdlog::error("credentials: save failed e={} path={}", saved.error().message(), path.string());
    }
}

void save_login(const SavedLogin& login) { save_login_to(credentials_path(), login); }

ServerAddress decode_server_config(std::string_view text) {
    ServerAddress address;
    const std::vector<std::string_view> lines = split_lines(text);
    if (!lines.empty() && !trim(lines[0]).empty()) address.host = std::string(trim(lines[0]));
    if (lines.size() > 1 && !trim(lines[1]).empty()) address.port = std::string(trim(lines[1]));
    return address;
}

ServerAddress load_server_config(const fs::path& path) {
    auto text = read_strict_text(path);
    if (!text || !*text) return ServerAddress{};
    return decode_server_config(**text);
}

std::string device_id() {
    const fs::path path = config_dir() / "device.id";
    const auto text = read_strict_text(path);
    if (text && *text && is_hex_id(trim(**text))) return std::string(trim(**text));
    auto id = draw_device_id();
    if (!id) return {};
    // What stands there is kept aside before the new id goes over it; where it cannot be, the write below
    // is refused and the next call draws again.
    if (!text) {
        (void)set_aside_unreadable(path, "device id", text.error());
    } else if (*text) {
        (void)set_aside_unusable(path, "device id", **text, false);
    }
    if (auto saved = replace_file(path, *id); !saved) {
        spdlog::warn("device id: could not keep it; the next start draws another e={}", saved.error().message());
    }
    return *id;
}

std::optional<Secret> load_store_token(std::string_view account) {
    const auto who = store_account(account);
    if (!who) return std::nullopt;
    if (auto kept = keyring::lookup(keyring::Purpose::StoreToken, *who); kept && *kept && !(*kept)->empty()) {
        return std::move(**kept);
    }
    const auto dir = secrets_dir();
    if (!dir) return std::nullopt;
    const fs::path path = store_token_path(*dir, *who);
    auto text = read_strict_text(path);
    if (!text) {
        (void)set_aside_unreadable(path, "store", text.error());
        return std::nullopt;
    }
    if (!*text) return std::nullopt;
    // The token is one line of text: a control character in it means the file holds something else.
    const std::string_view token = trim(**text);
    if (set_aside_unusable(path, "store", **text, kemu::base::strip_control(token) == token) || token.empty()) {
        return std::nullopt;
    }
    return Secret(std::string(token));
}

void save_store_token(std::string_view account, const std::optional<Secret>& token) {
    const auto who = store_account(account);
    if (!who) return;
    const auto dir = secrets_dir();
    // The file goes with the token it held; one that could not be read this run stays where it is.
    const auto remove_file = [&] {
        std::error_code ignored;
        if (dir && !is_guarded(store_token_path(*dir, *who))) fs::remove(store_token_path(*dir, *who), ignored);
    };
    if (!token) {
        keyring::clear(keyring::Purpose::StoreToken, *who);
        remove_file();
        return;
    }
    if (keyring::store(keyring::Purpose::StoreToken, *who, *token)) {
        // A file from a time without a keyring would otherwise outlive the token it held.
        remove_file();
        return;
    }
    if (!dir) {
        spdlog::warn("store: could not keep the session e={}", make_error_code(PersistErrc::SecretsOutsideConfig).message());
        return;
    }
    if (auto saved = replace_file(store_token_path(*dir, *who), token->expose()); !saved) {
        spdlog::warn("store: could not keep the session e={}", saved.error().message());
    }
}

}  // namespace vandel::persist
