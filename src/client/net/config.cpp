/*
 * Builds the network thread's settings: session keys come from the operating system, and a
 * readable modulus setting replaces the default server key.
 */
#include "client/net/config.hpp"

#include <sys/random.h>

#include <spdlog/spdlog.h>

namespace vandel::net {

std::optional<kemu::protocol::SessionKey> os_random_key() {
    kemu::protocol::SessionKey key{};
    std::size_t filled = 0;
    while (filled < key.size()) {
        // getrandom may hand over fewer bytes than asked or be interrupted by a signal, so the
        // loop goes on from `filled`: 10 bytes, then 6, fill a 16-byte key.
        const ssize_t n = getrandom(key.data() + filled, key.size() - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(n);
    }
    return key;
}

NetConfig default_config() {
    NetConfig config;
    config.new_key = os_random_key;
    return config;
}

NetConfig config_for(std::string_view rsa_modulus) {
    NetConfig config = default_config();
    if (rsa_modulus.empty()) return config;
    if (auto rsa = kemu::protocol::Rsa::from_hex(rsa_modulus)) {
        config.rsa = *rsa;
    } else {
        spdlog::error("settings: rsa_modulus is not a 2048-bit modulus in 512 hexadecimal digits; the compiled-in "
                      "key is used");
    }
    return config;
}

}  // namespace vandel::net
