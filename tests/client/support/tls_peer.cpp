#include "client/support/tls_peer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vandel::testing {

namespace {

EVP_PKEY* new_key() { return EVP_EC_gen("P-256"); }

void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* make_cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuer_key, bool ca, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (ca) {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_ext(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_ext(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        add_ext(cert, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        add_ext(cert, signer, NID_ext_key_usage, "serverAuth");
        add_ext(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    X509_sign(cert, issuer_key ? issuer_key : key, EVP_sha256());
    return cert;
}

}  // namespace

struct TlsPeer::Impl {
    std::string response;
    int listener = -1;
    int port = 0;
    SSL_CTX* ctx = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    int connections = 0;

    void serve() {
        // A client that hangs up mid-exchange (as one refusing our certificate does) must not end the test
        // process: this thread's writes to it fail with EPIPE instead of raising SIGPIPE.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            {
                std::lock_guard lock(mutex);
                ++connections;
            }
            SSL* ssl = SSL_new(ctx);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1) {
                std::string request;
                char buffer[4096];
                // The head, then as many body bytes as Content-Length says.
                for (;;) {
                    const std::size_t head_end = request.find("\r\n\r\n");
                    if (head_end != std::string::npos) {
                        std::size_t length = 0;
                        const std::size_t at = request.find("Content-Length: ");
                        if (at != std::string::npos && at < head_end) length = std::stoul(request.substr(at + 16));
                        if (request.size() >= head_end + 4 + length) break;
                    }
                    const int n = SSL_read(ssl, buffer, sizeof buffer);
                    if (n <= 0) break;
                    request.append(buffer, static_cast<std::size_t>(n));
                }
                {
                    std::lock_guard lock(mutex);
                    requests.push_back(request);
                }
                SSL_write(ssl, response.data(), static_cast<int>(response.size()));
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(fd);
        }
    }
};

TlsPeer::TlsPeer(const std::filesystem::path& ca_file, std::string response) : m_impl(std::make_unique<Impl>()) {
    m_impl->response = std::move(response);
    EVP_PKEY* ca_key = new_key();
    X509* ca = make_cert(ca_key, "Vandel Test Authority", nullptr, nullptr, true, 1);
    EVP_PKEY* key = new_key();
    X509* cert = make_cert(key, "localhost", ca, ca_key, false, 2);

    FILE* out = std::fopen(ca_file.c_str(), "w");
    PEM_write_X509(out, ca);
    std::fclose(out);

    m_impl->ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_impl->ctx, cert);
    SSL_CTX_use_PrivateKey(m_impl->ctx, key);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(ca_key);

    m_impl->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_impl->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_impl->listener, 8);
    socklen_t len = sizeof addr;
    ::getsockname(m_impl->listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_impl->port = ntohs(addr.sin_port);
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->serve(); });
}

TlsPeer::~TlsPeer() {
    m_impl->stop = true;
    m_impl->thread.join();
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
