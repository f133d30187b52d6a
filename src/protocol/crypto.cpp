#include "protocol/crypto.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <openssl/bn.h>

#include "base/shared_library.hpp"

namespace kemu::protocol {
namespace {

constexpr std::uint32_t xtea_delta = 0x9E3779B9;
constexpr std::uint32_t xtea_decrypt_sum = 0xC6EF3720;  // 32 * delta, mod 2^32

std::uint32_t load_le(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void store_le(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The big-integer functions of libcrypto, loaded on the first encryption (a login) rather than when the program
// starts: the login screen needs nothing of the library.
struct BnApi {
    decltype(&BN_CTX_new) ctx_new = nullptr;
    decltype(&BN_CTX_free) ctx_free = nullptr;
    decltype(&BN_new) bn_new = nullptr;
    decltype(&BN_free) bn_free = nullptr;
    decltype(&BN_bin2bn) bin2bn = nullptr;
    decltype(&BN_bn2binpad) bn2binpad = nullptr;
    decltype(&BN_set_word) set_word = nullptr;
    decltype(&BN_mod_exp) mod_exp = nullptr;
};

std::optional<BnApi> load_bn_api(std::string& why) {
    void* library = base::open_shared_library("libcrypto.so.3", why);
    if (library == nullptr) return std::nullopt;
    BnApi api;
    using base::bind_symbol;
    if (bind_symbol(library, "BN_CTX_new", api.ctx_new) && bind_symbol(library, "BN_CTX_free", api.ctx_free) &&
        bind_symbol(library, "BN_new", api.bn_new) && bind_symbol(library, "BN_free", api.bn_free) &&
        bind_symbol(library, "BN_bin2bn", api.bin2bn) && bind_symbol(library, "BN_bn2binpad", api.bn2binpad) &&
        bind_symbol(library, "BN_set_word", api.set_word) && bind_symbol(library, "BN_mod_exp", api.mod_exp)) {
        return api;
    }
    why = "libcrypto.so.3 lacks a big-integer function";
    return std::nullopt;
}

// The library stays loaded for the rest of the process, as a linked one would. Without it no ciphertext can be
// made, and sending anything else would leak the block: the program stops, as it would have at start.
const BnApi& bn_api() {
    static const BnApi api = [] {
        std::string why;
        auto loaded = load_bn_api(why);
        if (!loaded) {
            std::fprintf(stderr, "rsa: libcrypto could not be loaded: %s\n", why.c_str());
            std::abort();
        }
        return *loaded;
    }();
    return api;
}

struct BnFree {
    void operator()(BIGNUM* b) const { bn_api().bn_free(b); }
};
struct BnCtxFree {
    void operator()(BN_CTX* c) const { bn_api().ctx_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

XteaKey xtea_key(const SessionKey& key) {
    XteaKey k{};
    for (std::size_t i = 0; i < 4; ++i) k[i] = load_le(key.data() + 4 * i);
    return k;
}

void xtea_encrypt(std::vector<std::uint8_t>& buffer, const XteaKey& key) {
    buffer.resize((buffer.size() + 7) / 8 * 8, 0);
    for (std::size_t off = 0; off < buffer.size(); off += 8) {
        std::uint32_t l = load_le(&buffer[off]);
        std::uint32_t r = load_le(&buffer[off + 4]);
        std::uint32_t sum = 0;
        for (int cycle = 0; cycle < 32; ++cycle) {
            l += (((r << 4) ^ (r >> 5)) + r) ^ (sum + key[sum & 3]);
            sum += xtea_delta;
            r += (((l << 4) ^ (l >> 5)) + l) ^ (sum + key[(sum >> 11) & 3]);
        }
        store_le(&buffer[off], l);
        store_le(&buffer[off + 4], r);
    }
}

bool xtea_decrypt(std::span<std::uint8_t> bytes, const XteaKey& key) {
    if (bytes.size() % 8 != 0) return false;
    for (std::size_t off = 0; off < bytes.size(); off += 8) {
        std::uint32_t l = load_le(&bytes[off]);
        std::uint32_t r = load_le(&bytes[off + 4]);
        std::uint32_t sum = xtea_decrypt_sum;
        for (int cycle = 0; cycle < 32; ++cycle) {
            r -= (((l << 4) ^ (l >> 5)) + l) ^ (sum + key[(sum >> 11) & 3]);
            sum -= xtea_delta;
            l -= (((r << 4) ^ (r >> 5)) + r) ^ (sum + key[sum & 3]);
        }
        store_le(&bytes[off], l);
        store_le(&bytes[off + 4], r);
    }
    return true;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t mod = 65521;
    // 5552 is the longest run whose sums cannot overflow 32 bits before the reduction.
    constexpr std::size_t run = 5552;
    std::uint32_t a = 1, b = 0;
    for (std::size_t start = 0; start < bytes.size(); start += run) {
        const std::size_t end = bytes.size() - start < run ? bytes.size() : start + run;
        for (std::size_t i = start; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= mod;
        b %= mod;
    }
    return b << 16 | a;
}

Rsa Rsa::thornmere() {
    auto rsa = from_hex(thornmere_modulus_hex);
    if (!rsa) {
        std::fputs("valid hex modulus\n", stderr);
        std::abort();
    }
    return *rsa;
}

std::optional<Rsa> Rsa::from_hex(std::string_view modulus_hex) {
    if (modulus_hex.size() != 512) return std::nullopt;
    Block modulus{};
    for (std::size_t i = 0; i < modulus.size(); ++i) {
        const int hi = hex_value(modulus_hex[2 * i]);
        const int lo = hex_value(modulus_hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        modulus[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    // A 2048-bit modulus has its top bit set and is odd; anything else is not the key of a server.
    if ((modulus[0] & 0x80) == 0 || (modulus[255] & 1) == 0) return std::nullopt;
    return Rsa(modulus);
}

Rsa::Block Rsa::encrypt(const Block& block) const {
    Block out{};
    const BnApi& bn = bn_api();
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(bn.ctx_new());
    Bn m(bn.bin2bn(block.data(), static_cast<int>(block.size()), nullptr));
    Bn n(bn.bin2bn(m_modulus.data(), static_cast<int>(m_modulus.size()), nullptr));
    Bn e(bn.bn_new());
    Bn c(bn.bn_new());
    if (!ctx || !m || !n || !e || !c || !bn.set_word(e.get(), 65537) ||
        !bn.mod_exp(c.get(), m.get(), e.get(), n.get(), ctx.get()) ||
        bn.bn2binpad(c.get(), out.data(), static_cast<int>(out.size())) != static_cast<int>(out.size())) {
        // Only allocation failure gets here; sending a block that is not the ciphertext would leak it.
        std::fputs("rsa: big-integer arithmetic failed\n", stderr);
        std::abort();
    }
    return out;
}

}  // namespace kemu::protocol
