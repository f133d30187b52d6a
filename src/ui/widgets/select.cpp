#include "ui/widgets/select.hpp"

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "ui/widgets/menu.hpp"

namespace kemu::ui::widgets::select {

namespace {
constexpr std::string_view SUFFIX = "_menu";
}

std::string_view leak_menu_name(std::string_view name) {
    static std::mutex lock;
    // Never destroyed, so the texts stay valid past the end of main for anything torn down later.
    static auto* names = new std::set<std::string, std::less<>>();
    const std::lock_guard guard(lock);
    std::string full = std::string(name) + std::string(SUFFIX);
    auto it = names->find(full);
    if (it == names->end()) it = names->insert(std::move(full)).first;
    return *it;  // a set's elements never move
}

void paint_field_box(paint::PaintCx& cx, const graphics::Rect& r, std::size_t ring_token) {
    cx.fill(r, cx.theme[79]);
    cx.ring(r, cx.theme[ring_token]);
}

Select Select::make(std::string_view static_name, std::vector<Text> choices, std::optional<Text> placeholder,
                    bool invalid, const layout::Layout& size) {
    Select s;
    s.widget.choices = std::move(choices);
    s.widget.placeholder = std::move(placeholder);
    s.widget.name = static_name;
    s.widget.invalid = invalid;
    s.common.key = id::Segment::name(static_name);
    s.common.layout = size;
    return s;
}

std::optional<std::size_t> SelectWidget::current() const {
    const auto& c = selected.last();
    if (!c || !*c || **c >= choices.size()) return std::nullopt;
    return **c;
}

std::uint8_t SelectWidget::bind(AppRef app) {
    const bool a = selected.eval(app);
    const bool b = disabled.eval(app);
    return a || b ? bind::REPAINT : bind::UNCHANGED;
}

void SelectWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // 1. The field box, its ring telling error, open menu or rest.
    paint_field_box(cx, r, invalid ? 62 : menu_open ? 81 : 80);
    // 2-3. The choice (or the placeholder), cut to the room left of the arrow.
    const auto choice = current();
    std::string text;
    std::size_t colour = 93;
    if (choice) {
        text = choices[*choice].resolve().str();
        colour = is_disabled() ? 90 : 94;
    } else if (placeholder) {
        text = placeholder->resolve().str();
    }
    const scale::TextSize body{10};
    const text::Truncated cut = cx.metrics.truncate(text, body, r.w - 6 - 18);
    if (!text.empty()) {
        cx.text_str(cut.text, body, false, cx.theme[colour], r.x + 6, r.y + std::floor((r.h - body.px()) / 2));
    }
    // 4. The arrow, centred in a 12 px square 4 px in from the right top.
    const std::string_view arrow = "\u25be";
    const scale::TextSize small{9};
    const float aw = cx.metrics.measure(arrow, small.px());
    const float ax = r.x + r.w - 16, ay = r.y + 4;
    cx.text_str(arrow, small, false, cx.theme[90], ax + std::floor((12 - aw) / 2),
                ay + std::floor((12 - small.px()) / 2));
}

std::optional<tree::RootSpec> SelectWidget::popup(AppRef, const graphics::Rect& r) {
    // 1. Nothing to pick from a disabled select, an open one, or one whose picks go nowhere.
    if (is_disabled() || menu_open || !on_pick) return std::nullopt;
    // 2. The menu's root name outlives the tree.
    const bool suffixed = name.size() >= SUFFIX.size() && name.substr(name.size() - SUFFIX.size()) == SUFFIX;
    const std::string_view menu_name = suffixed ? name : leak_menu_name(name);
    // 3. One row per choice, the current one marked.
    const auto choice = current();
    menu::Menu m;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        menu::MenuItem item(choices[i]);
        item.msg = (*on_pick)(i);
        item.current = choice == i;
        m = std::move(m).item(std::move(item));
    }
    // 4. Right under the select, as wide as it, one row per choice (16 px at 100 %) inside the 4 px padding.
    menu_open = true;
    const float height = menu::row_height() * static_cast<float>(choices.size()) + 2 * menu::PADDING;
    tree::RootSpec menu_root{std::move(m).build().named(menu_name), std::nullopt, tree::RootKind::overlay(),
                             std::nullopt, std::nullopt, std::nullopt,
                             layout::RootPlacement::at({r.x, r.y + r.h + 2, r.w, height})};
    return menu_root;
}

tree::WidgetState SelectWidget::state() const {
    tree::WidgetState s;
    if (auto c = current()) s.text = std::to_string(*c);
    s.disabled = is_disabled();
    return s;
}

}  // namespace kemu::ui::widgets::select
