// A received frame body as the connection reads it once a session key is set: the checksum checked and
// stripped, the content deciphered, the message cut to its inner length. The first sixteen bytes are
// the key. Under a key, a message that unframes must come back unchanged through framing and unframing again.

#include <algorithm>
#include <cstdint>

#include "protocol/framing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemu::protocol;
    FrameSettings settings;
    if (size >= 16) {
        SessionKey key{};
        std::copy(data, data + 16, key.begin());
        settings.key = key;
        data += 16;
        size -= 16;
    }
    auto message = unframe_body(Bytes(data, data + size), settings);
    // Without a key the body is the message itself; nothing is stripped that framing would add back.
    if (!message || !settings.key) return 0;
    auto body = frame_body(*message, settings);
    if (!body) return 0;
    auto again = unframe_body(std::move(*body), settings);
    if (!again || *again != *message) __builtin_trap();
    return 0;
}
