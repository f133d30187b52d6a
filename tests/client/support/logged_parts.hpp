#pragma once
// Where the client says a part of a window lies: log lines such as "charms: window parts tab=x,y,w,h card=-" name
// each part's rectangle ("-" while the part is not there), for live tests that click on them.

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace vandel::testing
