#pragma once
// The two ciphers of the game protocol and the frame checksum: XTEA for every frame once a session
// key is set, the raw RSA block that carries the key and the credentials to the server, Adler-32.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kemu::protocol {

// The 16 random bytes drawn for one login exchange; the RSA block carries them byte for byte.
using SessionKey = std::array<std::uint8_t, 16>;
// The same key as XTEA's four words, word i being the little-endian u32 of bytes 4i..4i+3.
using XteaKey = std::array<std::uint32_t, 4>;

XteaKey xtea_key(const SessionKey& key);

// Pads with zero bytes to a multiple of 8, then enciphers each 8-byte block in place (32 cycles).
void xtea_encrypt(std::vector<std::uint8_t>& buffer, const XteaKey& key);
// Deciphers in place; false, with the bytes untouched, when the length is not a multiple of 8.
bool xtea_decrypt(std::span<std::uint8_t> bytes, const XteaKey& key);

// The zlib checksum of RFC 1950; the checksum of nothing is 1.
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

// The compiled-in server key's modulus (512 lower-case hexadecimal digits); a setting may replace it.
inline constexpr std::string_view thornmere_modulus_hex =
    "c011a5f9ac39cc954dcad84fe479e50103747d538bc17e1acbd5eca1b4f4041806c7ff8ca7ec186b3f714c9153df52a08b6addd5352964aad01828a83b9787c0573fd02d4c00691d73a479d19f65dce01d9f076308f77b040cf51857238731e21cc47ee728388dcf0a549afb2e0ae66ada8f48f41a1196913c1df53e66c576c57892f38b546312e2bd8f1b5f8aa0ba0eec2c3756a5c40aabb3f83426850fc6aa052c4c75ce1ceecfbfb0b9b46315a6f813ca7dd3b322f6feb64e64dff2faae68c8c7cfc8e1bcef41802a86d967bfe8cdb1c6a2f57dba4049775a361a4c597bde2e6f2b30ec1b1ae7997cfc1285615fa7d1f4993822c678189686b13192cc5219";

// A server's RSA public key: a 2048-bit modulus and the exponent 65537, applied raw (no padding
// scheme): the block's leading zero byte is what keeps it below the modulus.
class Rsa {
public:
    // The compiled-in key; a constant that does not parse stops the program ("valid hex modulus").
    static Rsa thornmere();
    // A key from 512 hexadecimal digits, or nothing when the text is not such a modulus.
    static std::optional<Rsa> from_hex(std::string_view modulus_hex);

    using Block = std::array<std::uint8_t, 256>;
    // c = m^65537 mod n, m read big-endian; c right-aligned in 256 bytes.
    Block encrypt(const Block& block) const;

    bool operator==(const Rsa&) const = default;

private:
    explicit Rsa(const Block& modulus) : m_modulus(modulus) {}
    Block m_modulus{};  // big-endian
};

}  // namespace kemu::protocol
