/*
 * Paints check boxes and radio buttons and turns clicks into messages. Bind evaluates the checked
 * and disabled values; measuring, painting, clicking and state reporting then work from those
 * results. No code here flips the checked value.
 */
#include "ui/widgets/check.hpp"
#include "ui/widgets/picture.hpp"

#include <cmath>

namespace kemu::ui::widgets::check {

namespace {
constexpr float BOX = 12;
// The label starts at 12 + 6 = 18 px, in both measure and paint; the two must agree or the text
// would overrun its rectangle.
constexpr float LABEL_OFFSET = BOX + 6;
}  // namespace

void paint_tick_box(paint::PaintCx& cx, bool radio, bool checked, float x, float y) {
    const auto& t = cx.theme;
    const auto fill = [&](float dx, float dy, float w, float h, std::size_t token) {
        cx.fill({x + dx, y + dy, w, h}, t[token]);
    };
    if (!radio) {
        fill(0, 0, BOX, BOX, 3);
        cx.bevel({x, y, BOX, BOX}, true, t[6], t[5], 1);  // sunken: dark top and left, light bottom and right
        // 3 + 6 + 3 = 12 centres the dot in the box.
        if (checked) fill(3, 3, 6, 6, 54);
        return;
    }
    // The disc, row by row: (first x, width) of each row's span.
    static constexpr float SPANS[12][2] = {{4, 4}, {2, 8}, {1, 10}, {1, 10}, {0, 12}, {0, 12},
                                           {0, 12}, {0, 12}, {1, 10}, {1, 10}, {2, 8}, {4, 4}};
    for (int row = 0; row < 12; ++row) {
        const float from = SPANS[row][0], width = SPANS[row][1];
        const auto fy = static_cast<float>(row);
        // The span is filled first and its end pixels are then painted over as the rim. Row 1, for
        // example, covers x 2 to 9, with rim pixels at 2 and 9.
        fill(from, fy, width, 1, row == 0 ? 5 : row == 11 ? 6 : 3);
        fill(from, fy, 1, 1, 5);
        fill(from + width - 1, fy, 1, 1, row < 6 ? 5 : 6);
    }
    if (checked) {
        fill(4, 3, 4, 1, 54);
        for (int row = 4; row <= 7; ++row) fill(3, static_cast<float>(row), 6, 1, 54);
        fill(4, 8, 4, 1, 54);
    }
}

std::uint8_t CheckWidget::bind(AppRef app) {
    // Both values are evaluated before they are combined; joined directly by ||, a change in the
    // first would skip the second.
    const bool a = checked.eval(app);
    const bool b = disabled.eval(app);
    return a || b ? bind::REPAINT : bind::UNCHANGED;
}

std::pair<float, float> CheckWidget::measure(const layout::MeasureCx& cx) const {
    return {cx.metrics->measure(label.resolve().view(), scale::TextSize{10}.px()) + LABEL_OFFSET, BOX};
}

void CheckWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // Flooring keeps the centring offset whole: a height of 17 gives 2, not 2.5.
    paint_tick_box(cx, radio, is_checked(), r.x, r.y + std::floor((r.h - BOX) / 2));
    const scale::TextSize size{10};
    cx.text(label, size, false, cx.theme[is_disabled() ? 90 : 88], r.x + LABEL_OFFSET,
            r.y + std::floor((r.h - size.px()) / 2));
}

std::optional<Msg> CheckWidget::event(const input::WidgetEvent& e) {
    if (picture::is_left_click(e) && !is_disabled() && msg) return *msg;
    return std::nullopt;
}

tree::WidgetState CheckWidget::state() const {
    tree::WidgetState s;
    s.text = label.resolve().str();
    s.checked = is_checked();
    s.disabled = is_disabled();
    return s;
}

}  // namespace kemu::ui::widgets::check
