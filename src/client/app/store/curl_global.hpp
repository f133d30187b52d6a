#pragma once
// libcurl's global set-up, shared by every part of the client that speaks HTTP. Include only from sources
// that use libcurl.

#include <curl/curl.h>

namespace vandel::app {

// Sets libcurl up once for the process, before any worker uses it; false when that failed.
inline bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

}  // namespace vandel::app
