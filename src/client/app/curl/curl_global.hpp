#pragma once
// libcurl's global set-up, shared by every part of the client that speaks HTTP. Include only from sources
// that use libcurl (loaded on first use, see curl_library.hpp).

#include <sys/socket.h>

#include <string>

#include "client/app/curl/curl_library.hpp"

namespace vandel::app::curl {

// Sets libcurl up once for the process, before any worker uses it; false when that failed.
inline bool curl_ready() { return api() != nullptr; }

// Every connection libcurl makes is close-on-exec from its creation, so no program the client starts
// inherits it.
inline curl_socket_t open_cloexec_socket(void*, curlsocktype, curl_sockaddr* address) {
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// An answer's body as libcurl hands it over, kept up to `limit` bytes.
struct BodyBuffer {
    std::string text;
    std::size_t limit = 0;
};

// libcurl's write callback into a BodyBuffer: a body past its limit stops the transfer with a write error.
inline std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<BodyBuffer*>(user);
    const std::size_t n = size * count;
    // Returning less than was handed over makes libcurl stop the transfer with a write error.
    if (body->text.size() > body->limit || n > body->limit - body->text.size()) return 0;
    body->text.append(data, n);
    return n;
}

// A fresh easy handle whose sockets are close-on-exec; null when libcurl could not make one.
inline CURL* new_curl_handle() {
    if (!curl_ready()) return nullptr;
    CURL* handle = api()->easy_init();
    if (handle) setopt(handle, CURLOPT_OPENSOCKETFUNCTION, open_cloexec_socket);
    return handle;
}

}  // namespace vandel::app::curl
