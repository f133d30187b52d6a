#pragma once
// Driving the outfit window of a live client: where the equipment panel with its Outfit button stands (its
// log line "hud: panel built panel=7 frame=..."), and how much of a patch of the screen changed between two
// shots.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

namespace vandel::testing {

inline std::optional<std::pair<int, int>> equipment_corner(const std::string& log) {
    const std::string tag = "hud: panel built panel=7 frame=";
    const auto at = log.rfind(tag);
    float x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + tag.size(), "%f,%f", &x, &y) != 2) return std::nullopt;
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

// The Outfit button in the equipment panel whose frame starts at `corner` (its body 2 px in and 22 px down).
inline std::pair<int, int> outfit_button(std::pair<int, int> corner) {
    return {corner.first + 2 + 123 + 24, corner.second + 22 + 130 + 8};
}

// The share of pixels in the square of side 2 × half around (cx, cy) that differ between two shots.
inline double changed_around(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, int cx, int cy,
                             int half) {
    int changed = 0, total = 0;
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            ++total;
            if (!(rgb_at(a, x, y) == rgb_at(b, x, y))) ++changed;
        }
    }
    return total ? static_cast<double>(changed) / total : 0.0;
}

}  // namespace vandel::testing
