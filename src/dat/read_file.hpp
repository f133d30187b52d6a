#pragma once
// Reads a whole file into memory; both asset readers load this way before parsing.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "base/byte_buffer.hpp"

namespace kemu::dat {

// The file's bytes (read into place, never zeroed first), or the operating system's description of why they could not be read.
std::expected<base::ByteBuffer, std::string> read_whole_file(const std::filesystem::path& path);
// The same for a file already open for reading, read from where it stands; closes `fd`.
std::expected<base::ByteBuffer, std::string> read_open_file(int fd);

}  // namespace kemu::dat
