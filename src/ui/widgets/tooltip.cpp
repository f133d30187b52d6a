/*
 * Sizes and paints a framed box of text lines. Both halves split the text with the same helper and
 * use the same text size, padding and lead gap, so a box painted into the measured rectangle holds
 * its text; a change to one half needs the same change in the other. The widget resolves its texts
 * anew in each pass and hands views of them on.
 */
#include "ui/widgets/tooltip.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kemu::ui::widgets::tooltip {
namespace {

constexpr scale::TextSize TEXT_SIZE{12};
constexpr float PAD = 6;
constexpr float LEAD_GAP = 6;
// Token numbers of the box.
constexpr std::size_t FILL = 0, LIGHT = 1, DARK = 2, TEXT = 88, TITLE = 92, DIM = 90;

// The lines between line feeds; a final line feed leaves an empty last line, an empty text is one line.
std::vector<std::string_view> lines_of(std::string_view text) {
    // The result has at least one entry, which lets the callers read `lines[0]` unchecked.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

// The view comes from the caller's `Resolved`, so the caller keeps that in a local until the view
// is no longer used.
std::optional<std::string_view> resolved_lead(const std::optional<strings::Resolved>& lead) {
    if (!lead) return std::nullopt;
    return lead->view();
}

}  // namespace

std::pair<float, float> tooltip_size(const text::TextMetrics& metrics, std::string_view text,
                                     std::optional<std::string_view> lead) {
    const float s = TEXT_SIZE.px();
    const float lead_w = lead ? metrics.measure(*lead, s) + LEAD_GAP : 0;
    const std::vector<std::string_view> lines = lines_of(text);
    float widest = lead_w + metrics.measure(lines[0], s);
    // The lead widens the first row only. Two lines at a text size of 12 make a box 2 * 12 + 2 * 6
    // = 36 high.
    for (std::size_t i = 1; i < lines.size(); ++i) widest = std::max(widest, metrics.measure(lines[i], s));
    return {std::ceil(widest + 2 * PAD), s * static_cast<float>(lines.size()) + 2 * PAD};
}

void paint_tooltip_lead(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view text,
                        std::optional<std::string_view> lead, bool title) {
    const auto& t = cx.theme;
    cx.fill(rect, t[FILL]);
    cx.bevel(rect, false, t[LIGHT], t[DARK], 2);
    const float s = TEXT_SIZE.px();
    const std::vector<std::string_view> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t colour = !title ? TEXT : i == 0 ? TITLE : DIM;
        cx.text_str(lines[i], TEXT_SIZE, false, t[colour], rect.x + PAD, rect.y + PAD + static_cast<float>(i) * s);
    }
    if (lead && !lead->empty()) {
        // Starts one gap after the first line, the same space `tooltip_size` reserved for it.
        const float x = rect.x + PAD + cx.metrics.measure(lines[0], s) + LEAD_GAP;
        cx.text_str(*lead, TEXT_SIZE, false, t[DIM], x, rect.y + PAD);
    }
}

void paint_tooltip(paint::PaintCx& cx, const graphics::Rect& rect, std::string_view text,
                   std::optional<std::string_view> lead) {
    paint_tooltip_lead(cx, rect, text, lead, false);
}

std::pair<float, float> TooltipWidget::measure(const layout::MeasureCx& mx) const {
    // Without metrics no text can be measured, so the box takes no space.
    if (!mx.metrics) return {0, 0};
    const strings::Resolved s = text.resolve();
    std::optional<strings::Resolved> l;
    if (lead) l.emplace(lead->resolve());
    return tooltip_size(*mx.metrics, s.view(), resolved_lead(l));
}

void TooltipWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const strings::Resolved s = text.resolve();
    std::optional<strings::Resolved> l;
    if (lead) l.emplace(lead->resolve());
    paint_tooltip(cx, r, s.view(), resolved_lead(l));
}

}  // namespace kemu::ui::widgets::tooltip
