#pragma once
// Whole files read and replaced safely: a pipe or a link planted at a path cannot stall or redirect us, and a
// file being replaced is never seen torn. The layers above keep their own policy (where files go, what a
// failure means) on top of these steps.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kemu::base {

struct ReadLimits {
    bool follow_links = true;
    // A larger file is refused (file_too_large) before any of it is read.
    std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max();
};

// The bytes of a regular file, none when it does not exist, or the error: is_a_directory for a directory,
// invalid_argument for anything else that is not a regular file (a pipe is opened without blocking).
std::expected<std::optional<std::string>, std::error_code> read_regular_file(const std::filesystem::path& path,
                                                                            ReadLimits limits = {});

// Writes `bytes` into `tmp`, owner-only from its first byte, and forces them to disk. A stale `tmp` is removed
// first and the new one is made exclusively without following links, so neither a planted link nor a hard link
// to another file is written through.
std::error_code write_owner_only(const std::filesystem::path& tmp, std::string_view bytes);

// Makes a rename in `dir` durable (the current directory when empty); a file system that cannot sync a directory
// changes nothing.
void sync_directory(const std::filesystem::path& dir);

}  // namespace kemu::base
