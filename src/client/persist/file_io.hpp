#pragma once
// Reading whole text files and replacing files without ever leaving a torn one in their place.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/files.hpp"
#include "base/text.hpp"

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
    // A saved file of which some lines did not decode.
    LinesSkipped,
    // A saved file whose last line ends before its line feed.
    CutShort,
    // A saved file without a line its writer writes on every save (one cut at a line end).
    LinesMissing,
};
std::error_code make_error_code(PersistErrc e);

// A whole file: its bytes, none when it does not exist, or the error of any other failure.
using ReadResult = std::expected<std::optional<std::string>, std::error_code>;

// The largest text file the client keeps (the chat history's 500 lines of 255 characters fit, at four bytes a
// character): a larger one is no file of ours and is refused unread (file_too_large).
inline constexpr std::uint64_t kMaxSavedText = 1 << 20;

// How a saved file is read: a link where the file should be is never followed (ELOOP: it is damage, set
// aside like any file that cannot be read), and a file past the size its format can reach is refused.
inline constexpr kemu::base::ReadLimits kSavedText{.follow_links = false, .max_bytes = kMaxSavedText};
// Map marks grow with the squares a player marks (one each, a text of up to 100 characters): more room.
inline constexpr kemu::base::ReadLimits kMapMarksText{.follow_links = false, .max_bytes = 8 * kMaxSavedText};
// A minimap grows with the world explored; only links are refused.
inline constexpr kemu::base::ReadLimits kSavedMap{.follow_links = false};

// Reads whole files; a directory or anything else that is not a regular file is an error. Saved files are
// read with kSavedText; what the installation provides (the assets, a launcher path) passes its own limits.
ReadResult read_bytes(const fs::path& path, kemu::base::ReadLimits limits = kSavedText);

// A text file: valid UTF-8 sequences stay as they are, each byte outside one is read as Latin-1.
ReadResult read_text(const fs::path& path, kemu::base::ReadLimits limits = kSavedText);

// A text file that must be UTF-8: text that is not counts as a failure (illegal_byte_sequence).
ReadResult read_strict_text(const fs::path& path, kemu::base::ReadLimits limits = kSavedText);

// The sibling a replacement is written to first: the extension replaced by `tmp`.
fs::path tmp_sibling(const fs::path& target);

// Replaces `target` through its temporary sibling: the parents are created (0700), the sibling is made
// afresh owner-only (0600 from its first byte) without following links (a stale one is removed first),
// written, forced to disk and renamed over the target, and the directory is forced to disk. After any
// failure the sibling is gone and the old file is untouched. A path guarded this session
// (set_aside_unreadable) is refused; a file that did not decode whole (set_aside_damaged) is first moved
// aside, and when that fails it is guarded and the replacement refused.
std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view bytes);

// Removes a saved file that has no content left to keep (a forgotten token), with the same care: a guarded
// file stays, one that did not decode whole is moved aside instead.
void remove_saved_file(const fs::path& path);

// How many set-aside copies of one file are kept before a further unreadable one is only guarded.
inline constexpr int kMaxSetAside = 100;

// Moves a file to its first free set-aside sibling (`.bad`, then `.bad.1`, `.bad.2` ...), never over an
// earlier copy, and gives the name it now has.
std::expected<fs::path, std::error_code> move_aside(const fs::path& path);

// What became of a saved file that could not be used whole.
enum class SetAside : std::uint8_t {
    MovedAside,      // it now has its `.bad` name; the next save starts afresh
    BeforeNextSave,  // it stays for what decoded of it; the next save over it first moves it aside
    LeftUntouched,   // it could not be moved: guarded, never saved over for the rest of the run
};

// A file that exists but could not be read or decoded is never lost: it is moved aside (move_aside) so
// that the next save starts afresh; when the move fails, the path is guarded and nothing is saved over it
// for the rest of the run. Logs WARN under `area`, naming where the bytes now are.
SetAside set_aside_unreadable(const fs::path& path, std::string_view area, std::error_code why);

// The same for a file the client keeps where it is whatever it holds (one it never writes, a journal that
// blocks what it guards): logged at WARN "<area>: unreadable, left untouched for this session" and guarded.
void leave_untouched(const fs::path& path, std::string_view area, std::string_view why);

// Whether a saved file's text holds anything but white space (kemu::base::trim).
bool holds_content(std::string_view text);

// What its writer makes of a saved file, so that the guard can tell one it did not write whole.
struct SavedFormat {
    std::string_view area;  // the log's area: "dock", "blob", "settings" ...
    // Its writer ends every line with a line feed: a last line without one was cut short.
    bool lines_end = true;
    // Its writer may write an empty text (an empty list). Otherwise an empty or blank file holds nothing
    // saved: it is a file cut before its first line.
    bool empty_valid = true;
};

// The one guard of every reader of a saved file, once it has decoded the text it read from `path`. A file
// decodes whole when no line was skipped, its last line is not cut short, no line its writer writes on every
// save is missing and it is empty only where its format may be. One that does not, however leniently it was read (the Latin-1 fallback makes any bytes
// text), is never lost and logged at WARN naming it:
// - nothing of it usable (no line taken): it is set aside now, as if it could not be read
//   (set_aside_unreadable, the error NothingUsable), and the reader's defaults stand;
// - partly decoded: what decoded is the reader's to keep and use, the file stays where it is (the next
//   start reads the same), and the next save over it first moves it aside as `.bad`.
// None when the file decoded whole.
std::optional<SetAside> set_aside_damaged(const fs::path& path, const SavedFormat& format, std::string_view text,
                                          const kemu::base::Decoded& decoded);

// Why a saved file's text did not decode whole (NothingUsable, LinesSkipped, CutShort, LinesMissing), as the guard above
// judges it; none when it did. For a file the client never writes over, which only needs naming.
std::optional<std::error_code> why_not_whole(const SavedFormat& format, std::string_view text,
                                             const kemu::base::Decoded& decoded);

// The partly decoded case of set_aside_damaged, for a reader that judged its file itself (a binary one):
// logged at WARN with `why`, kept where it is and moved aside before the next save over it.
SetAside set_aside_before_save(const fs::path& path, std::string_view area, std::error_code why);

// Marks a path as never to be saved over for the rest of the run, and asks whether it is.
void guard_path(const fs::path& path);
bool is_guarded(const fs::path& path);

}  // namespace vandel::persist

template <>
struct std::is_error_code_enum<vandel::persist::PersistErrc> : std::true_type {};
