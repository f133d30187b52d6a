/*
 * Runs buttons whose face is a label, a picture, a mask in the content colour or a set of images.
 * `bind` refreshes the on, disabled, hint and busy values, and the `is_` methods read the stored
 * results. Painting, events, popups and the reported state all go through those methods, so they
 * agree on what the button is at that moment. The face is a variant holding one kind at a time,
 * chosen by the factories at the end, and sizing, painting and picture reporting branch on it.
 */
#include "ui/widgets/button.hpp"

#include <algorithm>
#include <cmath>

#include "ui/text.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::button {
namespace {

// Theme tokens of the faces.
constexpr std::size_t DISABLED_FILL = 75, DISABLED_TEXT = 90;
// These are indices into the theme, so they must match the order of its colours.
constexpr std::size_t PRIMARY_FILL = 76, PRIMARY_HOVER = 77, PRIMARY_EDGE = 78, PRIMARY_TEXT = 95;
constexpr std::size_t ON_FILL = 74, ON_TEXT = 54;
constexpr std::size_t PLAIN_FILL = 72, PLAIN_HOVER = 73, PLAIN_TEXT = 88, DANGER_TEXT = 63;
constexpr std::size_t BEVEL_LIGHT = 1, BEVEL_DARK = 2;

constexpr float ICON_SIDE = 16;
// The total added to the text width, not a padding per side: centred text gets about 6 px left and
// right.
constexpr float LABEL_PAD = 12;
constexpr float MIN_WIDTH = 48, MIN_WIDTH_LARGE = 96;

// `measure` repeats the 14 and 10 for label buttons, so a size changed here must change there too,
// or the text no longer fits the width reserved for it.
scale::TextSize label_size(const ButtonWidget& b) {
    if (b.icon) return {9};
    return {static_cast<std::int8_t>(b.height == LARGE_HEIGHT ? 14 : 10)};
}

// The art at its natural size, centred in the rectangle.
graphics::Rect centred(const art::PixelArt& a, const graphics::Rect& r) {
    // The floor keeps the offset whole: art 11 wide in a 16 px rectangle starts at 2. Larger art
    // gets a negative offset and sticks out: 20 in 16 starts at -2.
    const auto w = static_cast<float>(a.width), h = static_cast<float>(a.height);
    return {r.x + std::floor((r.w - w) / 2), r.y + std::floor((r.h - h) / 2), w, h};
}

}  // namespace

// Returns nothing for faces other than a label, which callers also use as the test for a label
// face.
std::optional<std::string> ButtonWidget::label() const {
    const auto* l = std::get_if<Face::Label>(&face.value);
    if (!l) return std::nullopt;
    const strings::Resolved text = l->text.resolve();
    // Large labels are upper-cased by the same Unicode rules as panel titles ("über" reads "ÜBER").
    std::string shown = height == LARGE_HEIGHT ? panel::upper_case(text.view()) : text.str();
    // Added here rather than in `paint`, so the measured width and the reported state include it:
    // a busy "Save" reads "Save…".
    if (is_busy()) shown += "\u2026";
    return shown;
}

bool ButtonWidget::is_disabled() const {
    const auto* c = disabled.last();
    // A value not yet evaluated counts as disabled, so a button cannot act before its first
    // `bind`. Busy also disables.
    return !c || *c || is_busy();
}

bool ButtonWidget::is_busy() const {
    const auto* c = busy.last();
    // Unlike `disabled`, an unevaluated busy value counts as false, so no ellipsis shows before it
    // is known.
    return c && *c;
}

bool ButtonWidget::is_on() const {
    const auto* c = on.last();
    // An open popup makes the button count as on, whatever the bound value says.
    return popup_open || (c && *c);
}

std::uint8_t ButtonWidget::bind(AppRef app) {
    // The results go into locals so that each `eval` runs. Joining the calls with `||` would skip
    // the later ones after a first change and leave their stored values stale.
    const bool a = on.eval(app);
    const bool b = disabled.eval(app);
    const bool c = hint.eval(app);
    // The ellipsis of a busy label takes room.
    if (busy.eval(app)) return bind::RELAYOUT;
    return a || b || c ? bind::REPAINT : bind::UNCHANGED;
}

std::pair<float, float> ButtonWidget::measure(const layout::MeasureCx& mx) const {
    if (const auto* images = std::get_if<Face::Images>(&face.value)) {
        // The normal image alone sets the size, so swapping to the pressed or disabled image
        // causes no new layout.
        return {static_cast<float>(images->normal.width), static_cast<float>(images->normal.height)};
    }
    if (icon) return {ICON_SIDE, ICON_SIDE};
    // A picture face is as large as its picture: a label's least width is for labels.
    const auto pictured = [&](const art::PixelArt& a) {
        // The button height is a lower bound only: at height 20, art of 24 by 12 measures 24 by
        // 20, and art of 24 by 30 keeps its own size.
        return std::pair{static_cast<float>(a.width), std::max(static_cast<float>(height), static_cast<float>(a.height))};
    };
    if (const auto* a = std::get_if<Face::Art>(&face.value)) return pictured(a->art);
    if (const auto* m = std::get_if<Face::Mask>(&face.value)) return pictured(m->art);
    const bool large = height == LARGE_HEIGHT;
    float text_w = 0;
    const scale::TextSize size{static_cast<std::int8_t>(large ? 14 : 10)};
    if (auto l = label(); l && mx.metrics) text_w = mx.metrics->measure(*l, size.px());
    // A text 30 wide needs 42 and is raised to 48; one 50 wide gives 62. Without metrics the text
    // counts as 0 and the least width results.
    const float w = std::max(std::ceil(text_w + LABEL_PAD), large ? MIN_WIDTH_LARGE : MIN_WIDTH);
    return {w, static_cast<float>(height)};
}

void ButtonWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const bool hovered = cx.interaction.hovered, pressed = cx.interaction.pressed;
    const bool off = is_disabled();
    // 1. Image buttons: one image, no face.
    if (const auto* images = std::get_if<Face::Images>(&face.value)) {
        const art::PixelArt* shown = &images->normal;
        // The disabled image is tried before the pressed one; a variant that was not supplied
        // cannot be chosen, and the normal image remains the default.
        if (off && images->disabled) shown = &*images->disabled;
        else if (pressed && images->pressed) shown = &*images->pressed;
        cx.art(*shown, {r.x, r.y, static_cast<float>(shown->width), static_cast<float>(shown->height)});
        return;
    }
    // 2. The face and the content colour; the first matching look wins.
    const auto& t = cx.theme;
    tokens::Srgb8 content;
    if (off) {
        cx.fill(r, t[DISABLED_FILL]);
        content = t[DISABLED_TEXT];
    } else if (style == ButtonStyle::Primary) {
        cx.fill(r, t[hovered && !pressed ? PRIMARY_HOVER : PRIMARY_FILL]);
        cx.ring(r, t[PRIMARY_EDGE]);
        content = t[PRIMARY_TEXT];
    } else if (style == ButtonStyle::Plain && is_on()) {
        cx.fill(r, t[ON_FILL]);
        cx.bevel(r, true, t[BEVEL_LIGHT], t[BEVEL_DARK], 1);
        content = t[ON_TEXT];
    } else {
        // Pressing drops the hover fill and passes the bevel flag that the on look sets
        // permanently.
        cx.fill(r, t[hovered && !pressed ? PLAIN_HOVER : PLAIN_FILL]);
        cx.bevel(r, pressed, t[BEVEL_LIGHT], t[BEVEL_DARK], 1);
        content = t[style == ButtonStyle::Danger ? DANGER_TEXT : PLAIN_TEXT];
    }
    // 3. The content, centred; a label wider than the button overflows both edges.
    if (auto l = label()) {
        const scale::TextSize size = label_size(*this);
        const float w = cx.metrics.measure(*l, size.px());
        cx.text_str(*l, size, false, content, r.x + std::floor((r.w - w) / 2), r.y + std::floor((r.h - size.px()) / 2));
    } else if (const auto* a = std::get_if<Face::Art>(&face.value)) {
        cx.art(a->art, centred(a->art, r));
    } else if (const auto* m = std::get_if<Face::Mask>(&face.value)) {
        cx.mask(m->art, centred(m->art, r), content);
    }
}

// Busy counts as disabled here, so a click on a busy button is answered with `refused` instead of
// `msg`.
std::optional<Msg> ButtonWidget::event(const input::WidgetEvent& e) {
    // A refusal only once the disabled state is known: before that nothing is sent at all.
    if (is_disabled()) return disabled.last() ? picture::left_click(refused, e) : std::nullopt;
    return picture::left_click(msg, e);
}

std::optional<tree::RootSpec> ButtonWidget::popup(AppRef app, const graphics::Rect& r) {
    if (is_disabled() || !opens) return std::nullopt;
    auto popup = opens(app, r);
    // Set only when a popup was really returned, so an `opens` that yields nothing leaves the
    // button's look as it was.
    if (popup) popup_open = 1;
    return popup;
}

std::vector<tree::ShownPicture> ButtonWidget::pictures() const {
    const auto shown = [](const art::PixelArt& a) { return std::vector{tree::ShownPicture::art(a.width, a.height)}; };
    // Reports the normal image whichever variant is painted, matching the size from `measure`.
    if (const auto* images = std::get_if<Face::Images>(&face.value)) return shown(images->normal);
    if (label()) return {};
    if (const auto* a = std::get_if<Face::Art>(&face.value)) return shown(a->art);
    if (const auto* m = std::get_if<Face::Mask>(&face.value)) return shown(m->art);
    return {};
}

tree::WidgetState ButtonWidget::state() const {
    tree::WidgetState s;
    // This is the text as shown, with upper-casing and ellipsis applied, not the source text.
    s.text = label();
    s.checked = is_on();
    s.disabled = is_disabled();
    return s;
}

Button Button::label(strings::Text text, std::optional<Msg> msg) {
    Button b;
    b.widget.face = Face{Face::Label{std::move(text)}};
    b.widget.msg = std::move(msg);
    return b;
}

Button Button::art(art::PixelArt picture, std::optional<Msg> msg) {
    Button b;
    b.widget.face = Face{Face::Art{std::move(picture)}};
    b.widget.msg = std::move(msg);
    return b;
}

Button Button::images(Face::Images images, std::optional<Msg> msg) {
    Button b;
    b.widget.face = Face{std::move(images)};
    b.widget.msg = std::move(msg);
    return b;
}

Button Button::mask(std::string_view name, art::PixelArt glyph) {
    Button b;
    b.widget.face = Face{Face::Mask{std::move(glyph)}};
    // Marks the button as an icon, which fixes its measured size at 16 by 16 whatever the glyph's
    // dimensions. No message is set here, unlike in the other factories.
    b.widget.icon = 1;
    return std::move(b).named(name);
}

}  // namespace kemu::ui::widgets::button
