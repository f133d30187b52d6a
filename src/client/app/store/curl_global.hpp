#pragma once
// libcurl's global set-up, shared by every part of the client that speaks HTTP. Include only from sources
// that use libcurl (loaded on first use, see curl_library.hpp).

#include <sys/socket.h>

#include "client/app/store/curl_library.hpp"

namespace vandel::app {

// Sets libcurl up once for the process, before any worker uses it; false when that failed.
inline bool curl_ready() { return curl::api() != nullptr; }

// Every connection libcurl makes is close-on-exec from its creation, so no program the client starts
// inherits it.
inline curl_socket_t open_cloexec_socket(void*, curlsocktype, curl_sockaddr* address) {
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// A fresh easy handle whose sockets are close-on-exec; null when libcurl could not make one.
inline CURL* new_curl_handle() {
    if (!curl_ready()) return nullptr;
    CURL* handle = curl::api()->easy_init();
    if (handle) curl::setopt(handle, CURLOPT_OPENSOCKETFUNCTION, open_cloexec_socket);
    return handle;
}

}  // namespace vandel::app
