/*
 * Reads a whole file through one descriptor, or writes a temporary one, leaving the rename to the
 * caller. After the open, checks use the descriptor rather than the path, so the file examined is
 * the file read. To replace a file, call write_owner_only on a temporary name, rename it, then
 * call sync_directory on its directory.
 */
#include "base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/unique_fd.hpp"

namespace kemu::base {

namespace {

// Call it straight after the failing call, since a later call may overwrite errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

std::error_code write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::expected<std::optional<std::string>, std::error_code> read_regular_file(const std::filesystem::path& path,
                                                                            ReadLimits limits) {
    // O_NOFOLLOW concerns only the last path component; links among the parent directories are
    // still followed.
    const int links = limits.follow_links ? 0 : O_NOFOLLOW;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | links));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return std::unexpected(last_error());
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_error());
    if (S_ISDIR(st.st_mode)) return std::unexpected(std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(st.st_mode)) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    // An early exit only, as the size can change afterwards: with a limit of 100, a file of 90
    // bytes that grows to 120 passes here and is refused in the loop.
    if (static_cast<std::uint64_t>(st.st_size) > limits.max_bytes) {
        return std::unexpected(std::make_error_code(std::errc::file_too_large));
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > limits.max_bytes) {
            return std::unexpected(std::make_error_code(std::errc::file_too_large));  // grew while read
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return std::optional<std::string>(std::move(bytes));
}

std::error_code write_owner_only(const std::filesystem::path& tmp, std::string_view bytes) {
    // O_EXCL below fails on an existing name, so a leftover must go first; its absence is no
    // error.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return last_error();
    UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return last_error();
    if (auto e = write_all(fd.get(), bytes)) return e;
    if (::fsync(fd.get()) != 0) return last_error();
    // The close result counts too, because some file systems report a failed write only then.
    return fd.close() == 0 ? std::error_code{} : last_error();
}

void sync_directory(const std::filesystem::path& dir) {
    UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace kemu::base
