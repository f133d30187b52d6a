#pragma once
// The test server's RSA private key (its public half is the client's compiled-in modulus).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace kemu::testserver {

class ServerKey {
public:
    // The key kept under tools/testserver, built into the library.
    static ServerKey load();
    static std::optional<ServerKey> from_pem(std::string_view pem);

    // The raw RSA decryption (no padding scheme) of one 256-byte block.
    std::optional<std::array<std::uint8_t, 256>> decrypt(std::span<const std::uint8_t> block) const;

private:
    struct Pkey;
    std::shared_ptr<Pkey> m_key;
};

}  // namespace kemu::testserver
