#pragma once
// The desktop's Secret Service, through libsecret, for the remembered password and the store tokens.
// Callers fall back to owner-only files when no keyring answers. Runs on the calling thread and may
// wait for the session bus. libsecret is loaded on the first question (none loaded: no keyring answers).

#include <optional>
#include <string_view>

#include "base/secret.hpp"

namespace vandel::persist::keyring {

// What a secret is for; with the account it names one keyring item.
enum class Purpose { LoginPassword, StoreToken };

// Whether a session bus is known at all, so that asking cannot start one or wait on nothing.
bool reachable();

// The outer none: no keyring answered. The inner none: it answered and holds nothing for the account.
std::optional<std::optional<kemu::base::Secret>> lookup(Purpose purpose, std::string_view account);

// True when the keyring took the secret.
bool store(Purpose purpose, std::string_view account, const kemu::base::Secret& secret);

// Forgets the secrets of a purpose: of one account, or of every account when `account` is empty.
// True when the keyring answered.
bool clear(Purpose purpose, std::string_view account);

}  // namespace vandel::persist::keyring
