/*
 * Loads libcurl with dlopen on the first call of api() and fills a table of function pointers that
 * callers use in place of linked functions. Null stands for a failed load, a missing function or a
 * failed global set-up, and that outcome is kept, so a failure is not retried within the run.
 */
#include "client/app/store/curl_library.hpp"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

namespace vandel::app::curl {

namespace {

template <class F>
bool bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

const Api* load() {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        spdlog::warn("http: libcurl could not be loaded e={}", why ? why : "unknown");
        return nullptr;
    }
    static Api api{};
    const bool bound = bind(library, "curl_global_init", api.global_init) &&
                       bind(library, "curl_easy_init", api.easy_init) &&
                       bind(library, "curl_easy_setopt", api.easy_setopt) &&
                       bind(library, "curl_easy_perform", api.easy_perform) &&
                       bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       bind(library, "curl_easy_strerror", api.easy_strerror) &&
                       bind(library, "curl_slist_append", api.slist_append) &&
                       bind(library, "curl_slist_free_all", api.slist_free_all);
    if (!bound) {
        spdlog::warn("http: libcurl lacks a function the client uses");
        return nullptr;
    }
    // Runs while other first callers still wait on the static in api(), so none of them holds the
    // table before the global set-up is done.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &api;
}

}  // namespace

// The static's initialisation is thread-safe: simultaneous first calls run load() once and share
// its result.
const Api* api() {
    // The library stays loaded for the rest of the process, as a linked one would.
    static const Api* const loaded = load();
    return loaded;
}

}  // namespace vandel::app::curl
