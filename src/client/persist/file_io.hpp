#pragma once
// Reading whole text files and replacing files without ever leaving a torn one in their place.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vandel::persist {

namespace fs = std::filesystem;

// Errors of our own, beside the operating system's.
enum class PersistErrc {
    // A per-character record that failed to read this run (the record guard).
    BlobUnreadableThisSession = 1,
    // Any other file that failed to read this run and could not be moved aside.
    FileUnreadableThisSession,
    // Secrets are never written into the assets directory.
    SecretsOutsideConfig,
    // A saved file with content of which its reader could use nothing.
    NothingUsable,
};
std::error_code make_error_code(PersistErrc e);

// A whole file: its bytes, none when it does not exist, or the error of any other failure.
using ReadResult = std::expected<std::optional<std::string>, std::error_code>;

ReadResult read_bytes(const fs::path& path);

// A text file: valid UTF-8 sequences stay as they are, each byte outside one is read as Latin-1.
ReadResult read_text(const fs::path& path);

// A text file that must be UTF-8: text that is not counts as a failure (illegal_byte_sequence).
ReadResult read_strict_text(const fs::path& path);

// The sibling a replacement is written to first: the extension replaced by `tmp`.
fs::path tmp_sibling(const fs::path& target);

// Replaces `target` through its temporary sibling: the parents are created (0700), the sibling is made
// afresh owner-only (0600 from its first byte) without following links (a stale one is removed first),
// written, forced to disk and renamed over the target, and the directory is forced to disk. After any
// failure the sibling is gone and the old file is untouched. A path guarded this session
// (set_aside_unreadable) is refused.
std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view bytes);

// How many set-aside copies of one file are kept before a further unreadable one is only guarded.
inline constexpr int kMaxSetAside = 100;

// Moves a file to its first free set-aside sibling (`.bad`, then `.bad.1`, `.bad.2` ...), never over an
// earlier copy, and gives the name it now has.
std::expected<fs::path, std::error_code> move_aside(const fs::path& path);

// What became of a saved file that could not be used.
enum class SetAside : std::uint8_t {
    MovedAside,     // it now has its `.bad` name; the next save starts afresh
    LeftUntouched,  // it could not be moved: guarded, never saved over for the rest of the run
};

// A file that exists but could not be read or decoded is never lost: it is moved aside (move_aside) so
// that the next save starts afresh; when the move fails, the path is guarded and nothing is saved over it
// for the rest of the run. Logs WARN under `area`, naming where the bytes now are.
SetAside set_aside_unreadable(const fs::path& path, std::string_view area, std::error_code why);

// Whether a saved file's text holds anything but white space (kemu::base::trim). An empty file, or one of
// blank lines, holds nothing saved: it is never undecodable.
bool holds_content(std::string_view text);

// The one guard of every reader of a saved file, once it has decoded the text it read from `path`: text
// that holds content but of which the reader could use nothing (`usable` false: no line decodes, a key
// that is not one) is undecodable, however leniently it was read (the Latin-1 fallback makes any bytes
// text). It is set aside as if it could not be read (set_aside_unreadable, the error NothingUsable), so
// the reader's defaults never replace it unseen. None when the text is usable or holds nothing.
std::optional<SetAside> set_aside_unusable(const fs::path& path, std::string_view area, std::string_view text,
                                           bool usable);
// Marks a path as never to be saved over for the rest of the run, and asks whether it is.
void guard_path(const fs::path& path);
bool is_guarded(const fs::path& path);

}  // namespace vandel::persist

template <>
struct std::is_error_code_enum<vandel::persist::PersistErrc> : std::true_type {};
