#include "base/text.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace kemu::base {
namespace {

// The sequence at i: its length when valid, otherwise the length of its maximal ill-formed subpart
// (at least 1), so that one bad stretch costs one replacement character.
struct Scan {
    std::size_t length;
    bool valid;
};

Scan scan_sequence(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = b(i);
    if (lead < 0x80) return {1, true};
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) lo = 0xA0;  // overlong
        if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) lo = 0x90;  // overlong
        if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return {k, false};
        const std::uint8_t c = b(i + k);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return {k, false};
    }
    return {len, true};
}

void append_latin1(std::string& out, std::uint8_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The character at i: a valid sequence, or the one byte that does not start one (which readers of text files
// take for the Latin-1 character of that byte).
struct Character {
    std::string_view bytes;
    bool valid;
};

Character character_at(std::string_view s, std::size_t i) {
    const Scan scan = scan_sequence(s, i);
    return {s.substr(i, scan.valid ? scan.length : 1), scan.valid};
}

// C0, DEL or C1 (U+0080 to U+009F: C2 80 to C2 9F in UTF-8, or the bytes 80 to 9F read as Latin-1).
bool is_control(Character c) {
    const auto lead = static_cast<std::uint8_t>(c.bytes[0]);
    if (lead < 0x20 || lead == 0x7F) return true;
    if (!c.valid) return lead <= 0x9F;
    return lead == 0xC2 && static_cast<std::uint8_t>(c.bytes[1]) <= 0x9F;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Scan scan = scan_sequence(bytes, i);
        if (!scan.valid) return false;
        i += scan.length;
    }
    return true;
}

std::string decode_utf8_or_latin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Scan scan = scan_sequence(bytes, i);
        if (scan.valid) {
            out.append(bytes.substr(i, scan.length));
            i += scan.length;
        } else {
            append_latin1(out, static_cast<std::uint8_t>(bytes[i]));
            ++i;
        }
    }
    return out;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);  // the common case: one copy
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Scan scan = scan_sequence(bytes, i);
        if (scan.valid)
            out.append(bytes.substr(i, scan.length));
        else
            out.append("\xEF\xBF\xBD");
        i += scan.length;
    }
    return out;
}

bool WrittenKeys::meet(std::string_view key) {
    const auto at = std::find(m_keys.begin(), m_keys.end(), key);
    if (at == m_keys.end()) return false;
    m_met[static_cast<std::size_t>(at - m_keys.begin())] = true;
    return true;
}

void WrittenKeys::count_missing(Decoded* lines) const {
    if (lines != nullptr) lines->missing += static_cast<std::size_t>(std::count(m_met.begin(), m_met.end(), false));
}

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string strip_control(std::string_view s, std::string_view replacement) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Character c = character_at(s, i);
        out.append(is_control(c) ? replacement : c.bytes);
        i += c.bytes.size();
    }
    return out;
}

std::string_view first_characters(std::string_view s, std::size_t count) {
    std::size_t end = 0;
    for (; end < s.size() && count > 0; --count) end += character_at(s, end).bytes.size();
    return s.substr(0, end);
}

std::string file_name_from(std::string_view text, std::string_view extension, bool (*keeps)(std::string_view)) {
    std::string name;
    name.reserve(text.size() + extension.size());
    for (std::size_t i = 0; i < text.size();) {
        // A stray byte counts one, like the Latin-1 character it is read as.
        const Character c = character_at(text, i);
        const bool stays = c.valid && !is_control(c) && c.bytes != "/" && keeps(c.bytes);
        if (stays) name.append(c.bytes);
        else name.push_back('_');
        i += c.bytes.size();
    }
    // Cut on a character boundary: everything kept is valid UTF-8, so no continuation byte starts a character.
    const std::size_t room = max_file_name_bytes - std::min(extension.size(), max_file_name_bytes - 1);
    if (name.size() > room) {
        std::size_t end = room;
        while (end > 0 && (static_cast<std::uint8_t>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
    }
    if (name.empty() || name == "." || name == "..") name.assign(std::max<std::size_t>(name.size(), 1), '_');
    return name + std::string(extension);
}

std::string escape_control(std::string_view s, char quote) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Character c = character_at(s, i);
        i += c.bytes.size();
        const char lead = c.bytes[0];
        if (quote != '\0' && c.bytes.size() == 1 && lead == quote) {
            out += '\\';
            out += quote;
            continue;
        }
        switch (lead) {
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\0': out += "\\0"; continue;
            default: break;
        }
        // A byte that is not valid UTF-8 passes as it is: only characters are escaped.
        if (c.valid && is_control(c)) {
            // A C1 control is C2 followed by its code's own byte.
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint8_t>(c.bytes.back()));
        } else {
            out.append(c.bytes);
        }
    }
    return out;
}

}  // namespace kemu::base
