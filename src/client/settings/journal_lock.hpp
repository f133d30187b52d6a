#pragma once
// The lock a journal of changes that cost the player (charms, house bids) is held under, so that two clients
// of one configuration directory never both hold one character's journal: an exclusive advisory lock (flock) on
// a lock file beside the journal, taken without waiting and held until the lock is dropped or the process ends.
// UI thread.

#include <expected>
#include <filesystem>
#include <system_error>

namespace vandel::settings {

class JournalLock {
public:
    // Takes the lock on `path`, creating the file (and its missing directories) owner-only without following a
    // link. Another holder gives `std::errc::resource_unavailable_try_again`.
    static std::expected<JournalLock, std::error_code> take(const std::filesystem::path& path);

    JournalLock(JournalLock&& other) noexcept;
    JournalLock& operator=(JournalLock&& other) noexcept;
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    ~JournalLock();

private:
    explicit JournalLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// The lock file of a journal: the journal's path with ".lock" added.
std::filesystem::path journal_lock_path(const std::filesystem::path& journal);

}  // namespace vandel::settings
