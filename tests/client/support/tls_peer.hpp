#pragma once
// A one-shot HTTPS peer on 127.0.0.1 with a certificate authority made afresh for the test: it answers
// each connection with a fixed HTTP response and records the requests it read.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vandel::testing {

class TlsPeer {
public:
    // Writes the authority's certificate (PEM) to `ca_file`; the peer's certificate names localhost and
    // 127.0.0.1 and is signed by that authority.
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

}  // namespace vandel::testing
