// A selected row, card, tab or menu entry is read on its light fill: every text it paints keeps a contrast
// ratio of at least 4.5 to that fill (relative luminance of the linear channels, (L1 + 0.05) / (L2 + 0.05)),
// whatever tone its labels carry of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/menu.hpp"
#include "ui/widgets/tabs.hpp"

namespace kemu::ui::testing {
namespace {

namespace kw = widgets;

double luminance(const graphics::Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

double contrast(const graphics::Color& a, const graphics::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool contains(const Rect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

Element white_label(std::string_view text) {
    return kw::label::Label::of(strings::Text::literal(std::string(text))).tone(kw::label::Tone::White).named("text");
}

Element menu_row(bool disabled) {
    kw::menu::MenuItem item(strings::Text::literal("Normal"));
    item.current = true;
    item.disabled = disabled;
    item.shortcut = strings::Text::literal("Ctrl+N");
    return Element::make(kw::menu::Row(std::move(item)));
}

TEST(SelectionContrast, EveryTextOfASelectedEntryReadsOnItsFill) {
    struct Case {
        const char* name;
        std::function<Element()> make;
    };
    const Case cases[] = {
        {"a selected list row with a white label",
         [] {
             auto row = kw::list::ListRow::make().child(white_label("Mace"));
             row.widget.selected = true;
             return Element(std::move(row));
         }},
        {"a selected card",
         [] {
             return Element(kw::card::Card::choice_toned(strings::Text::literal("Level"), strings::Text::literal("12"),
                                                          kw::label::Tone::White)
                                .selected_const(true));
         }},
        {"the current tab",
         [] {
             auto tab = kw::tabs::Tab::base(kw::tabs::Page::of(strings::Text::literal("Sell")), Msg(std::string("sell")));
             tab.widget.selected = true;
             return Element(std::move(tab));
         }},
        {"the current menu entry", [] { return menu_row(false); }},
        {"the current menu entry, disabled", [] { return menu_row(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetHarness h;
        h.mount(c.make(), {10, 10, 200, 20});
        h.paint();
        const auto fills = h.all_fills();
        const auto texts = h.all_texts();
        ASSERT_FALSE(texts.empty());
        for (const auto& text : texts) {
            SCOPED_TRACE(text.text);
            // The fill the text stands on: the last opaque one painted under its origin.
            const graphics::FillEntry* under = nullptr;
            for (const auto& f : fills) {
                if (f.color.a >= 1.0f && contains(f.area, text.x, text.y)) under = &f;
            }
            ASSERT_NE(under, nullptr);
            EXPECT_GE(contrast(text.color, under->color), 4.5);
        }
    }
}

}  // namespace
}  // namespace kemu::ui::testing
