#pragma once
// The market window's own widgets: the item browser's well, which scrolls its rows by the wheel and by its
// scroll bar, and the clickable header cells of the offer books.

#include <array>
#include <functional>
#include <optional>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::market {

// (offset, view height, content height), px.
using BrowseScroll = std::array<float, 3>;

// The well around the browser rows: filled with the well colour, a scroll bar along its right edge. A wheel
// turn sends `wheel` with its delta; the pointer held in the rightmost 9 px sends `scroll_to` with the offset
// it points at, when the content is taller than the well.
struct BrowseWell final : kemu::ui::tree::Widget {
    kemu::ui::bind::Prop<BrowseScroll> scroll{BrowseScroll{0, 1, 0}};
    std::function<kemu::ui::Msg(float)> wheel;
    std::function<kemu::ui::Msg(float)> scroll_to;

    std::string_view kind() const override { return "browse_well"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override { return kemu::ui::input::Solid; }
    bool scrollable() const override { return true; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// A sortable column heading: its one child is the label; a left click sends its message.
struct SortCell final : kemu::ui::tree::Widget {
    kemu::ui::Msg msg;

    std::string_view kind() const override { return "header_cell"; }
    std::uint8_t hit() const override { return kemu::ui::input::Solid; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

}  // namespace vandel::app::market
