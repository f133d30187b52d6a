#pragma once
// The window's saved geometry (the client record "window") and the rules that restore it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/text.hpp"

namespace kemu::platform {

inline constexpr std::uint32_t kMinWindowWidth = 800;
inline constexpr std::uint32_t kMinWindowHeight = 640;
// Default inner size in logical units, used when no geometry was saved.
inline constexpr std::uint32_t kDefaultWindowWidth = 984;
inline constexpr std::uint32_t kDefaultWindowHeight = 648;

struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// The last normal size and position of the window, in physical pixels, and whether it was maximized.
struct WindowGeometry {
    std::optional<WindowPosition> position;
    std::uint32_t width = kMinWindowWidth;
    std::uint32_t height = kMinWindowHeight;
    bool maximized = false;

    // Key=value lines; written as they are, without clamping.
    static std::string encode(const WindowGeometry& geometry);
    // None unless both width and height read; a decoded size is never below the minimum window size.
    // `lines`, when given, counts the lines taken and those skipped (none taken when there is no size), and as
    // missing a lacking maximized line or one half of the position.
    static std::optional<WindowGeometry> decode(std::string_view text, base::Decoded* lines = nullptr);

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

struct MonitorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Keeps a saved position only when the window's full width and its top 32-pixel strip (the part a player
// grabs to move it) overlap some monitor; with no monitors known the position is kept.
std::optional<WindowPosition> position_on_monitors(WindowPosition position, std::uint32_t width, std::uint32_t height,
                                                   std::span<const MonitorRect> monitors);

inline constexpr int kIconSide = 32;
// The window icon, a shield emblem, as 32 x 32 RGBA pixels row by row from the top.
std::array<std::uint8_t, kIconSide * kIconSide * 4> window_icon();

}  // namespace kemu::platform
