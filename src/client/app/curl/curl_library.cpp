/*
 * Opens libcurl at run time, fills a table of function pointers from it and runs its global set-up
 * before handing the table out. api() keeps the one result of load() for the whole process, so a
 * failure at any of these steps leaves every later caller with null.
 */
#include "client/app/curl/curl_library.hpp"

#include <spdlog/spdlog.h>

#include <string>

#include "base/shared_library.hpp"

namespace vandel::app::curl {

namespace {

using kemu::base::bind_symbol;

const Api* load() {
    std::string why;
    void* library = kemu::base::open_shared_library("libcurl.so.4", why);
    if (library == nullptr) {
        spdlog::warn("http: libcurl could not be loaded e={}", why);
        return nullptr;
    }
    static Api api{};
    // The chain stops at the first name that does not bind; the partly filled table is then not
    // handed out.
    const bool bound = bind_symbol(library, "curl_global_init", api.global_init) &&
                       bind_symbol(library, "curl_easy_init", api.easy_init) &&
                       bind_symbol(library, "curl_easy_setopt", api.easy_setopt) &&
                       bind_symbol(library, "curl_easy_perform", api.easy_perform) &&
                       bind_symbol(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       bind_symbol(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       bind_symbol(library, "curl_easy_strerror", api.easy_strerror) &&
                       bind_symbol(library, "curl_slist_append", api.slist_append) &&
                       bind_symbol(library, "curl_slist_free_all", api.slist_free_all);
    if (!bound) {
        spdlog::warn("http: libcurl lacks a function the client uses");
        return nullptr;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &api;
}

}  // namespace

// C++ runs a static local's initialiser once, and threads arriving meanwhile wait for it.
const Api* api() {
    // The library stays loaded for the rest of the process, as a linked one would.
    static const Api* const loaded = load();
    return loaded;
}

}  // namespace vandel::app::curl
