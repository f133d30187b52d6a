#include "dat/file_bytes.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "dat/read_file.hpp"

namespace kemu::dat {

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_owned(std::move(other.m_owned)),
      m_mapped(std::exchange(other.m_mapped, nullptr)),
      m_mapped_size(std::exchange(other.m_mapped_size, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        release();
        m_owned = std::move(other.m_owned);
        m_mapped = std::exchange(other.m_mapped, nullptr);
        m_mapped_size = std::exchange(other.m_mapped_size, 0);
    }
    return *this;
}

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
    if (m_mapped != nullptr) ::munmap(const_cast<std::uint8_t*>(m_mapped), m_mapped_size);
    m_mapped = nullptr;
    m_mapped_size = 0;
}

std::expected<FileBytes, std::string> FileBytes::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<std::size_t>(st.st_size);
        // Private and read-only: nothing of ours ever writes through it.
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            ::close(fd);
            FileBytes bytes;
            bytes.m_mapped = static_cast<const std::uint8_t*>(mapped);
            bytes.m_mapped_size = size;
            return bytes;
        }
    }
    // Read from the descriptor already open: a pipe opened a second time would have lost what its writer
    // sent to the first opening, and the writer would be stopped by a pipe with no reader.
    auto read = read_open_file(fd);
    if (!read) return std::unexpected(std::move(read).error());
    return FileBytes(std::move(*read));
}

}  // namespace kemu::dat
