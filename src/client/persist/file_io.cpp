/*
 * Reads saved files whole and replaces them so that bytes a reader could not use end up under
 * another name or stay where they are. What readers report is kept in one process-wide record
 * under a mutex: paths that may not be written for the rest of the run, and paths to move aside
 * before their next save. replace_file and remove_saved_file consult both before they touch the
 * target, so a reader has to report its file before anything is saved to that path. why_not_whole
 * judges the decoded text, and set_aside_damaged turns that verdict into an immediate or a
 * deferred move.
 */
#include "client/persist/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "base/files.hpp"
#include "client/persist/paths.hpp"

namespace vandel::persist {
namespace {

class PersistCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "persist"; }
    std::string message(int code) const override {
        switch (static_cast<PersistErrc>(code)) {
            case PersistErrc::BlobUnreadableThisSession:
                return "the blob could not be read this session, so it is not saved over";
            case PersistErrc::FileUnreadableThisSession:
                return "the file could not be read this session, so it is not saved over";
            case PersistErrc::SecretsOutsideConfig:
                return "no configuration directory outside the assets directory for secrets";
            case PersistErrc::NothingUsable:
                return "nothing in it could be used";
            case PersistErrc::LinesSkipped:
                return "lines in it could not be read";
            case PersistErrc::CutShort:
                return "its last line is cut short";
            case PersistErrc::LinesMissing:
                return "lines its writer always writes are missing";
        }
        return "unknown persist error";
    }
};

// Has to be called right after the failing call, since another library call may overwrite errno.
// The generic category lets the code compare equal to std::errc values, as move_aside_before_save
// needs.
std::error_code last_error() { return {errno, std::generic_category()}; }

// Paths compare by their spelling, not by the file they lead to: `a/b` and `a/./b` are two
// entries, so readers and writers must use the same form.
struct Guard {
    std::mutex mutex;
    std::set<fs::path> paths;
    // Files that did not decode whole, by the area that read them: moved aside before they are saved over.
    std::map<fs::path, std::string> before_save;
};

Guard& guard() {
    static Guard g;
    return g;
}

// The area of a file waiting to be moved aside before its next save, taken off the list.
std::optional<std::string> take_before_save(const fs::path& path) {
    // Released on return, before the caller moves the file or calls guard_path, which takes this
    // same non-recursive mutex.
    std::lock_guard lock(guard().mutex);
    const auto it = guard().before_save.find(path);
    if (it == guard().before_save.end()) return std::nullopt;
    std::string area = std::move(it->second);
    guard().before_save.erase(it);
    return area;
}

// Moves a partly decoded file aside before something replaces it; false when it stays (and is guarded).
bool move_aside_before_save(const fs::path& path) {
    // The entry is gone before the move is tried. After a failed move the guard set takes over, so
    // the path is still protected.
    const auto area = take_before_save(path);
    if (!area) return true;
    auto bad = move_aside(path);
    if (bad) {
        spdlog::warn("{}: not read whole, moved aside before it was saved over path={} to={}", *area, path.string(),
                     bad->string());
        return true;
    }
    // The file vanished since it was read, so nothing is left to preserve and the save may go on.
    if (bad.error() == std::errc::no_such_file_or_directory) return true;
    spdlog::warn("{}: not read whole, left untouched for this session e={} path={}", *area, bad.error().message(),
                 path.string());
    guard_path(path);
    return false;
}

}  // namespace

std::error_code make_error_code(PersistErrc e) {
    // One shared instance, because error categories compare by address: a second one would make
    // equal codes differ, and set_aside_damaged compares codes.
    static const PersistCategory category;
    return {static_cast<int>(e), category};
}

ReadResult read_bytes(const fs::path& path, kemu::base::ReadLimits limits) {
    // Without blocking, so that a pipe planted at the path cannot stall the UI thread.
    return kemu::base::read_regular_file(path, limits);
}

ReadResult read_text(const fs::path& path, kemu::base::ReadLimits limits) {
    auto bytes = read_bytes(path, limits);
    // Passes on both an error and a missing file. An empty file is a present, empty string and
    // goes on to be decoded.
    if (!bytes || !*bytes) return bytes;
    return std::optional<std::string>(kemu::base::decode_utf8_or_latin1(**bytes));
}

ReadResult read_strict_text(const fs::path& path, kemu::base::ReadLimits limits) {
    auto bytes = read_bytes(path, limits);
    if (!bytes || !*bytes) return bytes;
    if (!kemu::base::is_valid_utf8(**bytes)) {
        return std::unexpected(std::make_error_code(std::errc::illegal_byte_sequence));
    }
    return bytes;
}

fs::path tmp_sibling(const fs::path& target) {
    // The sibling stays in the target's directory, which keeps the later rename within one file
    // system. `a/x.txt` gives `a/x.tmp`, and so would `a/x.dat`.
    fs::path tmp = target;
    tmp.replace_extension("tmp");
    return tmp;
}

std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view bytes) {
    // The guard is asked first, so a guarded path is never moved either.
    if (is_guarded(target) || !move_aside_before_save(target)) {
        return std::unexpected(make_error_code(PersistErrc::FileUnreadableThisSession));
    }
    const fs::path tmp = tmp_sibling(target);
    std::error_code e = create_parent_dirs(target);
    // Everything the client keeps (settings with a default password, the device id, tokens) is owner-only
    // before its first byte.
    if (!e) e = kemu::base::write_owner_only(tmp, bytes);
    // The rename swaps the name in one step, so a reader finds the old file or the new one. Its
    // errno is saved before the unlink below can change it.
    if (!e && ::rename(tmp.c_str(), target.c_str()) != 0) e = last_error();
    if (e) {
        ::unlink(tmp.c_str());
        return std::unexpected(e);
    }
    // The new name is an entry of the directory, so the directory is synced after the rename, not
    // before.
    kemu::base::sync_directory(target.parent_path());
    return {};
}

void remove_saved_file(const fs::path& path) {
    // Once the file was moved aside, the unlink below finds nothing at the path.
    if (is_guarded(path) || !move_aside_before_save(path)) return;
    ::unlink(path.c_str());
}

std::expected<fs::path, std::error_code> move_aside(const fs::path& path) {
    for (int n = 0; n < kMaxSetAside; ++n) {
        fs::path bad = path;
        // Each round starts again from the plain path: `x.bad`, then `x.bad.1`, up to `x.bad.99`.
        bad += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        // An earlier copy is never replaced: the rename refuses an existing name and the next number is tried.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bad.c_str(), RENAME_NOREPLACE) == 0) return bad;
        if (errno == EEXIST) continue;
        // Errors other than these two end the search at once, so a missing source reaches the
        // caller as ENOENT.
        if (errno != EINVAL) return std::unexpected(last_error());
        // A file system without the no-replace rename: look first (a race here only loses to another writer
        // of the same directory, which this client never is).
        struct stat st {};
        // lstat does not follow links, so a dangling link also counts as a name in use.
        if (::lstat(bad.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), bad.c_str()) == 0) return bad;
        return std::unexpected(last_error());
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

SetAside set_aside_unreadable(const fs::path& path, std::string_view area, std::error_code why) {
    if (auto bad = move_aside(path)) {
        spdlog::warn("{}: unreadable, moved aside e={} path={} to={}", area, why.message(), path.string(),
                     bad->string());
        return SetAside::MovedAside;
    }
    spdlog::warn("{}: unreadable, left untouched for this session e={} path={}", area, why.message(),
                 path.string());
    // The bytes are still at the path, and the guard makes replace_file refuse it from now on.
    guard_path(path);
    return SetAside::LeftUntouched;
}

void leave_untouched(const fs::path& path, std::string_view area, std::string_view why) {
    spdlog::warn("{}: unreadable, left untouched for this session e={} path={}", area, why, path.string());
    guard_path(path);
}

bool holds_content(std::string_view text) {
    return !kemu::base::trim(text).empty();
}

// The first reason found wins, and the order matters: set_aside_damaged moves the file at once for
// NothingUsable and defers the move for the others.
std::optional<std::error_code> why_not_whole(const SavedFormat& format, std::string_view text,
                                             const kemu::base::Decoded& decoded) {
    if (!holds_content(text)) {
        if (format.empty_valid) return std::nullopt;
        return make_error_code(PersistErrc::NothingUsable);
    }
    if (decoded.taken == 0) return make_error_code(PersistErrc::NothingUsable);
    if (decoded.skipped > 0) return make_error_code(PersistErrc::LinesSkipped);
    // The text's last line holds something but never got its line feed.
    const std::size_t last_break = text.rfind('\n');
    // With "a\nb" the tail after the last break is "b", so the file is cut. With "a\n  " the tail
    // is blank and it is not. Without a break the whole text is the tail.
    const bool cut = format.lines_end && !text.ends_with('\n') &&
                     holds_content(text.substr(last_break == std::string_view::npos ? 0 : last_break + 1));
    if (cut) return make_error_code(PersistErrc::CutShort);
    if (decoded.missing > 0) return make_error_code(PersistErrc::LinesMissing);
    return std::nullopt;
}

std::optional<SetAside> set_aside_damaged(const fs::path& path, const SavedFormat& format, std::string_view text,
                                          const kemu::base::Decoded& decoded) {
    const auto why = why_not_whole(format, text, decoded);
    if (!why) return std::nullopt;
    if (*why == make_error_code(PersistErrc::NothingUsable)) return set_aside_unreadable(path, format.area, *why);
    return set_aside_before_save(path, format.area, *why);
}

SetAside set_aside_before_save(const fs::path& path, std::string_view area, std::error_code why) {
    spdlog::warn("{}: not read whole, kept for what it holds and moved aside before the next save e={} path={}", area,
                 why.message(), path.string());
    std::lock_guard lock(guard().mutex);
    // A second report on the same path replaces the area, so one entry and one move remain.
    guard().before_save.insert_or_assign(path, std::string(area));
    return SetAside::BeforeNextSave;
}

void guard_path(const fs::path& path) {
    std::lock_guard lock(guard().mutex);
    guard().paths.insert(path);
}

bool is_guarded(const fs::path& path) {
    std::lock_guard lock(guard().mutex);
    return guard().paths.contains(path);
}

}  // namespace vandel::persist
