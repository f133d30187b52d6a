#include "client/persist/credentials.hpp"

#include <arpa/inet.h>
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

// A value as the writer writes it: without control characters. One that held them is no line of the writer's.
std::string recorded_value(std::string_view value, bool& whole) {
    std::string clean = kemu::base::strip_control(value);
    whole = clean == value;
    return clean;
}

SavedLogin decode_key_form(const std::vector<std::string_view>& lines, bool& password_line_seen,
                           kemu::base::Decoded& decoded) {
    SavedLogin login;
    bool account_line_seen = false;
    bool save_password_line_seen = false;
    for (const std::string_view line : lines) {
        if (trim(line).empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            decoded.count(false);
            continue;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        // The writer's flags are "0" or "1"; any other value reads as off.
        const bool flag = value == "0" || value == "1";
        bool whole = false;
        if (key == "account") {
            login.account = recorded_value(value, whole);
            account_line_seen = true;
            decoded.count(whole);
        } else if (key == "password") {
            login.password = Secret(recorded_value(value, whole));
            password_line_seen = true;
            decoded.count(whole);
        } else if (key == "save_account") {
            login.save_account = value == "1";
            decoded.count(flag);
        } else if (key == "save_password") {
            login.save_password = value == "1";
            save_password_line_seen = true;
            decoded.count(flag);
        } else {
            decoded.count(false);
        }
    }
    // The writer writes both flags every time, and the account whenever it says so: a file without one of them
    // was cut before its line.
    if (!save_password_line_seen) ++decoded.missing;
    if (login.save_account && !account_line_seen) ++decoded.missing;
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

bool is_ip_address(const std::string& host) {
    unsigned char parsed[16];
    return ::inet_pton(AF_INET, host.c_str(), parsed) == 1 || ::inet_pton(AF_INET6, host.c_str(), parsed) == 1;
}

bool is_port(std::string_view port) {
    return is_digits(port) && kemu::base::parse_unsigned<std::uint16_t>(port).has_value();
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
    // The key form cut inside its first key, before its '=': no account of the older form, nothing to use.
    constexpr std::string_view first_key = "save_account=";
    if (!text.empty() && first_key.starts_with(text)) {
        DecodedLogin cut;
        cut.key_form = true;
        cut.lines.skipped = 1;
        return cut;
    }
    const std::vector<std::string_view> lines = split_lines(text);
    const bool key_form = std::any_of(lines.begin(), lines.end(),
                                      [](std::string_view line) { return line.starts_with("save_account="); });
    if (key_form) {
        DecodedLogin decoded;
        decoded.key_form = true;
        decoded.login = decode_key_form(lines, decoded.password_line_seen, decoded.lines);
        return decoded;
    }

    const std::string_view account = lines.empty() ? std::string_view{} : trim(lines[0]);
    // Nothing typed into the account field holds a control character, and no writer keeps one.
    if (account.empty() || kemu::base::strip_control(account) != account) return std::nullopt;
    bool password_whole = true;
    std::string password = lines.size() > 1 ? recorded_value(trim(lines[1]), password_whole) : std::string{};
    DecodedLogin decoded;
    decoded.login = SavedLogin{std::string(account), Secret(std::move(password)), true, true};
    decoded.password_line_seen = true;
    decoded.lines.taken = 1;
    if (!password_whole) ++decoded.lines.skipped;
    // The older form is its two lines; anything after them is no part of it.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (!trim(lines[i]).empty()) ++decoded.lines.skipped;
    }
    return decoded;
}

std::optional<SavedLogin> load_login_from(const fs::path& path) {
    auto text = read_strict_text(path);
    if (!text) {
        set_aside_unreadable(path, "credentials", text.error());
        return std::nullopt;
    }
    if (!*text) return std::nullopt;
    auto decoded = decode_login(**text);
    // The key form's writer writes both flag lines, each ended by a line feed; how the older form ended its
    // lines is not known.
    const SavedFormat format{.area = "credentials", .lines_end = decoded && decoded->key_form, .empty_valid = false};
    const auto aside = set_aside_damaged(path, format, **text, decoded ? decoded->lines : kemu::base::Decoded{});
    if (!decoded || (aside && *aside != SetAside::BeforeNextSave)) return std::nullopt;
    SavedLogin& login = decoded->login;
    if (login.save_password && !decoded->password_line_seen) {
        // Written by a save that handed the password to the keyring.
        if (auto kept = keyring::lookup(keyring::Purpose::LoginPassword, login.account); kept && *kept) {
            login.password = std::move(**kept);
        }
    }
    return std::move(login);
}

std::string encode_login(const SavedLogin& login, bool password_in_file) {
    const bool keep_password = login.save_account && login.save_password;
    // Control characters would split a line and forge another key.
    std::string text = fmt::format("save_account={}\nsave_password={}\n", login.save_account ? 1 : 0,
                                   keep_password ? 1 : 0);
    if (login.save_account) text += "account=" + kemu::base::strip_control(login.account) + "\n";
    if (keep_password && password_in_file) {
        text += "password=" + kemu::base::strip_control(login.password.expose()) + "\n";
    }
    return text;
}

void save_login_to(const fs::path& path, const SavedLogin& login) {
    const bool keep_password = login.save_account && login.save_password;
    const std::string account = kemu::base::strip_control(login.account);
    // Only one password is ever remembered: the one of the account on the form.
    keyring::clear(keyring::Purpose::LoginPassword, "");
    const bool in_file = keep_password && !keyring::store(keyring::Purpose::LoginPassword, account, login.password) &&
                         !locate_config_dir().in_assets;
    const std::string text = encode_login(login, in_file);

    if (auto saved = replace_file(path, text); !saved) {
        spdlog::error("credentials: save failed e={} path={}", saved.error().message(), path.string());
    }
}

void save_login(const SavedLogin& login) { save_login_to(credentials_path(), login); }

ServerAddress decode_server_config(std::string_view text, kemu::base::Decoded* lines) {
    ServerAddress address;
    const std::vector<std::string_view> split = split_lines(text);
    if (!split.empty() && !trim(split[0]).empty()) address.host = std::string(trim(split[0]));
    if (split.size() > 1 && !trim(split[1]).empty()) address.port = std::string(trim(split[1]));
    if (lines != nullptr) {
        // The login server is named by its address (no name is looked up) and a port; nothing else is read.
        if (!split.empty() && !trim(split[0]).empty()) lines->count(is_ip_address(address.host));
        if (split.size() > 1 && !trim(split[1]).empty()) lines->count(is_port(address.port));
        for (std::size_t i = 2; i < split.size(); ++i) {
            if (!trim(split[i]).empty()) ++lines->skipped;
        }
    }
    return address;
}

ServerAddress load_server_config(const fs::path& path, kemu::base::ReadLimits limits) {
    auto text = read_strict_text(path, limits);
    if (!text) {
        leave_untouched(path, "server address", text.error().message());
        return ServerAddress{};
    }
    if (!*text) return ServerAddress{};
    kemu::base::Decoded lines;
    const ServerAddress address = decode_server_config(**text, &lines);
    if (const auto why = why_not_whole({.area = "server address"}, **text, lines)) {
        leave_untouched(path, "server address", why->message());
    }
    return address;
}

std::string device_id() {
    const fs::path path = config_dir() / "device.id";
    const auto text = read_strict_text(path);
    if (text && *text && is_hex_id(trim(**text))) return std::string(trim(**text));
    auto id = draw_device_id();
    if (!id) return {};
    // What stands there is kept aside before the new id goes over it; where it cannot be, the write below
    // is refused and the next call draws again. The id is one value: what is not one is nothing usable,
    // an empty file too.
    if (!text) {
        (void)set_aside_unreadable(path, "device id", text.error());
    } else if (*text) {
        (void)set_aside_damaged(path, {.area = "device id", .lines_end = false, .empty_valid = false}, **text, {});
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
    // The token is one line of text, never empty: a control character in it means the file holds something
    // else. Its writer ends it with no line feed.
    const std::string_view token = trim(**text);
    kemu::base::Decoded value;
    if (!token.empty()) value.count(kemu::base::strip_control(token) == token);
    if (set_aside_damaged(path, {.area = "store", .lines_end = false, .empty_valid = false}, **text, value) ||
        token.empty()) {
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
        if (dir) remove_saved_file(store_token_path(*dir, *who));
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
