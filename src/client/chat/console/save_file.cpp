/*
 * Names and writes the text file a console channel is saved to. The name joins world, character
 * and label after replacing unwanted characters, and is cut to a byte limit without splitting a
 * UTF-8 character. Each save appends one chunk, a time heading followed by the lines, so earlier
 * saves in the same file stay in place.
 */
#include "client/chat/console/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>


namespace vandel::chat::save {

namespace {

constexpr std::size_t max_name_bytes = 255;
constexpr std::string_view extension = ".txt";
constexpr std::string_view forbidden = "\"*/:<>?\\|";

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so the caller's loop still
    // advances.
    return 1;
}

// Each character either stays or becomes '_'; a C1 control (U+0080 to U+009F) is the two bytes C2 80..9F.
std::string sanitised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A sequence cut off by the end of the text is clamped to the bytes left; the C1 test
        // reads the second byte only when `len` is 2.
        const std::size_t len = std::min(sequence_length(lead), text.size() - i);
        const bool c1 = len == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (lead < 32 || lead == 127 || c1 || forbidden.find(text[i]) != std::string_view::npos) {
            out += '_';
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

// The longest prefix of at most `limit` bytes that ends on a character boundary.
std::string_view cut_on_boundary(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // A continuation byte at `end` means the cut would fall inside a character, so it moves back
    // to that character's lead byte and drops it whole. With limit 251 and a three-byte character
    // at 250 to 252, 250 bytes remain.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string console_save_file_name(std::string_view world, std::string_view character, std::string_view label) {
    std::string stem = sanitised(world);
    stem += " - ";
    stem += sanitised(character);
    stem += " - ";
    stem += sanitised(label);
    // The extension's four bytes are set aside before the cut, so a long stem loses its tail, the
    // label first, and never the ".txt".
    std::string name(cut_on_boundary(stem, max_name_bytes - extension.size()));
    name += extension;
    return name;
}

std::string console_save_chunk(bool file_has_contents, std::string_view time_text,
                               const std::vector<std::string>& lines) {
    // Chunks end without a newline. In a file with contents the first newline therefore ends the
    // old last line and the second leaves a blank line before the heading.
    std::string out = file_has_contents ? "\n" : "";
    out += "\nChannel saved at ";
    out += time_text;
    for (const auto& line : lines) {
        out += '\n';
        out += line;
    }
    return out;
}

std::string console_save_contents(const std::optional<std::string>& earlier, std::string_view time_text,
                                  const std::vector<std::string>& lines) {
    return earlier.value_or("") + console_save_chunk(earlier.has_value(), time_text, lines);
}

std::expected<void, std::error_code> append_console_save(const std::filesystem::path& path,
                                                         std::string_view time_text,
                                                         const std::vector<std::string>& lines) {
    const auto errno_code = [] { return std::unexpected(std::error_code(errno, std::generic_category())); };
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. Mode 0600
    // applies only when the file is created, and missing directories are not created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno_code();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The error is captured before close, which may overwrite errno.
        const auto failed = errno_code();
        ::close(fd);
        return failed;
    }
    const std::string chunk = console_save_chunk(st.st_size > 0, time_text, lines);
    // write may take only part of the chunk, so the loop resumes at `done`. An error midway leaves
    // the part already written in the file.
    for (std::size_t done = 0; done < chunk.size();) {
        const auto n = ::write(fd, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const auto failed = errno_code();
            ::close(fd);
            return failed;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const auto failed = errno_code();
        ::close(fd);
        return failed;
    }
    if (::close(fd) != 0) return errno_code();
    return {};
}

}  // namespace vandel::chat::save
