#pragma once
// Tooltips: a small framed box of one or more lines (split at line feeds), optionally with a short lead text on
// its first row after the first line. The tree measures and paints its hover tooltip with these functions; the
// `Tooltip` widget places the same box in a tree like any other element.

#include <optional>
#include <string_view>
#include <utility>

#include "ui/paint.hpp"
#include "ui/strings.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::tooltip {

// (width, height) of the box in logical px: the widest row plus 6 px padding on each side, rounded up; the text
// size (12 times the text zoom) per line plus the padding, not rounded. A lead, even an empty one, takes its
// width plus 6 px on the first row. The box never wraps: callers break long texts with line feeds.
std::pair<float, float> tooltip_size(const text::TextMetrics& metrics, std::string_view text,
                                     std::optional<std::string_view> lead);
// Queues the box and its lines in the current layer. With the title look the first line is bright and the
// others dim; without it all lines share one colour. The lead is always dim.
void paint_tooltip_lead(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view text,
                        std::optional<std::string_view> lead, bool title);
// paint_tooltip_lead without the title look.
void paint_tooltip(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view text,
                   std::optional<std::string_view> lead);

struct TooltipWidget final : tree::Widget {
    strings::Text text = strings::Text::literal({});
    std::optional<strings::Text> lead;

    std::string_view kind() const override { return "tooltip"; }
    std::pair<float, float> measure(const layout::MeasureCx& mx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct Tooltip : Builder<Tooltip> {
    TooltipWidget widget;

    static Tooltip make(strings::Text text, std::optional<strings::Text> lead = std::nullopt) {
        Tooltip t;
        t.widget.text = std::move(text);
        t.widget.lead = std::move(lead);
        return t;
    }

    operator tree::Element() && {  // NOLINT: builders convert implicitly, as children
        return tree::Element(std::move(common), std::make_unique<TooltipWidget>(std::move(widget)));
    }
};

}  // namespace kemu::ui::widgets::tooltip
