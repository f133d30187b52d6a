#pragma once
// Menus: a vertical list of clickable rows and separators in a dark bevelled frame, always shown as a popup
// root (a select's choices, context menus, the top menu's overflow). A row can carry a tick box, a glyph, a
// right-aligned shortcut hint, a "current" look, a gold "on" look or a disabled look.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ui/art.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::menu {

using strings::Text;
using tree::Element;

// One row; also the widget record of its row element.
struct MenuItem {
    std::optional<art::PixelArt> icon;  // drawn as a mask in the label colour
    Text label;
    std::optional<Text> shortcut;
    std::optional<Msg> msg;
    std::uint8_t tick = 0;  // 0 none, 1 check box, 2 radio
    bool checked = false;
    bool current = false;  // the current choice: light fill, black text
    bool disabled = false;
    bool on = false;  // an option switched on: gold label

    explicit MenuItem(Text label) : label(std::move(label)) {}
};

struct Separator {};
using Entry = std::variant<MenuItem, Separator>;

// Kind "menu": the frame, which takes every click on it and its padding.
struct MenuFrame final : tree::Widget {
    std::string_view kind() const override { return "menu"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
};

// Kind "menu_item".
struct Row final : tree::Widget {
    MenuItem item;

    explicit Row(MenuItem item) : item(std::move(item)) {}
    std::string_view kind() const override { return "menu_item"; }
    std::pair<float, float> measure(const layout::MeasureCx& cx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

// Kind "separator": a 1 px line 2 px below its top.
struct Sep final : tree::Widget {
    std::string_view kind() const override { return "separator"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

inline constexpr float ROW_HEIGHT = 16;
// A row's height at the text size in use: 16 px at 100 %, taller as the row's text grows.
float row_height();
inline constexpr float PADDING = 4;
inline constexpr float MIN_WIDTH = 50;

struct Menu : Builder<Menu> {
    std::vector<Entry> entries;

    Menu item(MenuItem i) && {
        entries.emplace_back(std::move(i));
        return std::move(*this);
    }
    Menu separator() && {
        entries.emplace_back(Separator{});
        return std::move(*this);
    }
    // The frame (at least 50 px wide, 4 px padding, a column) with one child per entry; rows are keyed by their
    // index among the rows, separators not counted.
    Element build() &&;
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::menu
