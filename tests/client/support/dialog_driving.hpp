#pragma once
// Driving the dialog windows and context menus of a live client: where it reported them on screen (its log
// lines "dialogs: window shown root=NAME x=.. y=.. w=.. h=..", in the order shown, and "context menu: shown
// rows=N at: label@x,y ..."), where their buttons are, and the bytes of the text messages they send.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/support/persist_env.hpp"

namespace vandel::testing {

struct ShownWindow {
    std::string root;
    float x = 0, y = 0, w = 0, h = 0;
};

// Every window shown whose root name starts with `prefix` ("vip_add", "text_window/").
inline std::vector<ShownWindow> shown_windows(const std::string& log, std::string_view prefix) {
    const std::string tag = "dialogs: window shown root=" + std::string(prefix);
    std::vector<ShownWindow> out;
    for (auto at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) {
        const auto name_at = at + tag.size() - prefix.size();
        const auto fields = log.find(" x=", name_at);
        ShownWindow w;
        if (fields == std::string::npos ||
            std::sscanf(log.c_str() + fields, " x=%f y=%f w=%f h=%f", &w.x, &w.y, &w.w, &w.h) != 4) {
            continue;
        }
        w.root = log.substr(name_at, fields - name_at);
        out.push_back(std::move(w));
    }
    return out;
}

// The rightmost button of a window's bottom row (its send, add or OK button).
inline std::pair<int, int> last_button(const ShownWindow& w) {
    return {static_cast<int>(w.x + w.w - 6 - 14), static_cast<int>(w.y + w.h - 6 - 8)};
}

// A message of `head` followed by a text with its 16-bit length, as the client sends texts.
inline std::vector<std::uint8_t> with_text(std::initializer_list<std::uint8_t> head, std::string_view text) {
    std::vector<std::uint8_t> out(head);
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

inline constexpr std::string_view context_menu_tag = "context menu: shown rows=";

// How many context menus the client has shown so far.
inline std::size_t context_menus_shown(const std::string& log) {
    std::size_t n = 0;
    for (auto at = log.find(context_menu_tag); at != std::string::npos; at = log.find(context_menu_tag, at + 1)) ++n;
    return n;
}

// The rows of the last context menu shown, by label, with their centres on screen.
inline std::map<std::string, std::pair<int, int>> context_menu_rows(const std::string& log) {
    const auto at = log.rfind(context_menu_tag);
    if (at == std::string::npos) return {};
    const auto from = log.find(" at:", at);
    const std::string line = log.substr(from + 4, log.find('\n', from) - from - 4);
    // " label@x,y label@x,y ...": a label runs up to its '@', the centre up to the next space.
    std::map<std::string, std::pair<int, int>> rows;
    std::string label;
    std::size_t at_sign = line.find('@');
    if (at_sign == std::string::npos || at_sign < 1) return rows;
    label = line.substr(1, at_sign - 1);
    while (at_sign != std::string::npos) {
        float x = 0, y = 0;
        if (std::sscanf(line.c_str() + at_sign + 1, "%f,%f", &x, &y) != 2) break;
        rows[label] = {static_cast<int>(x), static_cast<int>(y)};
        const auto space = line.find(' ', at_sign);
        at_sign = line.find('@', space);
        if (space == std::string::npos || at_sign == std::string::npos) break;
        label = line.substr(space + 1, at_sign - space - 1);
    }
    return rows;
}

// The rectangle "part=x,y,w,h" on the last log line that starts with `tag` ("shop: shown"), as {x, y, w, h}.
inline std::optional<std::array<float, 4>> logged_part(const std::string& log, std::string_view tag, std::string_view part) {
    const auto line = log.rfind(tag);
    if (line == std::string::npos) return std::nullopt;
    const auto end = log.find('\n', line);
    const auto at = log.find(" " + std::string(part) + "=", line);
    if (at == std::string::npos || at > end) return std::nullopt;
    std::array<float, 4> r{};
    if (std::sscanf(log.c_str() + at + part.size() + 2, "%f,%f,%f,%f", &r[0], &r[1], &r[2], &r[3]) != 4) return std::nullopt;
    return r;
}

// Whether a file under `dir` holds `text` (a record the client saved).
inline bool any_file_holds(const std::filesystem::path& dir, std::string_view text) {
    if (!std::filesystem::exists(dir)) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && read_file(entry.path()).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vandel::testing
