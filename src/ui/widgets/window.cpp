#include "ui/widgets/window.hpp"

#include "ui/text.hpp"
#include "ui/widgets/title_button.hpp"

namespace kemu::ui::widgets::window {
namespace {

// Theme tokens of the frames and the title.
constexpr std::size_t FILL = 0, LIGHT = 1, DARK = 2, THIN_FILL = 7, THIN_DARK = 8, THIN_LIGHT = 9, TITLE_RULE = 52;
constexpr std::size_t TITLE_TONE = 91;
constexpr scale::TextSize TITLE_SIZE{12};
constexpr float TITLE_RIGHT = 24, TITLE_TOP = 3, RULE_Y = 16;
constexpr float CLOSE_RIGHT = 3, CLOSE_TOP = 2;
constexpr float BUTTON_GAP = 4;
constexpr std::string_view CLOSE_NAME = "close";
constexpr strings::Str CLOSE_TOOLTIP = 121;  // "Close"

// The title line: one line of grey text at size 12, cut with "…" to its width and then offered whole as its
// tooltip. (The widget set's general label does the same with more settings.)
struct TitleLabel final : tree::Widget {
    strings::Text text;
    explicit TitleLabel(strings::Text t) : text(std::move(t)) {}

    std::string_view kind() const override { return "label"; }
    std::pair<float, float> measure(const layout::MeasureCx& mx) const override {
        if (!mx.metrics) return {0, 0};
        const float px = TITLE_SIZE.px();
        return {mx.metrics->measure(text.resolve().view(), px), mx.metrics->line_height(px)};
    }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override {
        const tokens::Srgb8 colour = cx.ink ? *cx.ink : cx.theme[TITLE_TONE];
        const text::Truncated cut = cx.metrics.truncate(text.resolve().view(), TITLE_SIZE, r.w);
        cx.text_str(cut.text, TITLE_SIZE, false, colour, r.x, r.y);
    }
    std::optional<std::string> tooltip(const graphics::Rect& r, const layout::MeasureCx& mx) const override {
        if (!mx.metrics) return std::nullopt;
        const strings::Resolved s = text.resolve();
        if (s.view().empty() || !(r.w < mx.metrics->measure(s.view(), TITLE_SIZE.px()))) return std::nullopt;
        return s.str();
    }
};

// The bottom button row: lays its items out along x and draws nothing. (The widget set's Row does the same.)
struct ButtonRow final : tree::Widget {
    std::string_view kind() const override { return "row"; }
};

layout::Anchor from(layout::Edge edge, float offset) { return layout::Anchor{std::nullopt, offset, edge}; }

}  // namespace

void paint_frame(paint::PaintCx& cx, const graphics::Rect& rect, bool thin, bool titled) {
    const auto& t = cx.theme;
    if (thin) {
        cx.fill(rect, t[THIN_FILL]);
        cx.bevel(rect, false, t[THIN_LIGHT], t[THIN_DARK], 1);
    } else {
        cx.fill(rect, t[FILL]);
        cx.bevel(rect, false, t[LIGHT], t[DARK], 2);
    }
    if (titled) cx.rule(t[TITLE_RULE], rect.x + 2, rect.y + RULE_Y, rect.w - 4);
}

Window::operator tree::Element() && {
    using layout::Edge;
    // 1. The frame keeps the window's own settings and children.
    auto frame = std::make_unique<Frame>();
    frame->thin = thin;
    frame->titled = title.has_value();
    tree::Element out(std::move(common), std::move(frame));
    // 2. The title, between the left edge and the close button's place.
    if (title) {
        tree::Common c;
        c.layout.left = from(Edge::Left, INSET);
        c.layout.right = from(Edge::Right, TITLE_RIGHT);
        c.layout.top = from(Edge::Top, TITLE_TOP);
        out.common.children.push_back(tree::Element(std::move(c), std::make_unique<TitleLabel>(std::move(*title))));
        // 3. The close button takes the window's message; an untitled window has none.
        if (closable) {
            auto close = title_button::TitleButton::make(CLOSE_NAME, title_button::TitleGlyph::Close, CLOSE_TOOLTIP);
            close.widget.message = std::move(message);
            close.common.layout.right = from(Edge::Right, CLOSE_RIGHT);
            close.common.layout.top = from(Edge::Top, CLOSE_TOP);
            out.common.children.push_back(std::move(close));
        }
    }
    // 4. The body on all four sides; the button row lies over its lower part.
    if (body) {
        tree::Element b = std::move(*body);
        b.common.layout.left = from(Edge::Left, INSET);
        b.common.layout.right = from(Edge::Right, INSET);
        b.common.layout.top = from(Edge::Top, title ? TITLED_BODY_TOP : INSET);
        b.common.layout.bottom = from(Edge::Bottom, INSET);
        out.common.children.push_back(std::move(b));
    }
    // 5. The buttons at the right of the bottom edge.
    if (!buttons.empty()) {
        tree::Common c;
        c.layout.direction = layout::Direction::Row;
        c.layout.gap = BUTTON_GAP;
        c.layout.justify = layout::Justify::End;
        c.layout.left = from(Edge::Left, INSET);
        c.layout.right = from(Edge::Right, INSET);
        c.layout.bottom = from(Edge::Bottom, INSET);
        c.children = std::move(buttons);
        out.common.children.push_back(tree::Element(std::move(c), std::make_unique<ButtonRow>()));
    }
    return out;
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
