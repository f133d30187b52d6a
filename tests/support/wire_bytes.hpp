#pragma once
// Expected bytes for packet layouts, written the way the layouts read: counted texts and concatenation.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vandel::testing {

using WireBytes = std::vector<std::uint8_t>;

// A u16 little-endian length followed by the text's bytes.
inline WireBytes counted(std::string_view s) {
    WireBytes b{static_cast<std::uint8_t>(s.size()), static_cast<std::uint8_t>(s.size() >> 8)};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// Bytes written as hexadecimal digit pairs, spaces between them ignored: "64 ff64 00".
inline WireBytes hex(std::string_view digits) {
    const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    WireBytes b;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == ' ') continue;
        b.push_back(static_cast<std::uint8_t>(value(digits[i]) << 4 | value(digits[i + 1])));
        ++i;
    }
    return b;
}

inline WireBytes cat(std::initializer_list<WireBytes> parts) {
    WireBytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace vandel::testing
