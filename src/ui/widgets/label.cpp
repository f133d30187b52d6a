/*
 * Draws one line of text, choosing its colour, its size and then its cut in that order. bind()
 * evaluates the text and colour, and the other methods read those last results. Painting and the
 * tooltip use the same size choice, so they agree on whether the text fits.
 */
#include "ui/widgets/label.hpp"

#include <array>

#include "ui/text.hpp"

namespace kemu::ui::widgets::label {

namespace {
// Indexed by the numeric value of Tone, so the order must follow the enum: Gold is 6 and gives
// token 54.
constexpr std::array<std::size_t, 12> TONE_TOKENS{88, 89, 90, 91, 92, 93, 54, 61, 63, 64, 57, 65};
constexpr std::size_t OUTLINE = 15;

bool is_bold(graphics::FontStyle s) { return s != graphics::FontStyle::Regular; }
}  // namespace

// A value outside the table falls back to the Normal token instead of reading past the end.
std::size_t tone_token(Tone tone) {
    const auto i = static_cast<std::size_t>(tone);
    return i < TONE_TOKENS.size() ? TONE_TOKENS[i] : TONE_TOKENS[0];
}

Label Label::of(strings::Text text) {
    Label l;
    l.widget.text = std::move(text);
    return l;
}

std::uint8_t LabelWidget::bind(AppRef app) {
    std::uint8_t level = text.eval(app) ? bind::RELAYOUT : bind::UNCHANGED;
    // The colour is evaluated even when the text has changed, and the maximum keeps the stronger
    // level. A new text can change the measured width and needs layout; a new colour needs just a
    // repaint.
    if (auto* b = std::get_if<bind::Prop<tokens::Srgb8>>(&colour); b && b->eval(app)) {
        level = std::max(level, bind::REPAINT);
    }
    return level;
}

std::pair<float, float> LabelWidget::measure(const layout::MeasureCx& mcx) const {
    const float px = scale::TextSize{size}.px();
    const strings::Text* t = text.last();
    const float w = t ? mcx.metrics->measure_styled(is_bold(style), t->resolve().view(), px) : 0;
    return {w, mcx.metrics->line_height(px)};
}

tokens::Srgb8 LabelWidget::own_colour(const tokens::Theme& theme) const {
    if (const auto* fixed = std::get_if<tokens::Srgb8>(&colour)) return *fixed;
    if (const auto* b = std::get_if<bind::Prop<tokens::Srgb8>>(&colour); b && b->last()) return *b->last();
    return tone_colour(theme, tone);
}

// Tests the next smaller size against the floor before stepping down, so the result does not cross
// it. If size n were n px high, a start of 10 with a floor of 8 would try 10, then 9, and stop at
// 8 even if the text is still too wide.
std::int8_t LabelWidget::fitted_size(std::string_view shown, float width, const text::TextMetrics& metrics) const {
    const bool bold = is_bold(style);
    std::int8_t s = size;
    while (s > 1 && scale::TextSize{static_cast<std::int8_t>(s - 1)}.px() >= floor_px &&
           metrics.measure_styled(bold, shown, scale::TextSize{s}.px()) > width) {
        --s;
    }
    return s;
}

void LabelWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const strings::Text* t = text.last();
    if (!t) return;
    const tokens::Srgb8 c = cx.ink ? *cx.ink : own_colour(cx.theme);
    const strings::Resolved whole = t->resolve();
    const std::int8_t drawn = floor_px > 0 ? fitted_size(whole.view(), r.w, cx.metrics) : size;
    const float px = scale::TextSize{drawn}.px();
    const bool bold = is_bold(style);
    const text::Truncated cut = cx.metrics.truncate_styled(bold, whole.view(), r.w, px);
    float x = r.x;
    // Uses the width of the cut text, so that what is drawn ends at the right edge.
    if (right) x = r.x + r.w - cx.metrics.measure_styled(bold, cut.text, px);
    if (outline) cx.outlined_text(cut.text, {drawn}, bold, c, x, r.y, cx.theme[OUTLINE]);
    else cx.text_str(cut.text, {drawn}, bold, c, x, r.y);
}

std::optional<std::string> LabelWidget::tooltip(const graphics::Rect& r, const layout::MeasureCx& mcx) const {
    const strings::Text* t = text.last();
    if (!t) return std::nullopt;
    const strings::Resolved whole = t->resolve();
    // Must match the size chosen in paint(); measuring at the full size would offer a tooltip for
    // text that shrinking had already made fit.
    const std::int8_t drawn = floor_px > 0 ? fitted_size(whole.view(), r.w, *mcx.metrics) : size;
    const float w = mcx.metrics->measure_styled(is_bold(style), whole.view(), scale::TextSize{drawn}.px());
    if (r.w < w) return whole.str();
    return std::nullopt;
}

tree::WidgetState LabelWidget::state() const {
    tree::WidgetState s;
    const strings::Text* t = text.last();
    s.text = t ? t->resolve().str() : std::string();
    return s;
}

}  // namespace kemu::ui::widgets::label
