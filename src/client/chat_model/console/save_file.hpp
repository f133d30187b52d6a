#pragma once
// "Save messages": a console tab appended to a text file named by the world, the character and the tab. The
// file is only ever appended to (never read, rewritten and replaced), created owner-only in an owner-only
// directory.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vandel::chat_model::console {

// "{world} - {character} - {label}.txt" with the characters a file name cannot hold ("*/:<>?\| and control
// characters, C1 included) and every byte that is not UTF-8 as '_'; the name part is cut on a character
// boundary so the whole stays within 255 bytes (the shared file-name rule, kemu::base::file_name_from).
std::string console_save_file_name(std::string_view world, std::string_view character, std::string_view label);

// What one save adds to the file: a blank line when the file already holds something, the header
// "\nChannel saved at {time}" and the tab's lines, joined by line feeds, no line feed at the end.
std::string console_save_chunk(bool file_has_contents, std::string_view time_text,
                               const std::vector<std::string>& lines);

// Appends one save to `path` (its directory must exist): the file is made 0600 and never followed through a link.
std::expected<void, std::error_code> append_console_save(const std::filesystem::path& path,
                                                         std::string_view time_text,
                                                         const std::vector<std::string>& lines);

}  // namespace vandel::chat_model::console
