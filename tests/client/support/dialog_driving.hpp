#pragma once
// Driving the dialog windows of a live client: where it reported them on screen (its log lines
// "dialogs: window shown root=NAME x=.. y=.. w=.. h=..", in the order shown), where their buttons are, and the
// bytes of the text messages they send.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace vandel::testing
