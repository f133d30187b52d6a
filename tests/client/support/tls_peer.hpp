#pragma once
// A local HTTPS site on 127.0.0.1 with a certificate authority made afresh for the test: its certificate
// names the hosts given (localhost and 127.0.0.1 by default), and it answers each request by a route table
// of method and path, or with one fixed response for every request. It records the requests it read. Each
// connection is served on a thread of its own, so a slow answer keeps no other request waiting.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vandel::testing {

// A whole HTTP/1.1 response closing its connection.
std::string http_response(int status, std::string_view reason, std::string_view content_type, std::string_view body);
// 200 with a JSON body.
std::string http_ok(std::string_view json);

struct HttpRoute {
    std::string method;  // "GET", "POST"
    std::string path;    // "/shop.json"
    // The response to the whole request (head and body) as read.
    std::function<std::string(const std::string& request)> answer;
    // Waited before answering, in slices that end early when the site stops.
    std::chrono::milliseconds delay{0};
};

class TlsPeer {
public:
    // Writes the authority's certificate (PEM) to `ca_file`.
    TlsPeer(const std::filesystem::path& ca_file, std::vector<HttpRoute> routes,
            std::vector<std::string> hosts = {"localhost"});
    // Every request gets `response`.
    TlsPeer(const std::filesystem::path& ca_file, std::string response);
    ~TlsPeer();
    TlsPeer(const TlsPeer&) = delete;
    TlsPeer& operator=(const TlsPeer&) = delete;

    int port() const;
    // Every request read so far (head and body), and the number of connections accepted.
    std::vector<std::string> requests() const;
    int connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The body of a request as read (what follows the blank line).
std::string request_body(const std::string& request);

}  // namespace vandel::testing
