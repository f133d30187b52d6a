#pragma once
// The guard against a graphics back end that hangs or crashes before it draws: a start on a chosen API
// leaves the marker file "graphics.trying" until enough frames were drawn, and a start that finds the marker
// goes back to the automatic choice.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vandel::app {

inline constexpr std::string_view kGraphicsMarkerFile = "graphics.trying";
// Redraws after which a chosen API counts as working.
inline constexpr std::uint32_t kMarkerRedraws = 120;

// Inactive, or active with the redraws counted since the marker was written.
struct MarkerCountdown {
    std::optional<std::uint32_t> count;
};

struct GraphicsChoice {
    // The `graphics_api` number to create the renderer with; 0 is Auto.
    std::uint8_t api = 0;
    // The marker of an earlier start was found: the setting went back to Auto and must be saved.
    bool fell_back = false;
};

// Decides the API this start uses from the setting and the marker in `config_dir`, writing the marker and
// arming the countdown for a chosen API. On a fallback `setting` becomes 0. File errors are ignored: the
// countdown runs all the same.
GraphicsChoice choose_graphics_api(std::uint8_t& setting, const std::filesystem::path& config_dir,
                                   MarkerCountdown& countdown);

// One redraw: counts, and at the last one deletes the marker and ends the countdown.
void tick_marker(MarkerCountdown& countdown, const std::filesystem::path& config_dir);

}  // namespace vandel::app
