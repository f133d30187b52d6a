#pragma once
// The scroll well of every scrolling area of the cyclopedia: a fixed-size box that clips its content, paints the
// well background and a thin scrollbar at its right edge, and turns the wheel and presses on the scrollbar into
// the page's scroll messages. The offsets live in the page states; the well only reports intents. Its content
// sits in a view switch and is rebuilt only when the bound value changes; lists of uniform rows pass the
// visible slice (`shown_rows`) as that value, so only the rows in view are mounted. UI thread.

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/numeric.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/switch.hpp"

namespace vandel::app::cyclopedia {

// The visible slice of a list of rows of one height. Compared as a whole: a change rebuilds the well's content.
template <class T>
struct Shown {
    std::vector<T> rows;    // copies of the rows in view, in list order
    float offset = 0;       // how far the first of them is scrolled above the well's top (0 <= offset < row height)
    bool overflows = false; // the list is taller than the well
    bool operator==(const Shown&) const = default;
};

// The rows in view of `view_height` pixels scrolled by `scroll` (clamped into range; a NaN counts as 0).
template <class T>
Shown<T> shown_rows(std::span<const T> rows, float scroll, float row_height, float view_height) {
    using kemu::base::saturating_cast;
    const float content = static_cast<float>(rows.size()) * row_height;
    const float max = std::max(content - view_height, 0.0f);
    const float s = std::isnan(scroll) ? 0.0f : std::min(std::max(scroll, 0.0f), max);
    const auto first = saturating_cast<std::size_t>(std::floor(s / row_height));
    const auto end = std::min(rows.size(), saturating_cast<std::size_t>(std::ceil((view_height + s) / row_height)));
    const std::size_t start = std::min(end, first);
    Shown<T> shown;
    shown.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(start), rows.begin() + static_cast<std::ptrdiff_t>(end));
    shown.offset = s - row_height * static_cast<float>(first);
    shown.overflows = view_height < content;
    return shown;
}

// (scroll offset, view height, content height), each in pixels.
using WellMetrics = std::tuple<float, float, float>;

// The greatest offset of a list of `rows` rows of one height in a view of `view_height`.
inline float max_offset(std::size_t rows, float row_height, float view_height) {
    return std::max(0.0f, row_height * static_cast<float>(rows) - view_height);
}

// A list's well metrics: its offset clamped into [0, greatest offset] (a NaN counts as 0), the view, the content.
inline WellMetrics list_metrics(float offset, std::size_t rows, float row_height, float view_height) {
    const float max = max_offset(rows, row_height, view_height);
    const float s = std::isnan(offset) ? 0.0f : std::max(0.0f, std::min(offset, max));
    return {s, view_height, row_height * static_cast<float>(rows)};
}

// The well itself (kind "list"): takes the pointer over its whole rectangle.
struct CycWell final : kemu::ui::tree::Widget {
    enum class Bound : std::uint8_t { Unbound, Bound, Fixed };
    Bound bound = Bound::Unbound;
    float offset = 0, view = 0, content = 0;
    std::function<WellMetrics(kemu::ui::AppRef)> metrics;
    std::function<kemu::ui::Msg(float)> scroll;     // a wheel turn of this many notches
    std::function<kemu::ui::Msg(float)> scroll_to;  // the offset a press on the scrollbar asks for

    std::string_view kind() const override { return "list"; }
    std::uint8_t bind(kemu::ui::AppRef app) override;
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    void paint_over(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    bool scrollable() const override { return true; }
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};

// A well named `name` (static text) of w x h, its metrics read from the application every frame, holding a view
// switch whose content `content(app)` is rebuilt whenever `value(app)` changes. The application type is that of
// the functions' first parameter.
template <class Metrics, class Value, class Content>
kemu::ui::tree::Element well(std::string_view name, std::function<kemu::ui::Msg(float)> scroll,
                             std::function<kemu::ui::Msg(float)> scroll_to, Metrics metrics, Value value,
                             Content content, float w, float h) {
    using A = kemu::ui::widgets::app_arg_t<Metrics>;
    auto widget = std::make_unique<CycWell>();
    widget->metrics = [f = std::move(metrics)](kemu::ui::AppRef app) -> WellMetrics { return f(app.get<A>()); };
    widget->scroll = std::move(scroll);
    widget->scroll_to = std::move(scroll_to);
    kemu::ui::tree::Common common;
    common.key = kemu::ui::id::Segment::name(name);
    common.clip = true;
    common.layout.width = kemu::ui::layout::Size::fixed(w);
    common.layout.height = kemu::ui::layout::Size::fixed(h);
    kemu::ui::tree::Element out(std::move(common), std::move(widget));
    kemu::ui::tree::Element inside = kemu::ui::widgets::switch_::Switch::bound<A>(std::move(value), std::move(content));
    inside.common.layout.width = kemu::ui::layout::Size::fixed(w);
    inside.common.layout.height = kemu::ui::layout::Size::fixed(h);
    out.common.children.push_back(std::move(inside));
    return out;
}

}  // namespace vandel::app::cyclopedia
