/*
 * Builds the pin as strips one pixel high, each diamond from top to bottom; later strips cover
 * earlier ones, so the order must be kept.
 */
#include "ui/widgets/map_pin.hpp"

#include <cstdlib>

namespace kemu::ui::widgets::map_pin {

std::vector<std::pair<graphics::Rect, tokens::Srgb8>> pin_fills(const tokens::Theme& theme, float x, float y) {
    std::vector<std::pair<graphics::Rect, tokens::Srgb8>> out;
    const auto diamond = [&](int half, tokens::Srgb8 c) {
        // Half 5 gives 11 rows, from 1 px wide at i = -5 to 11 px at i = 0.
        for (int i = -half; i <= half; ++i) {
            const auto g = static_cast<float>(half - std::abs(i));
            out.push_back({{x - g, y + static_cast<float>(i), 2 * g + 1, 1}, c});
        }
    };
    diamond(7, theme[15]);
    diamond(5, theme[54]);
    out.push_back({{x - 1, y - 1, 3, 3}, theme[15]});
    return out;
}

}  // namespace kemu::ui::widgets::map_pin
