#pragma once
// libcurl's global set-up, shared by every part of the client that speaks HTTP. Include only from sources
// that use libcurl.

#include <sys/socket.h>

#include <curl/curl.h>

namespace vandel::app {

// Sets libcurl up once for the process, before any worker uses it; false when that failed.
inline bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Every connection libcurl makes is close-on-exec from its creation, so no program the client starts
// inherits it.
inline curl_socket_t open_cloexec_socket(void*, curlsocktype, curl_sockaddr* address) {
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// A fresh easy handle whose sockets are close-on-exec; null when libcurl could not make one.
inline CURL* new_curl_handle() {
    CURL* curl = curl_easy_init();
    if (curl) curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_cloexec_socket);
    return curl;
}

}  // namespace vandel::app
