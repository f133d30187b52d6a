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
#include "base/unique_fd.hpp"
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

using Fd = kemu::base::UniqueFd;

std::error_code write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code write_sibling(const fs::path& tmp, std::string_view bytes) {
    // O_EXCL after removing a stale sibling: neither a planted link nor a hard link to some other file
    // can be written through. Everything the client keeps (settings with a default password, the device
    // id, tokens) is owner-only before its first byte.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return last_error();
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return last_error();
    if (auto e = write_all(fd.get(), bytes)) return e;
    if (::fsync(fd.get()) != 0) return last_error();
    return fd.close() == 0 ? std::error_code{} : last_error();
}

void sync_directory(const fs::path& dir) {
    // Makes the rename itself durable; a file system that cannot sync a directory changes nothing here.
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

std::error_code make_error_code(PersistErrc e) {
    static const PersistCategory category;
    return {static_cast<int>(e), category};
}

ReadResult read_bytes(const fs::path& path) {
    // Non-blocking so that a pipe planted at the path cannot stall the UI thread; only regular files are
    // read at all.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return std::unexpected(last_error());
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_error());
    if (S_ISDIR(st.st_mode)) return std::unexpected(std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(st.st_mode)) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return std::optional<std::string>(std::move(bytes));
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
    if (!e) e = write_sibling(tmp, bytes);
    if (!e && ::rename(tmp.c_str(), target.c_str()) != 0) e = last_error();
    if (e) {
        ::unlink(tmp.c_str());
        return std::unexpected(e);
    }
    sync_directory(target.parent_path());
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

void set_aside_unreadable(const fs::path& path, std::string_view area, std::error_code why) {
    if (auto bad = move_aside(path)) {
        spdlog::warn("{}: unreadable, moved aside e={} path={} to={}", area, why.message(), path.string(),
                     bad->string());
        return;
    }
    spdlog::warn("{}: unreadable, left untouched for this session e={} path={}", area, why.message(),
                 path.string());
    guard_path(path);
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
