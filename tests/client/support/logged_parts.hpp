#pragma once
// Where the client says a part of a window lies: log lines such as "charms: window parts tab=x,y,w,h card=-" name
// each part's rectangle ("-" while the part is not there), for live tests that click on them.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vandel::testing {

struct PartBox {
    int x = 0, y = 0, w = 0, h = 0;
    int mid_x() const { return x + w / 2; }
    int mid_y() const { return y + h / 2; }
};

// The rectangle logged as ` field=x,y,w,h` on the last line holding `tag`, in whole pixels; none when absent or
// "-". (Named apart from `logged_part`, which reads the same lines as floats.)
inline std::optional<PartBox> logged_box(const std::string& log, std::string_view tag, std::string_view field) {
    const auto line = log.rfind(tag);
    if (line == std::string::npos) return std::nullopt;
    const auto end = log.find('\n', line);
    const std::string text = log.substr(line, end == std::string::npos ? std::string::npos : end - line);
    const auto at = text.find(std::string(" ") + std::string(field) + "=");
    if (at == std::string::npos) return std::nullopt;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str() + at + field.size() + 2, "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return PartBox{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace vandel::testing
