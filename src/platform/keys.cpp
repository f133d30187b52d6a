/*
 * Turns code strings into Key values, Key values into names, and UTF-8 text into code points. Most
 * of the mapping is arithmetic on the order of the Key enumerators, with a small table for the
 * irregular names. Key events enter through KeyLatch::key, which asks translate_key_event, which
 * in turn falls back to translate_key. The latch's map is the only state kept between calls.
 */
#include "platform/keys.hpp"

#include <array>

#include "base/text.hpp"

namespace kemu::platform {
namespace {

// Indexed by the enumerator's value, so the order must match Key exactly. A name too few still
// compiles and leaves an empty last entry, which key_text also uses as its fallback.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Left", "Right", "Up", "Down",
    "Space", "Enter", "Escape", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
    "Home", "End", "Delete", "PageUp", "PageDown",
    "Equal", "Minus",
    "Unknown",
};

Key key_at(int index) { return static_cast<Key>(index); }

// The decimal value of a number suffix between lo and hi, or -1.
int suffix_number(std::string_view s, int lo, int hi) {
    // A leading zero is refused, so "07" fails while "0" alone passes. Two characters at most also
    // keep n from overflowing.
    if (s.empty() || s.size() > 2 || (s.size() == 2 && s[0] == '0')) return -1;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n >= lo && n <= hi ? n : -1;
}

// Numpad digit of a code "Numpad0".."Numpad9", or -1.
int numpad_digit(std::string_view code) {
    if (!code.starts_with("Numpad")) return -1;
    // The length check leaves "NumpadEnter" to the named table in translate_key.
    return code.size() == 7 ? suffix_number(code.substr(6), 0, 9) : -1;
}

}  // namespace

std::string_view key_text(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames.back();
}

Key translate_key(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        // Relies on A to Z being consecutive in Key: "KeyC" gives Key::A + 2, which is Key::C.
        return key_at(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return key_at(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    }
    if (const int n = numpad_digit(code); n >= 0) return key_at(static_cast<int>(Key::Numpad0) + n);
    if (code.starts_with("F")) {
        // F1 is number 1, hence the - 1: "F12" gives Key::F1 + 11. "F0" and "F13" are out of range
        // and end as Unknown.
        if (const int n = suffix_number(code.substr(1), 1, 12); n > 0) return key_at(static_cast<int>(Key::F1) + n - 1);
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
        {"Space", Key::Space},    {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter}, {"Escape", Key::Escape},
        {"Tab", Key::Tab},        {"Backspace", Key::Backspace}, {"Home", Key::Home},   {"End", Key::End},
        {"Delete", Key::Delete},  {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown}, {"Equal", Key::Equal},
        {"Minus", Key::Minus},
    };
    for (const auto& named : kNamed) {
        if (named.code == code) return named.key;
    }
    return Key::Unknown;
}

Key translate_key_event(std::string_view code, const LogicalKey& logical) {
    const int n = numpad_digit(code);
    const auto& chars = logical.characters;
    if (n >= 0 && chars.size() == 1 && chars[0] >= '0' && chars[0] <= '9') {
        // By the physical key's own digit, whatever the layout typed.
        return key_at(static_cast<int>(Key::Digit0) + n);
    }
    return translate_key(code);
}

Key KeyLatch::key(std::string_view code, const LogicalKey& logical, bool pressed) {
    const std::string owned{code};
    if (pressed) {
        // A repeated press keeps the first answer, even if Num Lock has changed since.
        if (const auto it = m_held.find(owned); it != m_held.end()) return it->second;
        const Key key = translate_key_event(code, logical);
        m_held.emplace(owned, key);
        return key;
    }
    // Taking the entry out ends the hold. Numpad4 pressed as Digit4 is released as Digit4 even
    // with Num Lock now off; a release with no entry, as after clear(), is translated afresh.
    if (const auto node = m_held.extract(owned)) return node.mapped();
    return translate_key_event(code, logical);
}

std::vector<char32_t> typed_characters(std::string_view utf8, Modifiers modifiers) {
    std::vector<char32_t> out;
    if (modifiers.ctrl || modifiers.alt) return out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
        // impossible lead.
        const std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length is compared with the bytes left first, so a sequence cut off at the end is
        // dropped.
        if (len == 0 || len > utf8.size() - i || !base::is_valid_utf8(utf8.substr(i, len))) {
            ++i;  // not the start of a valid sequence
            continue;
        }
        // The mask strips the length bits: 0xC3 0xA9 has len 2, so 0xC3 & 0x1F is 3, and (3 << 6)
        // | 0x29 is U+00E9.
        char32_t c = len == 1 ? lead : lead & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // Must come before the control character test, whose continue would otherwise loop forever
        // on the same bytes.
        i += len;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace kemu::platform
