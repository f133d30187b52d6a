#pragma once
// What the small world's party, own channel and rule-violation desks write and read alike: a text (u16 length
// and bytes), the name a message carries after its opcode, and a talk message.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver::social {

inline void write_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("small world text too long");
}

// The name that follows the opcode (u16 length and bytes); none when it does not fit.
inline std::optional<std::string> name_after_opcode(const Bytes& message) {
    if (message.size() < 3) return std::nullopt;
    const std::size_t length = std::size_t{message[1]} | std::size_t{message[2]} << 8;
    if (message.size() - 3 < length) return std::nullopt;
    return std::string(message.begin() + 3, message.begin() + 3 + static_cast<std::ptrdiff_t>(length));
}

// Talk (0xAA) of `speaker` with the speak type's own field already written into `extra` (a channel, a position).
inline Bytes talk_message(const std::string& speaker, std::uint8_t type, const Bytes& extra, const std::string& text) {
    base::ByteWriter out;
    out.u8(0xAA);
    out.u32(0);
    write_text(out, speaker);
    out.u16(1);
    out.u8(type);
    for (const std::uint8_t b : extra) out.u8(b);
    write_text(out, text);
    return out.take();
}

// Messages that belong together in one frame, so that the client applies them in one update.
inline std::vector<Bytes> one_frame(const std::vector<Bytes>& messages) {
    Bytes out;
    for (const Bytes& m : messages) out.insert(out.end(), m.begin(), m.end());
    return {out};
}

}  // namespace kemu::testserver::social
