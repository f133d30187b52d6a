#pragma once
// Named text records: client-wide ones under blobs/client and per-character ones under blobs/char, and
// the per-character list files (hotkeys, action bar, dock, map marks) that share the replacement path.
//
// Everything here runs on the UI thread and reports failures through the log and its result only.

#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>

#include "base/text.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

// How a record's writer writes it: the guard's SavedFormat under the area "blob".
struct RecordFormat {
    bool lines_end = true;    // every line ends with a line feed
    bool empty_valid = true;  // an empty text is one of its values
};

// A record's text; none when it is missing or could not be read (logged at WARN "blob: unreadable, treated
// as absent"; the file is then never saved over during this run).
std::optional<std::string> load_blob_from(const fs::path& path);

// Replaces a record, forced to disk. A file that exists but cannot be opened for reading (a link among
// them), or that could not be read this run, is never replaced: it may hold something the player still needs.
std::expected<void, std::error_code> save_blob_to(const fs::path& path, std::string_view bytes);

// The same for `client_blob_path_in(config_dir(), name)`.
std::optional<std::string> load_client_blob(std::string_view name);
std::expected<void, std::error_code> save_client_blob(std::string_view name, std::string_view bytes);
// What the reader of a client-wide record made of the text it loaded from `path` (the record's path, or
// client_blob_path_in(config_dir(), name)): one that did not decode whole is set aside before anything is
// saved over it (set_aside_damaged).
void blob_decoded(const fs::path& path, std::string_view text, const kemu::base::Decoded& decoded,
                  RecordFormat format);
void client_blob_decoded(std::string_view name, std::string_view text, const kemu::base::Decoded& decoded,
                         RecordFormat format);

// The world and character in play, which name the per-character files.
struct CharacterKey {
    std::string world;
    std::string character;
    bool operator==(const CharacterKey&) const = default;
};

// Per-character records that failed to read during this run; they are not saved over until the next
// start. Held by the client object, never saved.
class UnreadableRecords {
public:
    // None without a character in play, when the record is missing, or when reading failed (then the
    // record is guarded and WARN "blob: unreadable, left untouched for this session" is logged).
    std::optional<std::string> load(const std::optional<CharacterKey>& who, std::string_view name);

    // Success without a character in play; the BlobUnreadableThisSession error for a guarded record;
    // otherwise save_blob_to.
    std::expected<void, std::error_code> save(const std::optional<CharacterKey>& who, std::string_view name,
                                              std::string_view bytes);

    // The guard of every record reader (persist::set_aside_damaged), for a record `load` gave: one that did
    // not decode whole is set aside as `.bad` (at once when nothing of it was usable, before the next save
    // otherwise), or, when that fails, guarded like a record that failed to read. Nothing happens without a
    // character.
    void set_aside_damaged(const std::optional<CharacterKey>& who, std::string_view name, std::string_view text,
                           const kemu::base::Decoded& decoded, RecordFormat format);

    // A record whose reader refuses it and keeps it where it is (a journal, which blocks what it guards):
    // logged like one that failed to read, and guarded.
    void keep_unreadable(const CharacterKey& who, std::string_view name, std::string_view why);

    bool contains(const CharacterKey& who, std::string_view name) const;

private:
    std::set<std::tuple<std::string, std::string, std::string>> m_records;
};

// The per-character list files: their owners encode them, this replaces the file and logs.
enum class ListFile { Hotkeys, ActionBar, Dock, MapMarks };

// Replaces one list file (not forced to disk before the rename beyond what replace_file does) and logs
// its success line with `count` ("bound" or "marks"; the dock has none) or its failure line.
std::expected<void, std::error_code> save_list_file(ListFile kind, const fs::path& path, std::string_view text,
                                                    std::size_t count);

}  // namespace vandel::persist
