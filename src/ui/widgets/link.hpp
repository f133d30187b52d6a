#pragma once
// Links: underlined text that sends its message when clicked with the left button.

#include <optional>
#include <string_view>

#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::link {

struct LinkWidget final : tree::Widget {
    strings::Text text = strings::Text::literal({});
    std::optional<Msg> msg;

    std::string_view kind() const override { return "link"; }
    // Exactly as wide as the text at size 12, as high as that size.
    std::pair<float, float> measure(const layout::MeasureCx& mx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    std::uint8_t cursor() const override { return input::Hand; }
    tree::WidgetState state() const override;
};

struct Link : Builder<Link> {
    LinkWidget widget;

    static Link make(strings::Text text, std::optional<Msg> msg = std::nullopt) {
        Link l;
        l.widget.text = std::move(text);
        l.widget.msg = std::move(msg);
        return l;
    }

    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<LinkWidget>(std::move(widget)));
    }
};

}  // namespace kemu::ui::widgets::link
