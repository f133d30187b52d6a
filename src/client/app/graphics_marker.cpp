/*
 * Writes a marker before a chosen graphics API is tried and deletes it after enough redraws, so a
 * marker still there at the next start means that the try failed. choose_graphics_api runs first
 * and arms the countdown, which tick_marker then advances.
 */
#include "client/app/graphics_marker.hpp"

#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"

namespace vandel::app {

GraphicsChoice choose_graphics_api(std::uint8_t& setting, const std::filesystem::path& config_dir,
                                   MarkerCountdown& countdown) {
    GraphicsChoice choice;
    // Auto writes no marker and leaves the countdown as it was.
    if (setting == 0) return choice;
    const auto marker = config_dir / kGraphicsMarkerFile;
    std::error_code ec;
    if (std::filesystem::exists(marker, ec)) {
        spdlog::warn("the last start on this graphics API never drew; back to Auto api={}", setting);
        setting = 0;
        choice.fell_back = true;
        // With the marker gone, choosing an API again later gets a fresh try.
        std::filesystem::remove(marker, ec);
        return choice;
    }
    // Owner-only like everything in the configuration directory; only its existence is ever read.
    (void)persist::replace_file(marker, std::to_string(setting));
    countdown.count = 0;
    choice.api = setting;
    return choice;
}

void tick_marker(MarkerCountdown& countdown, const std::filesystem::path& config_dir) {
    if (!countdown.count) return;
    // The count starts at 0, so the 120th call is the one that gets past this line.
    if (++*countdown.count < kMarkerRedraws) return;
    countdown.count.reset();
    std::error_code ec;
    std::filesystem::remove(config_dir / kGraphicsMarkerFile, ec);
}

}  // namespace vandel::app
