#pragma once
// The plus sign of the use-with cursor overlay; its element is built 18 x 18.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::crosshair {

struct CrossWidget final : tree::Widget {
    std::string_view kind() const override { return "crosshair"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override {
        const tokens::Srgb8 black{0, 0, 0, 255};
        cx.fill({r.x - 1, r.y + 7, r.w + 2, 4}, black);
        cx.fill({r.x + 7, r.y - 1, 4, r.h + 2}, black);
        cx.fill({r.x, r.y + 8, r.w, 2}, cx.theme[54]);
        cx.fill({r.x + 8, r.y, 2, r.h}, cx.theme[54]);
    }
};

}  // namespace kemu::ui::widgets::crosshair
