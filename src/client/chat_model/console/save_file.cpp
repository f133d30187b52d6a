/*
 * Builds the name and the text of a saved console tab and appends that text to a file. The file is
 * opened and its size read before the text is built, because console_save_chunk must know whether
 * earlier content needs a separator. A failing step ends the save with its errno, except a write
 * interrupted by a signal, which is tried again.
 */
#include "client/chat_model/console/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/text.hpp"

namespace vandel::chat_model::console {

namespace {

constexpr std::string_view forbidden = "\"*:<>?\\|";

// Characters other file systems refuse in a name; the shared rule already refuses '/' and control characters.
bool keeps_character(std::string_view c) { return c.size() > 1 || forbidden.find(c[0]) == std::string_view::npos; }

}  // namespace

std::string console_save_file_name(std::string_view world, std::string_view character, std::string_view label) {
    // A stray byte never takes in the separator after it: only valid sequences count as characters.
    const std::string stem = std::string(world) + " - " + std::string(character) + " - " + std::string(label);
    return kemu::base::file_name_from(stem, ".txt", keeps_character);
}

std::string console_save_chunk(bool file_has_contents, std::string_view time_text,
                               const std::vector<std::string>& lines) {
    // Earlier content ends without a line feed, so the first one here closes its last line and the
    // second leaves the blank line.
    std::string out = file_has_contents ? "\n" : "";
    out += "\nChannel saved at ";
    out += time_text;
    for (const auto& line : lines) {
        out += '\n';
        out += line;
    }
    return out;
}

std::expected<void, std::error_code> append_console_save(const std::filesystem::path& path,
                                                         std::string_view time_text,
                                                         const std::vector<std::string>& lines) {
    // Has to run before the descriptor is closed on a failure path, since close may overwrite
    // errno.
    const auto errno_code = [] { return std::unexpected(std::error_code(errno, std::generic_category())); };
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno_code();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const auto failed = errno_code();
        ::close(fd);
        return failed;
    }
    const std::string chunk = console_save_chunk(st.st_size > 0, time_text, lines);
    for (std::size_t done = 0; done < chunk.size();) {
        const auto n = ::write(fd, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const auto failed = errno_code();
            ::close(fd);
            return failed;
        }
        // A write may take fewer bytes than asked; the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const auto failed = errno_code();
        ::close(fd);
        return failed;
    }
    // An error reported only at close still fails the save.
    if (::close(fd) != 0) return errno_code();
    return {};
}

}  // namespace vandel::chat_model::console
