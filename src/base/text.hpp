#pragma once
// Text decoding of files and names.

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemu::base {

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Valid UTF-8 sequences are kept as they are; each byte that does not start a valid sequence is read
// as Latin-1 and re-encoded. The result is always valid UTF-8.
std::string decode_utf8_or_latin1(std::string_view bytes);

// Valid UTF-8 sequences are kept; each maximal ill-formed subpart becomes one U+FFFD, as the Unicode
// standard recommends (texts from the server and the type file).
std::string decode_utf8_lossy(std::string_view bytes);

// Trims ASCII white space at both ends.
std::string_view trim(std::string_view s);

// An unsigned decimal with an optional leading '+' (after trimming) that fits in T; nothing otherwise.
template <typename T>
std::optional<T> parse_unsigned(std::string_view field) {
    std::string_view digits = trim(field);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// What a reader made of a saved text, line by line (or value by value): the lines it took as their writer
// writes them, and those that held something but did not decode whole, whether the reader dropped them or,
// where its format says so, still took part of them. A text decodes whole when nothing was skipped.
struct Decoded {
    std::size_t taken = 0;
    std::size_t skipped = 0;
    // Lines its writer writes on every save that the text lacks: a text cut at a line end, whose every line
    // still reads, lost them.
    std::size_t missing = 0;
    void count(bool whole) { ++(whole ? taken : skipped); }
};

// The keys a fixed-form record's writer writes on every save, and which of them a reader met; those it did
// not meet count as missing.
class WrittenKeys {
public:
    explicit WrittenKeys(std::span<const std::string_view> keys) : m_keys(keys), m_met(keys.size(), false) {}
    // Marks `key` as met, whatever its value; false when the writer does not write it on every save.
    bool meet(std::string_view key);
    // Adds the keys not met to `lines->missing` (nothing without `lines`).
    void count_missing(Decoded* lines) const;

private:
    std::span<const std::string_view> m_keys;
    std::vector<bool> m_met;
};

// Walks the lines of a line-based record: calls fn(line) for each, without its "\n", the '\r' of a "\r\n"
// ending, and one further trailing '\r'.
template <typename Fn>
void for_each_record_line(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (newline != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        fn(line);
    }
}

// Walks key=value lines: calls fn(key, value) for each line holding '=', both trimmed (which also drops
// the carriage return of a CRLF line end); lines without '=' are skipped, and counted in `lines` when they
// hold anything but white space.
template <typename Fn>
void for_each_key_value(std::string_view text, Fn&& fn, Decoded* lines = nullptr) {
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (lines != nullptr && !trim(line).empty()) ++lines->skipped;
            continue;
        }
        fn(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
}

// The one cleaning of every name and text written into a line-based record, so that none can start a line
// of its own or hide a control in the file: each control character (C0 below 0x20, DEL, and the C1 controls
// U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F) is removed, or becomes `replacement` where a
// record's format puts something in its place. Other UTF-8 stays as it is, and so does a byte that is not
// valid UTF-8, unless the Latin-1 character a reader takes it for is a C1 control (bytes 80 to 9F).
std::string strip_control(std::string_view s, std::string_view replacement = {});

// The first `count` characters of `s`, never cutting a UTF-8 sequence (a byte that is not valid UTF-8 counts
// as one character, like the Latin-1 character it is read as).
std::string_view first_characters(std::string_view s, std::size_t count);

// The longest file name a file system takes, in bytes.
inline constexpr std::size_t max_file_name_bytes = 255;

// The one rule for a file name made from outside text (world, character, record and tab names): whatever
// the bytes of `text`, the result is one path segment of at most 255 bytes, valid UTF-8, without '/', NUL
// or other control characters (C0, DEL, C1), and never empty, "." or "..". A character stays when `keeps`
// takes it (given its UTF-8 bytes); every other character, and every byte that does not start a valid
// UTF-8 sequence, becomes one '_'. The name is cut on a character boundary so that it and `extension`
// (short ASCII such as ".txt") fit together; a name left empty, "." or ".." is that many '_' (at least one).
std::string file_name_from(std::string_view text, std::string_view extension, bool (*keeps)(std::string_view));

// Outside text made safe for one log line or error text: the backslash, `quote` (when given) and control
// characters (C0, DEL, C1) become escapes (\n, \r, \t, \0, \u{1b} ...), so no server or file can start
// a forged line or hide in a terminal.
std::string escape_control(std::string_view s, char quote = '\0');

}  // namespace kemu::base
