#include "ui/widgets/link.hpp"

#include <cmath>

#include "ui/text.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::link {
namespace {
constexpr scale::TextSize SIZE{12};
constexpr std::size_t COLOUR = 65;
// The underline's offset below the top of the text: 13 px at 100 %, and at the foot of the text's line at a
// larger size, so that it stays under the letters as they grow.
constexpr float UNDERLINE_Y = 13;
float underline_y() { return std::fmax(UNDERLINE_Y, std::ceil(SIZE.px())); }
}  // namespace

std::pair<float, float> LinkWidget::measure(const layout::MeasureCx& mx) const {
    const float w = mx.metrics ? mx.metrics->measure(text.resolve().view(), SIZE.px()) : 0;
    return {w, SIZE.px()};
}

void LinkWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const strings::Resolved s = text.resolve();
    const tokens::Srgb8 c = cx.theme[COLOUR];
    cx.text_str(s.view(), SIZE, false, c, r.x, r.y);
    cx.rule(c, r.x, r.y + underline_y(), std::ceil(cx.metrics.measure(s.view(), SIZE.px())));
}

std::optional<Msg> LinkWidget::event(const input::WidgetEvent& e) {
    return picture::left_click(msg, e);
}

tree::WidgetState LinkWidget::state() const {
    tree::WidgetState s;
    s.text = text.resolve().str();
    return s;
}

}  // namespace kemu::ui::widgets::link
