/*
 * Looks up, stores and clears secrets in the desktop keyring through libsecret functions bound at
 * run time. Each operation first checks that a session bus is known, then fetches the function
 * table, and gives up with its "no answer" result when either is absent. Items are found by the
 * attributes purpose and account, so the operations have to pass the same names and strings.
 * Errors go through failed(), which logs and frees them.
 */
#include "client/persist/keyring.hpp"

#include <cstdlib>
#include <string>

#include <libsecret/secret.h>
#include <spdlog/spdlog.h>

#include "base/shared_library.hpp"
#include "platform/session_bus.hpp"

namespace vandel::persist::keyring {
namespace {

// The null name ends the attribute list. With SECRET_SCHEMA_NONE the schema name takes part in
// matching too, so changing it or an attribute name would leave stored items unfound.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "vandel.client.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

const char* purpose_name(Purpose purpose) {
    // These strings are stored with the items: a changed one no longer matches what was saved. A
    // further Purpose would need a case of its own, or it would share "store-token".
    return purpose == Purpose::LoginPassword ? "login-password" : "store-token";
}

// libsecret and the GLib it brings, loaded the first time the keyring is asked: a client that never asks
// pays for neither, and no session bus is touched before then.
struct Library {
    // The variable arguments are attribute name and value pairs closed by a null pointer. Symbols
    // are bound by name, so these signatures must be kept equal to libsecret's by hand.
    gchar* (*lookup_sync)(const SecretSchema*, GCancellable*, GError**, ...);
    gboolean (*store_sync)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**,
                           ...);
    gboolean (*clear_sync)(const SecretSchema*, GCancellable*, GError**, ...);
    void (*password_free)(gchar*);
    void (*error_free)(GError*);
};

using kemu::base::bind_symbol;

// Null when libsecret cannot be loaded: as if no keyring answered.
const Library* library() {
    // Runs once, even with several threads asking. A failure is remembered as well, so loading is
    // not tried again in this run.
    static const Library* const loaded = []() -> const Library* {
        std::string why;
        void* handle = kemu::base::open_shared_library("libsecret-1.so.0", why);
        if (handle == nullptr) {
            spdlog::debug("keyring: libsecret could not be loaded e={}", why);
            return nullptr;
        }
        // Static, so that the returned pointer outlives the lambda. A table with a symbol unbound
        // is not handed out.
        static Library l{};
        // g_error_free comes from GLib, which libsecret loaded with it.
        const bool bound = bind_symbol(handle, "secret_password_lookup_sync", l.lookup_sync) &&
                           bind_symbol(handle, "secret_password_store_sync", l.store_sync) &&
                           bind_symbol(handle, "secret_password_clear_sync", l.clear_sync) &&
                           bind_symbol(handle, "secret_password_free", l.password_free) &&
                           bind_symbol(handle, "g_error_free", l.error_free);
        if (!bound) {
            spdlog::debug("keyring: libsecret lacks a function the client uses");
            return nullptr;
        }
        return &l;
    }();
    return loaded;
}

// Drops a GError after logging it at DEBUG: an absent keyring is an ordinary desktop.
bool failed(const Library& lib, GError* error, const char* what) {
    if (error == nullptr) return false;
    spdlog::debug("keyring: {} failed e={}", what, error->message);
    lib.error_free(error);
    return true;
}

}  // namespace

bool reachable() { return kemu::platform::session_bus_known(); }

std::optional<std::optional<kemu::base::Secret>> lookup(Purpose purpose, std::string_view account) {
    if (!reachable()) return std::nullopt;
    const Library* lib = library();
    if (lib == nullptr) return std::nullopt;
    // A string_view need not end in a null byte, which the C interface requires.
    const std::string who(account);
    GError* error = nullptr;
    gchar* found = lib->lookup_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose), "account",
                                    who.c_str(), nullptr);
    // The error is checked first, because a null result stands both for a failed lookup and for no
    // matching item.
    if (failed(*lib, error, "lookup")) return std::nullopt;
    // An outer value holding an empty inner one; std::nullopt here would mean that no keyring
    // answered.
    if (found == nullptr) return std::optional<kemu::base::Secret>{};
    kemu::base::Secret secret{std::string(found)};
    // Memory from libsecret goes back through its own free function, after the copy was made.
    lib->password_free(found);
    return std::optional<kemu::base::Secret>(std::move(secret));
}

bool store(Purpose purpose, std::string_view account, const kemu::base::Secret& secret) {
    if (!reachable()) return false;
    const Library* lib = library();
    if (lib == nullptr) return false;
    const std::string who(account);
    // The label is for display only, such as "Vandel store-token anna"; lookups go by the
    // attributes.
    const std::string label = std::string("Vandel ") + purpose_name(purpose) + " " + who;
    GError* error = nullptr;
    const gboolean stored =
        lib->store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.expose().c_str(), nullptr, &error,
                        "purpose", purpose_name(purpose), "account", who.c_str(), nullptr);
    if (failed(*lib, error, "store")) return false;
    return stored != FALSE;
}

bool clear(Purpose purpose, std::string_view account) {
    if (!reachable()) return false;
    const Library* lib = library();
    if (lib == nullptr) return false;
    const std::string who(account);
    GError* error = nullptr;
    // Leaving the account attribute out matches the items of every account, where an empty value
    // would be compared literally.
    if (who.empty()) {
        lib->clear_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose), nullptr);
    } else {
        lib->clear_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose), "account", who.c_str(), nullptr);
    }
    // clear_sync also returns false when nothing matched, so only an error counts as no answer.
    return !failed(*lib, error, "clear");
}

}  // namespace vandel::persist::keyring
