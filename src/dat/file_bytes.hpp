#pragma once
// A whole file's bytes for a reader that keeps them as long as it lives (the sprite file, the fonts). A regular
// file is mapped read-only rather than copied: a page is read from the page cache when it is first touched, so a
// file that is mostly left unread (the sprites while the login screen shows) costs almost nothing resident, and
// its pages stay shared with the page cache. Anything that cannot be mapped (a pipe, an empty file) is read into
// memory instead.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "base/byte_buffer.hpp"

namespace kemu::dat {

class FileBytes {
public:
    FileBytes() = default;
    // Bytes already in memory (a parser given a buffer, a test).
    explicit FileBytes(base::ByteBuffer bytes) : m_owned(std::move(bytes)) {}
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // The file's bytes, or the operating system's description of why they could not be had.
    static std::expected<FileBytes, std::string> open(const std::filesystem::path& path);

    const std::uint8_t* data() const { return m_mapped != nullptr ? m_mapped : m_owned.data(); }
    std::size_t size() const { return m_mapped != nullptr ? m_mapped_size : m_owned.size(); }
    bool mapped() const { return m_mapped != nullptr; }
    operator std::span<const std::uint8_t>() const { return {data(), size()}; }

private:
    void release();

    base::ByteBuffer m_owned;
    const std::uint8_t* m_mapped = nullptr;
    std::size_t m_mapped_size = 0;
};

}  // namespace kemu::dat
