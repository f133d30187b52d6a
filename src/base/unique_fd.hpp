#pragma once
// An open file descriptor, closed when its holder goes.

#include <unistd.h>

#include <utility>

namespace kemu::base {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (m_fd >= 0) ::close(m_fd);
    }

    int get() const { return m_fd; }
    // Closes now, so that a failing close (a delayed write error) is seen: 0, else -1 with errno set.
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

}  // namespace kemu::base
