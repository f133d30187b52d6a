#pragma once
// The small files of the login screen and the store: the remembered login (credentials.cfg), the login
// server's address (server.cfg), the installation's id (device.id) and one store token per account.
//
// Secrets (the remembered password, store tokens) go to the desktop's keyring when one answers and to
// owner-only files otherwise; never into the assets directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/secret.hpp"
#include "base/text.hpp"
#include "client/persist/file_io.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

struct SavedLogin {
    std::string account;
    kemu::base::Secret password;
    bool save_account = false;
    // On only together with save_account.
    bool save_password = false;
    bool operator==(const SavedLogin&) const = default;
};

// None when the file is missing, unreadable, not UTF-8 or empty, when it is the key form cut inside its first
// key, or when an older-form file has no account (an empty first line, or one holding a control character);
// all but the missing file are moved aside first. A file that decodes only in part (a line its writer never
// writes, a value holding a control character, which the writer never keeps, a flag line or an account it
// says it keeps that is missing, a last line cut short) gives what it holds, without control characters as
// the writer would write it, and is moved aside before the next save over it.
// The key form reads "save_account=", "save_password=", "account=" and "password="; a remembered password
// without a "password=" line is looked up in the keyring.
std::optional<SavedLogin> load_login_from(const fs::path& path);

// What a credentials file's text holds, before the keyring is asked; `password_line_seen` tells whether
// the key form carried the password itself.
struct DecodedLogin {
    SavedLogin login;
    bool password_line_seen = false;
    bool key_form = false;
    // The lines taken and those skipped (a key or flag value its writer never writes, a value holding a control
    // character, lines past the older form's two), and those missing (a flag line, an account it says it
    // keeps).
    kemu::base::Decoded lines;
};
std::optional<DecodedLogin> decode_login(std::string_view text);

// The file's text for a login: both flags, the account when it is kept and the password when it is kept in the
// file, each without control characters.
std::string encode_login(const SavedLogin& login, bool password_in_file);

// Replaces the file (owner-only from its first byte); a remembered password goes to the keyring when one
// answers and into the file otherwise. Failures are logged ("credentials: save failed").
void save_login_to(const fs::path& path, const SavedLogin& login);
void save_login(const SavedLogin& login);

struct ServerAddress {
    std::string host = "127.0.0.1";
    std::string port = "7171";
    bool operator==(const ServerAddress&) const = default;
};

// The first line is the host, the second the port, both trimmed; missing or empty lines and any read
// failure give the defaults. The port is checked by the login form, not here. The client never writes the
// file: one that cannot be read, or whose host is no address, whose port is no port or that holds more
// lines, is named at WARN and left where it is. The configuration directory's copy is read as a saved file
// (kSavedText: a link in its place is damage); the installation's passes its own limits.
ServerAddress load_server_config(const fs::path& path, kemu::base::ReadLimits limits = kSavedText);
// `lines`, when given, counts the host and port lines taken and what else is skipped.
ServerAddress decode_server_config(std::string_view text, kemu::base::Decoded* lines = nullptr);

// 32 hexadecimal digits identifying this installation: the stored ones when valid (letter case kept),
// otherwise freshly drawn from the operating system and stored. Empty when the random source fails.
std::string device_id();

// The store token of an account made only of ASCII digits (trimmed); none for any other account.
std::optional<kemu::base::Secret> load_store_token(std::string_view account);

// Keeps an account's token, or forgets it when `token` is none.
void save_store_token(std::string_view account, const std::optional<kemu::base::Secret>& token);

}  // namespace vandel::persist
