#pragma once
// The frame of a side panel: a bevelled box with a title line (icon, title, count, up to three title
// buttons), a body under it and further elements laid over it. It can collapse to its title line by a function
// of the application state. Every part of the title line is placed by anchors on the frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/label.hpp"
#include "ui/widgets/title_button.hpp"
#include "ui/widgets/window.hpp"

namespace kemu::ui::widgets::panel {

using label::Tone;
using strings::Text;
using tree::Element;

// Full Unicode upper-casing, language-neutral ("straße" becomes "STRASSE").
std::string upper_case(std::string_view text);
// Full Unicode lower-casing, language-neutral; the name orders of the side panels compare by it.
std::string lower_case(std::string_view text);
// The first character upper-cased by the same rules (it may become several), the rest kept: "ßack" becomes
// "SSack".
std::string capitalize_first(std::string_view text);

// Where a panel's body starts below its frame's top.
float body_top();

// The frame's widget, kind "panel".
struct PanelFrame final : tree::Widget {
    // Absent: never collapsed; bound but not read yet: not collapsed.
    bind::Prop<bool> collapsed{false};
    float height = 18;   // when not collapsed
    bool titled = true;  // draws the rule under the title line
    // The title line's height and its rule, as the panel was built: they grow with the title's text size
    // (window::title_rule_y).
    float title_line = 18, rule_y = 16;

    std::string_view kind() const override { return "panel"; }
    std::uint8_t bind(AppRef app) override;
    std::pair<float, float> measure(const layout::MeasureCx&) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override { window::paint_frame(cx, r, false, titled, rule_y); }
    std::uint8_t hit() const override { return input::Solid; }
};

struct Panel : Builder<Panel> {
    std::vector<Element> extras;
    std::optional<title_button::TitleButton> button;  // an extra title button (help, add, sort)
    std::optional<Element> body;
    std::optional<Element> icon;
    float icon_inset = 6;
    Text title;
    std::function<Text(AppRef)> count;
    Tone count_tone = Tone::Normal;
    std::optional<Msg> minimize;
    std::optional<Msg> close;
    std::shared_ptr<const std::function<bool(AppRef)>> collapse_fn;
    bool keep_case = false;
    bool collapsed_now = false;  // chooses the minimize button's tooltip
    bool pass_through = false;   // the frame and its buttons take no clicks; the application's pointer does

    explicit Panel(Text title) : title(std::move(title)) {}

    // `f` reads the collapsed state from the application of type A; `now` is that state as the panel is built.
    template <class A, class F>
    Panel collapse(bool now, F f) && {
        collapse_fn = std::make_shared<const std::function<bool(AppRef)>>(
            [f = std::move(f)](AppRef app) -> bool { return f(app.get<A>()); });
        collapsed_now = now;
        return std::move(*this);
    }
    // The count shown right-aligned in the title line, read from the application of type A.
    template <class A, class F>
    Panel with_count(F f, Tone tone) && {
        count = [f = std::move(f)](AppRef app) -> Text { return Text::literal(f(app.get<A>())); };
        count_tone = tone;
        return std::move(*this);
    }
    Panel on_close(Msg m) && {
        close = std::move(m);
        return std::move(*this);
    }
    Panel on_minimize(Msg m) && {
        minimize = std::move(m);
        return std::move(*this);
    }
    Panel with_button(title_button::TitleButton b) && {
        button = std::move(b);
        return std::move(*this);
    }
    Panel with_body(Element b) && {
        body = std::move(b);
        return std::move(*this);
    }
    Panel extra(Element e) && {
        extras.push_back(std::move(e));
        return std::move(*this);
    }
    Panel keeping_case(bool on = true) && {
        keep_case = on;
        return std::move(*this);
    }
    Panel passing_through(bool on = true) && {
        pass_through = on;
        return std::move(*this);
    }

    // The frame element with its children: close, minimize, extra button, count, icon, title, body, extras.
    Element build() &&;
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::panel
