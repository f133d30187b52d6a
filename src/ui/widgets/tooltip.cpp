#include "ui/widgets/tooltip.hpp"

#include <algorithm>

namespace kemu::ui::widgets::tooltip {
namespace {
constexpr scale::TextSize TEXT_SIZE{12};
constexpr float PAD = 4;
// Token numbers of the box.
constexpr std::size_t FILL = 0, EDGE = 2, TEXT = 88, TEXT_DIM = 91;
}  // namespace

std::pair<float, float> tooltip_size(const text::TextMetrics& metrics, std::string_view title,
                                     std::optional<std::string_view> body) {
    const float px = TEXT_SIZE.px();
    float w = metrics.measure(title, px);
    float h = metrics.line_height(px);
    if (body) {
        w = std::max(w, metrics.measure(*body, px));
        h += metrics.line_height(px);
    }
    return {w + 2 * PAD, h + 2 * PAD};
}

void paint_tooltip_lead(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view title,
                        std::optional<std::string_view> body, bool lead) {
    cx.fill(rect, cx.theme[FILL]);
    cx.ring({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, cx.theme[EDGE]);
    cx.text_str(title, TEXT_SIZE, lead, cx.theme[TEXT], rect.x + PAD, rect.y + PAD);
    if (body) {
        cx.text_str(*body, TEXT_SIZE, false, cx.theme[TEXT_DIM], rect.x + PAD,
                    rect.y + PAD + cx.metrics.line_height(TEXT_SIZE.px()));
    }
}

}  // namespace kemu::ui::widgets::tooltip
