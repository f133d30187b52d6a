#pragma once
// libcurl, loaded when the client first speaks HTTP rather than when it starts: the login screen never waits
// for it, nor for the TLS, Kerberos and directory libraries it brings along. Include only from sources that
// use libcurl; they call it through the functions below.

#include <curl/curl.h>

namespace vandel::app::curl {

// The libcurl functions the client uses.
struct Api {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// Loads libcurl and sets it up for the process on the first call (any thread); null when it cannot be loaded
// or set up. Later calls return the first answer.
const Api* api();

// The calls below need a loaded library: a handle exists only once api() answered.
template <class T>
CURLcode setopt(CURL* handle, CURLoption option, T value) {
    return api()->easy_setopt(handle, option, value);
}
inline CURLcode perform(CURL* handle) { return api()->easy_perform(handle); }
template <class T>
CURLcode getinfo(CURL* handle, CURLINFO info, T* value) {
    return api()->easy_getinfo(handle, info, value);
}
inline void cleanup(CURL* handle) { api()->easy_cleanup(handle); }
inline const char* strerror(CURLcode code) { return api()->easy_strerror(code); }
inline curl_slist* slist_append(curl_slist* list, const char* text) { return api()->slist_append(list, text); }
inline void slist_free_all(curl_slist* list) { api()->slist_free_all(list); }

}  // namespace vandel::app::curl
