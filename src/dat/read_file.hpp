#pragma once
// Reads a whole file into memory; both asset readers load this way before parsing.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace kemu::dat {

// The file's bytes, or the operating system's description of why they could not be read.
std::expected<std::vector<std::uint8_t>, std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace kemu::dat
