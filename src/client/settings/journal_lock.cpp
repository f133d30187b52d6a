/*
 * Holds an exclusive flock through an open descriptor whose lifetime is the lock's lifetime.
 * Taking it either yields an owner or closes the descriptor and reports why. Moves hand the
 * descriptor on, and the lock file itself stays on disk after release.
 */
#include "client/settings/journal_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "client/persist/paths.hpp"

namespace vandel::settings {

std::expected<JournalLock, std::error_code> JournalLock::take(const std::filesystem::path& path) {
    if (const auto ec = persist::create_parent_dirs(path)) return std::unexpected(ec);
    // Close-on-exec matters because a descriptor inherited by another program would keep the lock
    // held after this object is gone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return std::unexpected(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::unexpected(std::error_code(why, std::generic_category()));
    }
    return JournalLock(fd);
}

// The source is left with -1, so its destructor closes nothing.
JournalLock::JournalLock(JournalLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

JournalLock& JournalLock::operator=(JournalLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Closing the descriptor releases the lock.
JournalLock::~JournalLock() {
    if (m_fd >= 0) ::close(m_fd);
}

std::filesystem::path journal_lock_path(const std::filesystem::path& journal) {
    auto lock = journal;
    lock += ".lock";
    return lock;
}

}  // namespace vandel::settings
