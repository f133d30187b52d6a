/*
 * Runs a small TLS server inside the test process. Construction makes an authority and a server
 * certificate signed by it, writes the authority out, opens a loopback socket and starts a thread
 * that accepts connections. That thread hands each connection to a further thread, which shakes
 * hands, reads one request, records it and answers it from the routes. The routes and the TLS
 * context are set before the first thread starts and only read after that; the mutex guards what
 * changes later. Destruction stops and joins the threads before it releases the socket and the
 * context they use.
 */
#include "client/support/tls_peer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vandel::testing {

namespace {

using namespace std::chrono_literals;

EVP_PKEY* new_key() { return EVP_EC_gen("P-256"); }

// The value is in OpenSSL's configuration syntax. The issuer is needed for values that refer to
// it, such as "keyid"; for the authority it is the certificate itself.
void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("extension");
    // The certificate keeps its own copy, so the extension is freed here; -1 appends it after
    // those already there.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// The authority when `names` is empty, else a server certificate for those subject names.
X509* make_cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuer_key, const std::string& names, long serial) {
    X509* cert = X509_new();
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago to an hour ahead, so the start time is already past when a client
    // checks it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (names.empty()) {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_ext(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // A hash of the public key, so the key must be set before this. The server certificate's
        // "keyid:always" below copies it from the authority and would fail without it.
        add_ext(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        add_ext(cert, signer, NID_subject_alt_name, names.c_str());
        add_ext(cert, signer, NID_ext_key_usage, "serverAuth");
        add_ext(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers everything set above. Without an issuer key
    // the certificate signs itself.
    X509_sign(cert, issuer_key ? issuer_key : key, EVP_sha256());
    return cert;
}

std::string alt_names(const std::vector<std::string>& hosts) {
    std::string out = "IP:127.0.0.1";
    for (const auto& host : hosts) out += ",DNS:" + host;
    return out;
}

// The request line's method and path.
std::pair<std::string, std::string> method_and_path(const std::string& request) {
    const auto line = request.substr(0, request.find("\r\n"));
    const auto space = line.find(' ');
    const auto second = line.find(' ', space + 1);
    // Checked before the positions are used: a line without two spaces yields two empty strings.
    // For "GET /shop.json HTTP/1.1" the spaces are at 3 and 14, and the path is the 10 characters
    // from 4.
    if (space == std::string::npos || second == std::string::npos) return {};
    return {line.substr(0, space), line.substr(space + 1, second - space - 1)};
}

}  // namespace

std::string http_response(int status, std::string_view reason, std::string_view content_type, std::string_view body) {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status,
                       reason, content_type, body.size(), body);
}

std::string http_ok(std::string_view json) { return http_response(200, "OK", "application/json", json); }

std::string request_body(const std::string& request) {
    const auto at = request.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : request.substr(at + 4);
}

struct TlsPeer::Impl {
    std::vector<HttpRoute> routes;
    int listener = -1;
    int port = 0;
    SSL_CTX* ctx = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Guards requests, connections and the adding of exchanges.
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<std::thread> exchanges;
    int connections = 0;

    void serve() {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            // Wakes at least every 50 ms to look at the stop flag, so the loop ends even when
            // nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex);
            ++connections;
            exchanges.emplace_back([this, fd] { exchange(fd); });
        }
    }

    // Reads one request (the head, then as many body bytes as Content-Length says) and answers it.
    void exchange(int fd) {
        // A client that hangs up mid-exchange (as one refusing our certificate, or one out of time, does)
        // must not end the test process: this thread's writes to it fail with EPIPE instead of raising SIGPIPE.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        // A client that neither speaks nor hangs up gives up its exchange after a while.
        timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        // A failed handshake records no request, though its connection has been counted.
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buffer[4096];
            for (;;) {
                const std::size_t head_end = request.find("\r\n\r\n");
                if (head_end != std::string::npos) {
                    std::size_t length = 0;
                    const std::size_t at = request.find("Content-Length: ");
                    if (at != std::string::npos && at < head_end) length = std::stoul(request.substr(at + 16));
                    // With the head ending at 100 and a Content-Length of 20, the request is whole
                    // at 124 bytes. Testing before each read avoids waiting for bytes the client
                    // will not send.
                    if (request.size() >= head_end + 4 + length) break;
                }
                const int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Recorded before the answer goes out, so a client holding its response finds its
                // request in requests(). The lock ends here, so a delayed answer blocks nobody.
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            const std::string response = answer(request);
            if (!stop) SSL_write(ssl, response.data(), static_cast<int>(response.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
    }

    std::string answer(const std::string& request) {
        const auto [method, path] = method_and_path(request);
        for (const auto& route : routes) {
            // The first matching route wins; one with an empty method matches every request.
            if (!route.method.empty() && (route.method != method || route.path != path)) continue;
            // Delays round up to whole slices: 50 ms waits 60.
            for (auto waited = 0ms; waited < route.delay && !stop; waited += 20ms) std::this_thread::sleep_for(20ms);
            // Runs on the connection's thread without the mutex, so two requests may call it at
            // once.
            return route.answer(request);
        }
        return http_response(404, "Not Found", "text/plain", "no such page");
    }
};

TlsPeer::TlsPeer(const std::filesystem::path& ca_file, std::vector<HttpRoute> routes, std::vector<std::string> hosts)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->routes = std::move(routes);
    EVP_PKEY* ca_key = new_key();
    X509* ca = make_cert(ca_key, "Vandel Test Authority", nullptr, nullptr, "", 1);
    EVP_PKEY* key = new_key();
    X509* cert = make_cert(key, hosts.empty() ? "localhost" : hosts.front().c_str(), ca, ca_key, alt_names(hosts), 2);

    FILE* out = std::fopen(ca_file.c_str(), "w");
    PEM_write_X509(out, ca);
    std::fclose(out);

    m_impl->ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_impl->ctx, cert);
    SSL_CTX_use_PrivateKey(m_impl->ctx, key);
    // The context holds its own references to the certificate and key.
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(ca_key);

    m_impl->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one, read back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_impl->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_impl->listener, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_impl->listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_impl->port = ntohs(addr.sin_port);
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->serve(); });
}

TlsPeer::TlsPeer(const std::filesystem::path& ca_file, std::string response)
    : TlsPeer(ca_file, {HttpRoute{"", "", [response](const std::string&) { return response; }, {}}}) {}

TlsPeer::~TlsPeer() {
    m_impl->stop = true;
    m_impl->thread.join();
    // With the accepting thread joined, no exchange can be added, so this needs no lock.
    for (auto& t : m_impl->exchanges) t.join();
    ::close(m_impl->listener);
    SSL_CTX_free(m_impl->ctx);
}

int TlsPeer::port() const { return m_impl->port; }

std::vector<std::string> TlsPeer::requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

int TlsPeer::connections() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->connections;
}

}  // namespace vandel::testing
