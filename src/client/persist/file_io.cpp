#include "client/persist/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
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
        }
        return "unknown persist error";
    }
};

std::error_code last_error() { return {errno, std::generic_category()}; }

struct Guard {
    std::mutex mutex;
    std::set<fs::path> paths;
};

Guard& guard() {
    static Guard g;
    return g;
}

}  // namespace

std::error_code make_error_code(PersistErrc e) {
    static const PersistCategory category;
    return {static_cast<int>(e), category};
}

ReadResult read_bytes(const fs::path& path) {
    // Without blocking, so that a pipe planted at the path cannot stall the UI thread.
    return kemu::base::read_regular_file(path);
}

ReadResult read_text(const fs::path& path) {
    auto bytes = read_bytes(path);
    if (!bytes || !*bytes) return bytes;
    return std::optional<std::string>(kemu::base::decode_utf8_or_latin1(**bytes));
}

ReadResult read_strict_text(const fs::path& path) {
    auto bytes = read_bytes(path);
    if (!bytes || !*bytes) return bytes;
    if (!kemu::base::is_valid_utf8(**bytes)) {
        return std::unexpected(std::make_error_code(std::errc::illegal_byte_sequence));
    }
    return bytes;
}

fs::path tmp_sibling(const fs::path& target) {
    fs::path tmp = target;
    tmp.replace_extension("tmp");
    return tmp;
}

std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view bytes) {
    if (is_guarded(target)) return std::unexpected(make_error_code(PersistErrc::FileUnreadableThisSession));
    const fs::path tmp = tmp_sibling(target);
    std::error_code e = create_parent_dirs(target);
    // Everything the client keeps (settings with a default password, the device id, tokens) is owner-only
    // before its first byte.
    if (!e) e = kemu::base::write_owner_only(tmp, bytes);
    if (!e && ::rename(tmp.c_str(), target.c_str()) != 0) e = last_error();
    if (e) {
        ::unlink(tmp.c_str());
        return std::unexpected(e);
    }
    kemu::base::sync_directory(target.parent_path());
    return {};
}

std::expected<fs::path, std::error_code> move_aside(const fs::path& path) {
    for (int n = 0; n < kMaxSetAside; ++n) {
        fs::path bad = path;
        bad += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        // An earlier copy is never replaced: the rename refuses an existing name and the next number is tried.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bad.c_str(), RENAME_NOREPLACE) == 0) return bad;
        if (errno == EEXIST) continue;
        if (errno != EINVAL) return std::unexpected(last_error());
        // A file system without the no-replace rename: look first (a race here only loses to another writer
        // of the same directory, which this client never is).
        struct stat st {};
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
    guard_path(path);
    return SetAside::LeftUntouched;
}

bool holds_content(std::string_view text) {
    return !kemu::base::trim(text).empty();
}

std::optional<SetAside> set_aside_unusable(const fs::path& path, std::string_view area, std::string_view text,
                                           bool usable) {
    if (usable || !holds_content(text)) return std::nullopt;
    return set_aside_unreadable(path, area, make_error_code(PersistErrc::NothingUsable));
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
