#pragma once
// Where the client says a part of a window lies: log lines such as "charms: window parts tab=x,y,w,h card=-" name
// each part's rectangle ("-" while the part is not there), for live tests that click on them.

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/support/dialog_driving.hpp"

namespace vandel::testing {

struct PartBox {
    int x = 0, y = 0, w = 0, h = 0;
    int mid_x() const { return x + w / 2; }
    int mid_y() const { return y + h / 2; }
};

// The rectangle logged as ` field=x,y,w,h` on the last line holding `tag`, in whole pixels; none when absent or "-".
inline std::optional<PartBox> logged_box(const std::string& log, std::string_view tag, std::string_view field) {
    const auto r = logged_part(log, tag, field);
    if (!r) return std::nullopt;
    return PartBox{static_cast<int>((*r)[0]), static_cast<int>((*r)[1]), static_cast<int>((*r)[2]), static_cast<int>((*r)[3])};
}

// The equipment panel's frame (x, y, width) from the last line that built it.
inline std::optional<std::array<float, 3>> equipment_frame(const std::string& log) {
    const std::string tag = "hud: panel built panel=7 frame=";
    const auto at = log.rfind(tag);
    float x = 0, y = 0, w = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f", &x, &y, &w) != 3) return std::nullopt;
    return std::array{x, y, w};
}

// The middle of the equipment panel's backpack slot: the slot grid's third column of its first row.
inline std::pair<int, int> back_slot_at(const std::array<float, 3>& frame) {
    return {static_cast<int>(frame[0]) + 8 + 2 * 36 + 17, static_cast<int>(frame[1]) + 22 + 17};
}

// Where the equipment panel's Store button is clicked: the middle of the left half of the row under its
// condition strip.
inline std::pair<int, int> store_button_at(const std::array<float, 3>& frame) {
    const float half = std::floor((frame[2] - 20) / 2);
    return {static_cast<int>(frame[0] + 2 + 6 + half / 2), static_cast<int>(frame[1] + 22 + 178 + 8)};
}

// Where its Store Inbox button is clicked: the middle of the right half of that row.
inline std::pair<int, int> store_inbox_button_at(const std::array<float, 3>& frame) {
    const float half = std::floor((frame[2] - 20) / 2);
    return {static_cast<int>(frame[0] + 2 + 10 + half + half / 2), static_cast<int>(frame[1] + 22 + 178 + 8)};
}

}  // namespace vandel::testing
