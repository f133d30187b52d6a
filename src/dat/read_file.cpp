/*
 * Reads a file to its end into one growing buffer, taking the size from fstat only as a first
 * guess. Opening by path hands the descriptor on to the second function, which closes it on
 * success and on failure alike.
 */
#include "dat/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kemu::dat {

std::expected<base::ByteBuffer, std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    return read_open_file(fd);
}

std::expected<base::ByteBuffer, std::string> read_open_file(int fd) {
    struct stat st {};
    std::size_t expected_size = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) expected_size = static_cast<std::size_t>(st.st_size);
    // Read straight into the result; one spare byte tells a file that grew since fstat from one that did not.
    base::ByteBuffer bytes(expected_size + 1);
    std::size_t filled = 0;
    for (;;) {
        // The buffer starts with at least one byte, so doubling makes room even when fstat gave no
        // size.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may overwrite errno, so the reason is saved first.
            const int saved = errno;
            ::close(fd);
            return std::unexpected(std::string(std::strerror(saved)));
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

}  // namespace kemu::dat
