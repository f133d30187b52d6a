/*
 * Works out how many entry buttons fit beside the statistics labels, and makes the texts, colours
 * and positions of those labels. No state is kept between calls. entry_count takes label widths
 * that its caller has measured, while stat_labels builds its list from the text and colour
 * helpers.
 */
#include "client/app/hud_frame/topmenu.hpp"

#include <algorithm>
#include <cmath>

#include "ui/string_names.hpp"

namespace vandel::app::hud_frame {

namespace {

using kemu::graphics::Color;

constexpr float default_window_width = 1272.0f;  // 1280 less the margins
constexpr float fallback_label_width = 96.0f;

}  // namespace

std::uint8_t entry_count(std::optional<float> window_width, bool show_fps, bool show_ping,
                         std::optional<std::pair<float, float>> label_widths) {
    const float w = window_width ? *window_width - 8.0f : default_window_width;
    float reserve = 0.0f;
    if (show_fps || show_ping) {
        float labels = fallback_label_width;
        if (label_widths) {
            // Each width is rounded up on its own, and the 12 px gap counts only when both labels
            // show: widths 30.2 and 50.5 give 31 + 51 + 12 = 94, so 98 px are reserved below.
            labels = (show_fps ? std::ceil(label_widths->first) : 0.0f) +
                     (show_ping ? std::ceil(label_widths->second) : 0.0f) + (show_fps && show_ping ? 12.0f : 0.0f);
        }
        reserve = std::max(labels + 4.0f, fallback_label_width);
    }
    const float a = w - reserve;
    // Every entry, no more button: the options button and 15 slots of 24 px from x = 32.
    if (a >= 52.0f + 24.0f * 15.0f) return 15;
    // 52 + 24k is the right edge of a 20 px more button placed after k entries. With 300 px left,
    // k = 11 needs 316 and k = 10 needs 292, so 10 fit. The unsigned counter stops at 1, and 0 is
    // left to the final return.
    for (std::uint8_t k = 14; k >= 1; --k) {
        if (a >= 52.0f + 24.0f * static_cast<float>(k)) return k;
    }
    return 0;
}

kemu::ui::strings::Text fps_text(std::uint32_t fps) {
    return kemu::ui::strings::Text::fmt(kemu::ui::strings::str::fps, {{"fps", std::to_string(fps)}});
}

kemu::ui::strings::Text ping_text(std::optional<std::uint16_t> ms) {
    if (!ms) return kemu::ui::strings::Text(kemu::ui::strings::str::ping);
    return kemu::ui::strings::Text::fmt(kemu::ui::strings::str::ping_ms, {{"ms", std::to_string(*ms)}});
}

Color label_colour() { return Color::from_srgb8(130, 126, 118, 1.0f); }

Color ping_colour(std::optional<std::uint16_t> ms) {
    return ms && *ms >= 500 ? Color::from_srgb8(228, 100, 100, 1.0f) : label_colour();
}

std::vector<StatLabel> stat_labels(bool show_fps, std::uint32_t fps, std::optional<std::optional<std::uint16_t>> ping,
                                   float x, float y) {
    std::vector<StatLabel> out;
    if (show_fps) out.push_back({fps_text(fps).resolve().str(), 0, 0, label_colour()});
    // The outer optional says whether the label is wanted, the inner one whether the time is
    // known.
    if (ping) out.push_back({ping_text(*ping).resolve().str(), 0, 0, ping_colour(*ping)});
    for (std::size_t n = 0; n < out.size(); ++n) {
        // The place follows the list index, so a ping label without an FPS label sits at x itself.
        out[n].x = x + 50.0f * static_cast<float>(n);
        out[n].y = y;
    }
    return out;
}

}  // namespace vandel::app::hud_frame
