/*
 * Loads and saves named text records and list files, and refuses to save over a record that failed
 * to read earlier in the run. Records loaded by path are remembered through guard_path,
 * per-character ones in the set held by UnreadableRecords; a per-character save checks that set
 * and then goes through save_blob_to, so both checks apply. A reader should load, decode and
 * report the decoding result before the next save, because that report can set the file aside.
 * List files go straight to replace_file.
 */
#include "client/persist/records.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"

namespace vandel::persist {
namespace {

// The read guard: a record that exists but cannot be opened for reading is left alone.
std::error_code unreadable_existing(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    // A link is never followed: one found where the record should be is kept.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    // Opening is the whole test, no byte is read. O_NONBLOCK matters for a FIFO, where a plain
    // read-only open would wait for a writer and stall the UI thread.
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // A missing file is no obstacle, so a first save can create it. Other errors, such as EACCES
    // or the ELOOP that O_NOFOLLOW gives for a link, go back to the caller and stop the save.
    if (errno == ENOENT) return {};
    return {errno, std::generic_category()};
}

struct ListFileLog {
    const char* saved;  // nullptr: no success line
    const char* count_field;
    const char* failed;
};

ListFileLog list_file_log(ListFile kind) {
    switch (kind) {
        case ListFile::Hotkeys: return {"hotkeys: saved", "bound", "hotkeys: save failed"};
        case ListFile::ActionBar: return {"action bar: saved", "bound", "action bar: save failed"};
        case ListFile::Dock: return {nullptr, nullptr, "dock: save failed"};
        case ListFile::MapMarks: return {"map marks: saved", "marks", "map marks: save failed"};
    }
    // Reached only by a value outside the enumerators; the null fields then suppress the success
    // line, as for the dock.
    return {nullptr, nullptr, "save failed"};
}

}  // namespace

std::optional<std::string> load_blob_from(const fs::path& path) {
    auto text = read_text(path);
    if (!text) {
        spdlog::warn("blob: unreadable, treated as absent e={} path={}", text.error().message(), path.string());
        guard_path(path);
        return std::nullopt;
    }
    // The outer result is the read, the inner optional the file: a missing file passes through
    // here as none, without a warning or a guard.
    return std::move(*text);
}

std::expected<void, std::error_code> save_blob_to(const fs::path& path, std::string_view bytes) {
    // Asked before the open probe, which cannot tell that an earlier read failed: a file refused
    // for its size, for example, still opens without error.
    if (is_guarded(path)) {
        spdlog::warn("blob: unreadable, not saved over e={} path={}",
                     make_error_code(PersistErrc::FileUnreadableThisSession).message(), path.string());
        return std::unexpected(make_error_code(PersistErrc::FileUnreadableThisSession));
    }
    if (auto e = unreadable_existing(path)) {
        spdlog::warn("blob: unreadable, not saved over e={} path={}", e.message(), path.string());
        return std::unexpected(e);
    }
    auto saved = replace_file(path, bytes);
    if (!saved) spdlog::error("blob: save failed e={} path={}", saved.error().message(), path.string());
    return saved;
}

std::optional<std::string> load_client_blob(std::string_view name) {
    return load_blob_from(client_blob_path_in(config_dir(), name));
}

std::expected<void, std::error_code> save_client_blob(std::string_view name, std::string_view bytes) {
    return save_blob_to(client_blob_path_in(config_dir(), name), bytes);
}

// The SetAside result is dropped because no record set is kept here;
// UnreadableRecords::set_aside_damaged uses it to extend its own.
void blob_decoded(const fs::path& path, std::string_view text, const kemu::base::Decoded& decoded,
                  RecordFormat format) {
    (void)set_aside_damaged(path, {"blob", format.lines_end, format.empty_valid}, text, decoded);
}

void client_blob_decoded(std::string_view name, std::string_view text, const kemu::base::Decoded& decoded,
                         RecordFormat format) {
    blob_decoded(client_blob_path_in(config_dir(), name), text, decoded, format);
}

std::optional<std::string> UnreadableRecords::load(const std::optional<CharacterKey>& who, std::string_view name) {
    if (!who) return std::nullopt;
    const fs::path path = char_blob_path(who->world, who->character, name);
    auto text = read_text(path);
    if (!text) {
        spdlog::warn("blob: unreadable, left untouched for this session e={} path={}", text.error().message(),
                     path.string());
        // Blocks later saves through contains rather than guard_path. Adding a key that is already
        // there changes nothing.
        m_records.emplace(who->world, who->character, std::string(name));
        return std::nullopt;
    }
    return std::move(*text);
}

std::expected<void, std::error_code> UnreadableRecords::save(const std::optional<CharacterKey>& who,
                                                             std::string_view name, std::string_view bytes) {
    if (!who) return {};
    if (contains(*who, name)) return std::unexpected(make_error_code(PersistErrc::BlobUnreadableThisSession));
    return save_blob_to(char_blob_path(who->world, who->character, name), bytes);
}

void UnreadableRecords::set_aside_damaged(const std::optional<CharacterKey>& who, std::string_view name,
                                          std::string_view text, const kemu::base::Decoded& decoded,
                                          RecordFormat format) {
    if (!who) return;
    const fs::path path = char_blob_path(who->world, who->character, name);
    const SavedFormat saved{"blob", format.lines_end, format.empty_valid};
    // The qualification is needed: inside the class the plain name finds this member, not the
    // namespace function. Only LeftUntouched adds a key; after any other result the record can
    // still be saved.
    if (persist::set_aside_damaged(path, saved, text, decoded) == SetAside::LeftUntouched) {
        m_records.emplace(who->world, who->character, std::string(name));
    }
}

void UnreadableRecords::keep_unreadable(const CharacterKey& who, std::string_view name, std::string_view why) {
    spdlog::warn("blob: unreadable, left untouched for this session e={} path={}", why,
                 char_blob_path(who.world, who.character, name).string());
    m_records.emplace(who.world, who.character, std::string(name));
}

// The key is world, character, name, as given and before any path mapping. All three are strings,
// so a swapped order would compile and simply never match.
bool UnreadableRecords::contains(const CharacterKey& who, std::string_view name) const {
    return m_records.contains({who.world, who.character, std::string(name)});
}

std::expected<void, std::error_code> save_list_file(ListFile kind, const fs::path& path, std::string_view text,
                                                    std::size_t count) {
    const ListFileLog log = list_file_log(kind);
    auto saved = replace_file(path, text);
    if (!saved) {
        spdlog::error("{} e={} path={}", log.failed, saved.error().message(), path.string());
        return saved;
    }
    // The dock has null texts, so this test also keeps null pointers away from the formatter. The
    // count is only logged, never compared with the text.
    if (log.saved != nullptr) spdlog::info("{} {}={} path={}", log.saved, log.count_field, count, path.string());
    return saved;
}

}  // namespace vandel::persist
