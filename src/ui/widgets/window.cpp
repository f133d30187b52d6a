#include "ui/widgets/window.hpp"

#include <cmath>

#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/title_button.hpp"

namespace kemu::ui::widgets::window {
namespace {

// Theme tokens of the frames and the title.
constexpr std::size_t FILL = 0, LIGHT = 1, DARK = 2, THIN_FILL = 7, THIN_DARK = 8, THIN_LIGHT = 9, TITLE_RULE = 52;
constexpr std::int8_t TITLE_SIZE = 12;
constexpr float TITLE_RIGHT = 24, TITLE_TOP = 3, RULE_Y = 16;
constexpr float CLOSE_RIGHT = 3, CLOSE_TOP = 2;
constexpr float BUTTON_GAP = 4, BUTTON_ROW = 20;
constexpr std::string_view CLOSE_NAME = "close";
constexpr strings::Str CLOSE_TOOLTIP = 121;  // "Close"


}  // namespace

// The title's text (12 at 100 %) stands 3 px below the top; its line is 16 px down at 100 % and at the foot of the
// text's line at a larger size, so the letters, which stand on a line above that foot, keep off it at every size.
float title_rule_y() { return std::fmax(RULE_Y, TITLE_TOP + std::ceil(scale::TextSize{TITLE_SIZE}.px())); }
float titled_body_top() { return title_rule_y() + (TITLED_BODY_TOP - RULE_Y); }
float title_strip_height() { return title_rule_y() + 2; }
float title_growth() { return titled_body_top() - TITLED_BODY_TOP; }

void paint_frame(paint::PaintCx& cx, const graphics::Rect& rect, bool thin, bool titled, float rule_y) {
    const auto& t = cx.theme;
    if (thin) {
        cx.fill(rect, t[THIN_FILL]);
        cx.bevel(rect, false, t[THIN_LIGHT], t[THIN_DARK], 1);
    } else {
        cx.fill(rect, t[FILL]);
        cx.bevel(rect, false, t[LIGHT], t[DARK], 2);
    }
    if (titled) cx.rule(t[TITLE_RULE], rect.x + 2, rect.y + rule_y, rect.w - 4);
}

Window::operator tree::Element() && {
    using layout::Edge;
    // 1. The frame keeps the window's own settings and children.
    auto frame = std::make_unique<Frame>();
    frame->thin = thin;
    frame->titled = title.has_value();
    frame->rule_y = title_rule_y();
    if (const float grown = title_growth(); title && grown > 0) {
        if (common.layout.height.tag == layout::Size::Tag::Fixed) common.layout.height.value += grown;
        if (common.layout.min_h) *common.layout.min_h += grown;
    }
    tree::Element out(std::move(common), std::move(frame));
    // 2. The title, between the left edge and the close button's place.
    if (title) {
        out.common.children.push_back(label::Label::of(std::move(*title))
                                          .tone(label::Tone::Grey)
                                          .text_size(TITLE_SIZE)
                                          .left(to_parent(Edge::Left, INSET))
                                          .right(to_parent(Edge::Right, TITLE_RIGHT))
                                          .top(to_parent(Edge::Top, TITLE_TOP)));
        // 3. The close button takes the window's message; an untitled window has none.
        if (closable) {
            auto close = title_button::TitleButton::make(CLOSE_NAME, title_button::TitleGlyph::Close, CLOSE_TOOLTIP);
            close.widget.message = std::move(message);
            close.common.layout.right = to_parent(Edge::Right, CLOSE_RIGHT);
            close.common.layout.top = to_parent(Edge::Top, CLOSE_TOP);
            out.common.children.push_back(std::move(close));
        }
    }
    // 4. The body on all four sides; the button row lies over its lower part.
    if (body) {
        tree::Element b = std::move(*body);
        b.common.layout.left = to_parent(Edge::Left, INSET);
        b.common.layout.right = to_parent(Edge::Right, INSET);
        b.common.layout.top = to_parent(Edge::Top, title ? titled_body_top() : INSET);
        b.common.layout.bottom = to_parent(Edge::Bottom, INSET + (hugging && !buttons.empty() ? BUTTON_ROW + INSET : 0));
        b.common.layout.hug = b.common.layout.hug || hugging;
        out.common.children.push_back(std::move(b));
    }
    // 5. The buttons at the right of the bottom edge.
    if (!buttons.empty()) {
        flex::Row row = flex::Row{}
                            .gap(BUTTON_GAP)
                            .justify(layout::Justify::End)
                            .left(to_parent(Edge::Left, INSET))
                            .right(to_parent(Edge::Right, INSET))
                            .bottom(to_parent(Edge::Bottom, INSET));
        row.common.children = std::move(buttons);
        out.common.children.push_back(std::move(row));
    }
    return out;
}

namespace {
struct TitleGrip final : tree::Widget {
    std::string_view kind() const override { return "group"; }
    std::uint8_t hit() const override { return input::Solid; }
};
}  // namespace

tree::Element title_grip(float right) {
    using layout::Edge;
    auto grip = tree::Element::make(TitleGrip{}).named("title");
    grip.common.layout.left = to_parent(Edge::Left, 0);
    grip.common.layout.right = to_parent(Edge::Right, right);
    grip.common.layout.top = to_parent(Edge::Top, 0);
    grip.common.layout.height = layout::Size::fixed(title_rule_y());
    grip.common.drags_root = true;
    return grip;
}

tree::RootSpec Window::root(Window window) {
    std::optional<Msg> on_close = window.message;
    return tree::RootSpec{
        .element = tree::Element(std::move(window)),
        .backdrop = std::nullopt,
        .kind = tree::RootKind::window(),
        .on_close = std::move(on_close),
        .enter_target = std::nullopt,
        .owner = std::nullopt,
        .placement = {},
    };
}

}  // namespace kemu::ui::widgets::window
