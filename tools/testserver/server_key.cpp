/*
 * Reads an RSA private key from PEM text and deciphers single blocks with it through OpenSSL.
 * Copies of a ServerKey share one key, which is freed with the last of them.
 */
#include "testserver/server_key.hpp"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace kemu::testserver {
namespace {

constexpr std::string_view embedded_pem =
#include "server_key_pem.inc"
    ;

}  // namespace

struct ServerKey::Pkey {
    EVP_PKEY* key = nullptr;
    ~Pkey() { EVP_PKEY_free(key); }
};

ServerKey ServerKey::load() {
    auto key = from_pem(embedded_pem);
    if (!key) throw std::runtime_error("test server key does not parse");
    return *key;
}

std::optional<ServerKey> ServerKey::from_pem(std::string_view pem) {
    // The BIO reads the caller's text in place and by its length, so pem needs no terminating
    // zero.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return std::nullopt;
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!pkey) return std::nullopt;
    ServerKey k;
    k.m_key = std::make_shared<Pkey>();
    k.m_key->key = pkey;
    return k;
}

std::optional<std::array<std::uint8_t, 256>> ServerKey::decrypt(std::span<const std::uint8_t> block) const {
    if (block.size() != 256) return std::nullopt;
    std::array<std::uint8_t, 256> out{};
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key->key, nullptr);
    std::size_t len = out.size();
    // The chain stops at the first step that fails, a null context included. Without padding, a
    // block whose number is not below the modulus fails too.
    const bool ok = ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING) > 0 &&
                    EVP_PKEY_decrypt(ctx, out.data(), &len, block.data(), block.size()) > 0 && len == out.size();
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace kemu::testserver
