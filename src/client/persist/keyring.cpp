#include "client/persist/keyring.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <libsecret/secret.h>
#include <spdlog/spdlog.h>

namespace vandel::persist::keyring {
namespace {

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
    return purpose == Purpose::LoginPassword ? "login-password" : "store-token";
}

// Drops a GError after logging it at DEBUG: an absent keyring is an ordinary desktop.
bool failed(GError* error, const char* what) {
    if (error == nullptr) return false;
    spdlog::debug("keyring: {} failed e={}", what, error->message);
    g_error_free(error);
    return true;
}

}  // namespace

bool reachable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat st {};
    const std::string bus = std::string(runtime) + "/bus";
    return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::optional<std::optional<kemu::base::Secret>> lookup(Purpose purpose, std::string_view account) {
    if (!reachable()) return std::nullopt;
    const std::string who(account);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose),
                                               "account", who.c_str(), nullptr);
    if (failed(error, "lookup")) return std::nullopt;
    if (found == nullptr) return std::optional<kemu::base::Secret>{};
    kemu::base::Secret secret{std::string(found)};
    secret_password_free(found);
    return std::optional<kemu::base::Secret>(std::move(secret));
}

bool store(Purpose purpose, std::string_view account, const kemu::base::Secret& secret) {
    if (!reachable()) return false;
    const std::string who(account);
    const std::string label = std::string("Vandel ") + purpose_name(purpose) + " " + who;
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.expose().c_str(), nullptr, &error, "purpose",
                                                       purpose_name(purpose), "account", who.c_str(), nullptr);
    if (failed(error, "store")) return false;
    return stored != FALSE;
}

bool clear(Purpose purpose, std::string_view account) {
    if (!reachable()) return false;
    const std::string who(account);
    GError* error = nullptr;
    if (who.empty()) {
        secret_password_clear_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose), nullptr);
    } else {
        secret_password_clear_sync(schema(), nullptr, &error, "purpose", purpose_name(purpose), "account",
                                   who.c_str(), nullptr);
    }
    return !failed(error, "clear");
}

}  // namespace vandel::persist::keyring
