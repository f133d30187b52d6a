/*
 * Lays out a key and a value on one line by measuring the value first and leaving the key the
 * rest. Measuring, painting and state reporting read the last evaluated value and do not evaluate
 * it themselves, so bind() has to run first for a bound value to appear.
 */
#include "ui/widgets/key_value.hpp"

#include <algorithm>
#include <cmath>

#include "ui/text.hpp"

namespace kemu::ui::widgets::key_value {

namespace {
constexpr std::int8_t SIZE = 10;
constexpr float KEY_GAP = 6;
constexpr float LINE = 16;
constexpr float TEXT_TOP = 3;
constexpr std::size_t KEY_TOKEN = 88;

bool is_bold(graphics::FontStyle s) { return s != graphics::FontStyle::Regular; }
}  // namespace

KeyValue KeyValue::of(strings::Text key, std::string value) {
    KeyValue kv;
    kv.widget.key = std::move(key);
    kv.widget.value = std::move(value);
    return kv;
}

std::pair<float, float> KvWidget::measure(const layout::MeasureCx& mcx) const {
    const float px = scale::TextSize{SIZE}.px();
    const std::string* v = value.last();
    const float vw = v ? mcx.metrics->measure(*v, px) : 0;
    // 16 px at 100 %, taller as the text grows.
    return {mcx.metrics->measure(key.resolve().view(), px) + KEY_GAP + vw, std::max(LINE, std::ceil(px) + TEXT_TOP)};
}

void KvWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const float px = scale::TextSize{SIZE}.px();
    const std::string* v = value.last();
    const std::string_view shown = v ? std::string_view(*v) : std::string_view();
    const float vw = cx.metrics.measure_styled(is_bold(style), shown, px);
    // In a row 100 px wide, a value of 40 px and the gap of 6 leave the key 54. The clamp stops a
    // value wider than the row from giving a negative room.
    const float room = std::max(0.0f, r.w - vw - KEY_GAP);
    const text::Truncated k = cx.metrics.truncate(key.resolve().view(), {SIZE}, room);
    // An inherited ink replaces both colours, so the tone has no effect under it.
    const tokens::Srgb8 key_colour = cx.ink ? *cx.ink : cx.theme[KEY_TOKEN];
    const tokens::Srgb8 value_colour = cx.ink ? *cx.ink : label::tone_colour(cx.theme, tone);
    cx.text_str(k.text, {SIZE}, false, key_colour, r.x, r.y + TEXT_TOP);
    cx.text_str(shown, {SIZE}, is_bold(style), value_colour, r.x + r.w - vw, r.y + TEXT_TOP);
}

tree::WidgetState KvWidget::state() const {
    tree::WidgetState s;
    if (const std::string* v = value.last()) s.text = *v;
    return s;
}

}  // namespace kemu::ui::widgets::key_value
