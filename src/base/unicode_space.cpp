/*
 * Recognises white space by its UTF-8 bytes, without decoding code points. The byte length found
 * at a position, 0 for none, serves the trimming and removing functions as both test and step.
 */
#include "base/unicode_space.hpp"

#include <cstdint>

namespace kemu::base {

std::size_t unicode_space_at(std::string_view s, std::size_t at) {
    if (at >= s.size()) return 0;
    // Positions past the end read as 0, which matches no pattern below, so a sequence cut off by
    // the end yields 0.
    const auto b = [&](std::size_t i) -> unsigned { return at + i < s.size() ? static_cast<std::uint8_t>(s[at + i]) : 0u; };
    const unsigned c0 = b(0);
    if (c0 == ' ' || (c0 >= 0x09 && c0 <= 0x0D)) return 1;
    // U+0085 and U+00A0.
    if (c0 == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c0 == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    if (c0 == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF)) {
        return 3;  // U+2000..200A, 2028, 2029, 202F
    }
    if (c0 == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c0 == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    return 0;
}

std::string_view trim_unicode(std::string_view s) {
    while (const std::size_t n = unicode_space_at(s, 0)) s.remove_prefix(n);
    // From the back: the white-space characters are at most three bytes long.
    for (bool trimmed = true; trimmed && !s.empty();) {
        trimmed = false;
        for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
            // The match must reach exactly to the end: for a tail of E3 80 80, n = 1 and 2 start
            // on a continuation byte and give 0, and n = 3 matches.
            if (unicode_space_at(s, s.size() - n) == n) {
                s.remove_suffix(n);
                trimmed = true;
                break;
            }
        }
    }
    return s;
}

std::string without_unicode_space(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = unicode_space_at(s, i)) {
            i += n;
        } else {
            // Stepping by single bytes is enough, since no continuation byte can begin a match.
            out.push_back(s[i++]);
        }
    }
    return out;
}

}  // namespace kemu::base
