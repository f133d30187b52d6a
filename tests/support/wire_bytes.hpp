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

inline WireBytes cat(std::initializer_list<WireBytes> parts) {
    WireBytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace vandel::testing
