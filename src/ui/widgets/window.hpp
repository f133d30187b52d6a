#pragma once
// Windows: a framed box with an optional title line, an optional close button in it, one body column and an
// optional row of buttons along the bottom edge. A window converts into an element whose widget is the inert
// `Frame` (it paints and catches the pointer, and sends nothing), and opens as a window root (`Window::root`) or,
// wrapped in a `modal::Modal`, as a modal root.

#include <optional>
#include <string_view>
#include <vector>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::window {

// Insets of the window's parts from its frame, logical px.
inline constexpr float INSET = 6;
// The body's top under the title strip at 100 %.
inline constexpr float TITLED_BODY_TOP = 22;

// The line under the title, and a window's body top under it: 16 and 22 px at 100 %, lower as the title's text
// grows with the text size, so that its letters stand above the line at every size as they do at 100 %; a
// titled window is taller by as much as its strip grows (its fixed height and its least height alike). The
// strip itself ends 2 px under the line: what a panel collapsed to its title line keeps (18 px at 100 %).
float title_rule_y();
float titled_body_top();
float title_strip_height();
// How much taller a titled window is than the height it was given at 100 % (0 at 100 %).
float title_growth();

// The height a window needs for a body column `content` px tall: the title strip (or the top inset), the
// body, and below it the bottom inset, or the gap above the button row, the row's 16 px and the inset. The title
// strip is counted at 100 %: a titled window adds what its strip grows by itself.
inline float height_for_body(float content, bool titled, bool buttons) {
    return (titled ? TITLED_BODY_TOP : INSET) + content + (buttons ? INSET + 16 : 0) + INSET;
}

// Paints a window frame: the fill and a raised bevel (2 px, or 1 px in the thin style), and under a title the
// line that separates it from the body (`rule_y` below the top). Also used by other framed widgets.
void paint_frame(paint::PaintCx& cx, const graphics::Rect& rect, bool thin, bool titled, float rule_y = 16);

struct Frame final : tree::Widget {
    std::string_view kind_text = "window";
    bool thin = false;
    bool titled = false;
    float rule_y = 16;  // the title's line, as the window was built

    std::string_view kind() const override { return kind_text; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override { paint_frame(cx, r, thin, titled, rule_y); }
    std::uint8_t hit() const override { return input::Solid; }
};

// The strip along the title by which a window is dragged: down to the title's line, from the window's left edge
// to `right` px short of its right edge, named "title". It takes presses, so they start no drag of what lies
// behind, and sends nothing.
tree::Element title_grip(float right);

struct Window : Builder<Window> {
    std::vector<tree::Element> buttons;
    std::optional<tree::Element> body;
    std::optional<strings::Text> title;
    std::optional<Msg> message;  // the close message: the close button's and the root's
    bool thin = false;
    bool closable = false;
    bool hugging = false;  // sized by at_least

    // A window named `name` (a static text, its root key).
    static Window make(std::string_view name) { return Window{}.named(name); }

    Window titled(strings::Text t) && {
        title = std::move(t);
        return std::move(*this);
    }
    Window on_close(Msg m) && {
        message = std::move(m);
        return std::move(*this);
    }
    Window with_close() && {
        closable = true;
        return std::move(*this);
    }
    // At least `width` x `height`, and as large as its title, body and button row need: a body laid out at fixed
    // places keeps them as its minimum and the window grows with texts that grow (a larger text size). The body
    // then ends above the button row.
    Window at_least(float width, float height) && {
        common.layout.width = layout::Size::automatic();
        common.layout.height = layout::Size::automatic();
        common.layout.min_w = width;
        common.layout.min_h = height;
        common.layout.hug = true;
        hugging = true;
        return std::move(*this);
    }
    // The body column; a later body replaces an earlier one. The element is laid out as a column.
    Window with_body(tree::Element column) && {
        column.common.layout.direction = layout::Direction::Column;
        body = std::move(column);
        return std::move(*this);
    }
    // One item of the bottom button row (a button, a label, a row or a column), in the order added.
    Window button(tree::Element item) && {
        buttons.push_back(std::move(item));
        return std::move(*this);
    }

    // The frame with, in paint order, the window's own children, the title, the close button, the body and the
    // button row. A message that did not go to a close button is dropped here.
    operator tree::Element() &&;  // NOLINT: builders convert implicitly, as children

    // A window root: no dimming, the close message copied before the conversion takes it.
    static tree::RootSpec root(Window window);
};

}  // namespace kemu::ui::widgets::window
