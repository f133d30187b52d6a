#include "ui/string_names.hpp"
#include "ui/widgets/panel.hpp"

#include <cmath>

#include "base/text.hpp"
#include "ui/case_mapping.hpp"

namespace kemu::ui::widgets::panel {

namespace {

using title_button::TitleButton;
using title_button::TitleGlyph;

Anchor from_left(float offset) { return to_parent(Edge::Left, offset); }
Anchor from_right(float offset) { return to_parent(Edge::Right, offset); }
Anchor from_top(float offset) { return to_parent(Edge::Top, offset); }
Anchor from_bottom(float offset) { return to_parent(Edge::Bottom, offset); }

void anchor_top_right(Common& c, float right, float top) {
    c.layout.right = from_right(right);
    c.layout.top = from_top(top);
}

// A title button in its slot, taking no clicks when the panel passes them through.
Element placed(TitleButton b, float right, bool pass_through) {
    anchor_top_right(b.common, right, 2);
    if (pass_through) b.common.hittable = input::PassThrough;
    return b;
}

}  // namespace

std::string upper_case(std::string_view text) { return case_mapping::upper(text); }
std::string lower_case(std::string_view text) { return case_mapping::lower(text); }

std::string capitalize_first(std::string_view text) {
    const std::string_view first = kemu::base::first_characters(text, 1);
    return upper_case(first) + std::string(text.substr(first.size()));
}

// 22 px down, under the title's line: the dock gives a panel its height, and the places of its body's parts
// (and the pointer's reading of them) keep theirs while the line stays above it, up to the largest text size.
float body_top() { return std::fmax(22, window::title_rule_y() + 1); }

std::uint8_t PanelFrame::bind(AppRef app) { return collapsed.eval(app) ? bind::RELAYOUT : bind::UNCHANGED; }

std::pair<float, float> PanelFrame::measure(const layout::MeasureCx&) const {
    const bool is_collapsed = collapsed.value_or(false);
    return {0.0f, is_collapsed ? title_line : height};
}

Element Panel::build() && {
    // 1. The frame: a collapsible panel takes its height from the frame's own measure. Collapsed, or without a
    //    fixed height, it is its title line.
    PanelFrame frame;
    frame.title_line = window::title_strip_height();
    frame.rule_y = window::title_rule_y();
    frame.height = common.layout.height.tag == layout::Size::Tag::Fixed ? common.layout.height.value : frame.title_line;
    if (collapse_fn) {
        frame.collapsed = bind::Prop<bool>::from([f = collapse_fn](AppRef app) { return (*f)(app); });
        common.layout.height = layout::Size::automatic();
    }
    if (pass_through) common.hittable = input::PassThrough;
    Element out = Element::make(std::move(frame), std::move(common));

    // 2. The title text, upper-cased once, now.
    Text shown = keep_case ? std::move(title) : Text::literal(upper_case(title.resolve().view()));

    // 3-6. Title buttons in fixed slots 18 px apart from the right edge.
    float leftmost = -1;
    if (close) {
        TitleButton b = TitleButton::make("close", TitleGlyph::Close, strings::str::panel_close).on_click(std::move(*close));
        out.common.children.push_back(placed(std::move(b), 3, pass_through));
        leftmost = 3;
    }
    if (minimize) {
        auto glyph = [f = collapse_fn](AppRef app) {
            const bool is_collapsed = f && (*f)(app);
            return is_collapsed ? TitleGlyph::Expand : TitleGlyph::Collapse;
        };
        TitleButton b = TitleButton::make("minimize", TitleGlyph::Collapse, static_cast<strings::Str>(collapsed_now ? 123 : 122))
                            .on_click(std::move(*minimize));
        b.widget.glyph_prop = bind::Prop<TitleGlyph>::from(std::move(glyph));
        out.common.children.push_back(placed(std::move(b), 21, pass_through));
        leftmost = 21;
    }
    if (button) {
        out.common.children.push_back(placed(std::move(*button), 39, pass_through));
        leftmost = 39;
    }

    // 7. The title stops 6 px before the leftmost button (13 px wide) present.
    float reserve = leftmost < 0 ? 6 : leftmost + 13 + 6;

    // 8. The count, right-aligned before the buttons.
    if (count) {
        label::Label c = label::Label{}.tone(count_tone).text_size(9).right_aligned().keyed("count");
        c.widget.text = bind::Prop<Text>::from(std::move(count));
        anchor_top_right(c.common, reserve, 4);
        out.common.children.push_back(std::move(c));
        reserve += 24;
    }

    // 9. The icon, placed by the caller.
    float title_left = 6;
    if (icon) {
        out.common.children.push_back(std::move(*icon));
        title_left = icon_inset;
    }

    // 10. The title. One too wide for the strip at a large text size is drawn smaller, never smaller than it is
    //     at 100 % (12 px); only then is it cut with an ellipsis.
    out.common.children.push_back(label::Label::of(std::move(shown))
                                      .tone(Tone::Grey)
                                      .text_size(12)
                                      .shrink_to_fit(12)
                                      .left(from_left(title_left))
                                      .right(from_right(reserve))
                                      .top(from_top(3)));

    // 11. The body under the title line, clipped to its place.
    if (body) {
        layout::Layout& l = body->common.layout;
        l.left = from_left(2);
        l.right = from_right(2);
        l.top = from_top(body_top());
        l.bottom = from_bottom(2);
        body->common.clip = true;
        out.common.children.push_back(std::move(*body));
    }

    // 12. Extras over everything, unchanged.
    for (Element& e : extras) out.common.children.push_back(std::move(e));
    return out;
}

}  // namespace kemu::ui::widgets::panel
