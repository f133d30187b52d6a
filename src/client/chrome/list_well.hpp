#pragma once
// The item selector's list well: fills its rectangle, draws a scroll bar along its right edge from the bound
// (offset, viewport, content) triple, sends the wheel's delta, and turns a press on the bar into the offset
// it points at. The merchant's list well is one too.

#include <array>
#include <functional>
#include <optional>

#include "ui/widgets/builder.hpp"

namespace vandel::chrome {

// Rows are 34 px high in a 340 px viewport.
inline constexpr float row_height = 34, viewport_height = 340;

// (offset, viewport height, content height)
using ScrollTriple = std::array<float, 3>;

// The offset a press at `y` (from the well's top) on the bar asks for, or none when nothing scrolls.
std::optional<float> scroll_offset_at(const ScrollTriple& t, float y);

struct ListWell : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<ScrollTriple> scroll{ScrollTriple{0, viewport_height, 0}};
    std::function<kemu::ui::Msg(float)> wheel;      // the wheel's vertical delta
    std::function<kemu::ui::Msg(float)> scroll_to;  // a new offset

    std::string_view kind() const override { return "list"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    bool scrollable() const override { return true; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
    std::optional<kemu::ui::Msg> press(const kemu::graphics::Rect& r, const kemu::ui::layout::MeasureCx& mcx,
                                       std::pair<float, float> pointer) override;
};

}  // namespace vandel::chrome
