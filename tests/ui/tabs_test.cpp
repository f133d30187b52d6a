// Tabs in a tree: the strip up to six pages and the side list from seven, tab widths and faces, clicks, the
// closable tab and the widening icon tab.

#include <gtest/gtest.h>

#include <memory>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/new_marker.hpp"
#include "ui/widgets/tabs.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using layout::Size;
using strings::Text;
using tabs::Page;

// The application state that the selection callbacks read; a page of -1 matches no tab, so nothing
// is selected.
struct App {
    int page = 0;
};

Msg text_msg(std::string s) { return Msg(std::move(s)); }
tabs::SelectFn select_page() {
    // The message carries the zero-based index, so a click on the second tab gives "page1".
    return [](std::size_t i) { return text_msg("page" + std::to_string(i)); };
}
// Labels count from zero: pages(2) gives "Page 0" and "Page 1".
std::vector<Page> pages(std::size_t n) {
    std::vector<Page> out;
    for (std::size_t i = 0; i < n; ++i) {
        Page p = Page::of(Text::literal("Page " + std::to_string(i)));
        p.badge = Text::literal("3");  // dropped by the side list
        out.push_back(std::move(p));
    }
    return out;
}

std::shared_ptr<const art::PixelArt> icon(std::uint8_t side) {
    auto a = std::make_shared<art::PixelArt>();
    a->width = a->height = side;
    // A single pixel in the top left corner, so a test can find the icon by one 1 x 1 fill
    // whatever its side.
    a->pixels.push_back({0, 0, 1, 2, 3, 255});
    return a;
}

TEST(Tabs, SixPagesMakeAStripAndSevenASideListOfLabels) {
    // The two counts on either side of the switch from strip to list.
    for (const std::size_t n : {std::size_t{6}, std::size_t{7}}) {
        SCOPED_TRACE(n);
        WidgetHarness h;
        h.mount(flex::Column{}
                    .size(Size::fixed(600), Size::fixed(200))
                    .child(tabs::Tabs::make("pages", pages(n), [](const App& a) { return a.page; }, select_page())),
                {0, 0, 600, 200}, App{1});
        // Pages are found by their index under the given name, in the strip as in the list, so the
        // same paths serve both shapes.
        const NodeId strip = *h.ui->find("w/pages");
        EXPECT_EQ(h.ui->node(strip).children.size(), n);
        const Node& second = h.ui->node(*h.ui->find("w/pages/1"));
        h.paint();
        if (n == 6) {
            EXPECT_EQ(h.ui->node(strip).widget->kind(), "row");
            EXPECT_EQ(second.widget->kind(), "tab");
            EXPECT_EQ(second.rect.h, 18.0f);
            const Rect first = h.rect_of("w/pages/0");
            EXPECT_EQ(second.rect.x, first.x + first.w + 2);  // gap 2
            // pages(1)[0] equals the strip's first page, badge included, so the width must count
            // the badge too.
            EXPECT_EQ(first.w, tabs::tab_width(h.ui->metrics, pages(1)[0], false));
            // The badge is painted in the strip; the list's exact text comparison below shows it
            // missing there.
            EXPECT_NE(std::find(h.texts().begin(), h.texts().end(), "3"), h.texts().end());
        } else {
            EXPECT_EQ(h.ui->node(strip).widget->kind(), "column");
            EXPECT_EQ(second.widget->kind(), "row");
            // As wide as its widest row (12 px of padding around the label), as high as its parent.
            const Rect list = h.rect_of("w/pages");
            EXPECT_EQ(list, (Rect{0, 0, 12 + h.ui->metrics.measure("Page 0", 10), 200}));
            // Rows are 16 px high without a gap, so the second starts at y 16 and spans the full
            // list width.
            EXPECT_EQ(second.rect, (Rect{0, 16, list.w, 16}));
            // Labels only, each 6 px in and 3 px down in its row; the current row is light with black text.
            std::vector<std::string> want;
            for (std::size_t i = 0; i < n; ++i) want.push_back("Page " + std::to_string(i));
            // Comparing the whole list also proves that no badge was painted.
            EXPECT_EQ(h.texts(), want);
            EXPECT_EQ(h.band().texts[1].x, 6.0f);
            // The second row's top at 16 plus 3 px.
            EXPECT_EQ(h.band().texts[1].y, 19.0f);
            EXPECT_EQ(h.band().texts[1].color, token(57));
            EXPECT_EQ(h.band().texts[0].color, token(88));
            // The list's background comes first and the current row is painted over it. The
            // measured width may be fractional, while painted areas are whole pixels, hence the
            // floor.
            EXPECT_EQ(h.fills()[0], (Fill{{0, 0, std::floor(list.w), 200}, token(3)}));
            EXPECT_EQ(h.fills()[1], (Fill{{0, 16, std::floor(list.w), 16}, token(56)}));
        }
        // Both shapes must answer alike: 3 px inside the second page's rectangle selects page 1.
        EXPECT_EQ(strings_of(h.click(second.rect.x + 3, second.rect.y + 3)),
                  (std::vector<std::string>{"page1"}));
    }
}

TEST(Tabs, TheWidthFormulaCountsEachPartOnce) {
    auto ui = make_ui();
    const auto& m = ui->metrics;
    Page plain = Page::of(Text::literal("Skills"));
    const float label = m.measure("Skills", 10);
    // 8 px on each side of the label, rounded up once after the sum.
    EXPECT_EQ(tabs::tab_width(m, plain, false), std::ceil(label + 16));

    Page full = Page::of(Text::literal("Skills")).art(icon(30));
    full.badge = Text::literal("12");
    full.marker = true;
    full.dot = true;
    // From left to right in the sum: close mark and its 6 px, marker and 3, badge and 4, then the
    // label. An icon makes the text start at 39 instead of 8, the dot takes a 4 px gap plus its 6
    // px, and 8 px close the tab on the right.
    const float want = std::ceil((m.measure("\u00d7", 9) + 6) + (m.measure("*", 10) + 3) + (m.measure("12", 9) + 4) +
                                 label + 39 + 10 + 8);
    EXPECT_EQ(tabs::tab_width(m, full, true), want);
    // Without the icon the text starts at 8 again, 39 - 8 = 31 px less. Being a whole number, it
    // can be taken off after the rounding.
    EXPECT_EQ(tabs::tab_width(m, std::move(full).art(nullptr), true), want - 31);

    // At text zoom 2 the texts double; the fixed parts do not.
    scale::set_text_zoom(2.0f);
    EXPECT_EQ(tabs::tab_width(m, plain, false), std::ceil(m.measure("Skills", 20) + 16));
    // The zoom is global state, so it has to be put back or later tests would measure doubled
    // texts.
    scale::set_text_zoom(1.0f);
}

TEST(Tabs, AnIconMakesEveryTabTallAndStartsOnlyItsOwnTextLater) {
    std::vector<Page> ps = pages(3);
    // Only the middle page gets an icon, so its neighbours show what the strip shares and what it
    // does not.
    ps[1] = std::move(ps[1]).art(icon(20));
    WidgetHarness h;
    // Page -1 leaves all three tabs unselected, which the badge colour check below needs.
    h.mount(flex::Column{}.child(tabs::Tabs::make("pages", std::move(ps), [](const App& a) { return a.page; },
                                                  select_page())),
            {0, 0, 600, 100}, App{-1});
    // One icon raises the whole strip from 18 to 34 px.
    for (const char* k : {"w/pages/0", "w/pages/1", "w/pages/2"}) EXPECT_EQ(h.rect_of(k).h, 34.0f) << k;
    h.paint();
    const Rect r0 = h.rect_of("w/pages/0"), r1 = h.rect_of("w/pages/1");
    const auto& t = h.band().texts;
    // Texts come tab by tab, so 0 and 1 are the first tab's label and badge, and 2 is the second
    // tab's label.
    ASSERT_EQ(t.size(), 6u);  // label and badge per tab
    EXPECT_EQ(t[0].x, r0.x + 8);
    EXPECT_EQ(t[2].x, r1.x + 39);
    // A 10 px label centred in 34 px starts at y 12.
    EXPECT_EQ(t[0].y, std::floor((34 - 10) / 2.0f));
    // The badge shares the label's baseline, in token 90 on an unselected tab.
    EXPECT_EQ(t[1].y, std::floor(t[0].y + h.ui->metrics.ascent(10) - h.ui->metrics.ascent(9)));
    EXPECT_EQ(t[1].color, token(90));
    // The icon at its own size, 1 px in and centred vertically.
    bool icon_pixel = false;
    // The 20 px icon centred in 34 px starts at y 7, and its one pixel sits in that corner.
    for (const Fill& f : h.fills()) icon_pixel = icon_pixel || f.area == Rect{r1.x + 1, 7, 1, 1};
    EXPECT_TRUE(icon_pixel);
}

TEST(Tabs, FacesClicksAndTheClosableTab) {
    // A second application type, to show that tabs can be built singly with any predicate over the
    // state, without a page index.
    struct Chat {
        int current = 0;
    };
    Page highlighted = Page::of(Text::literal("Loot"));
    highlighted.highlight = true;
    Page marked = Page::of(Text::literal("Trade"));
    marked.marker = true;
    marked.dot = true;
    WidgetHarness h;
    h.mount(flex::Row{}
                .gap(2)
                .child(tabs::Tab::of(Page::of(Text::literal("Default")), [](const Chat& c) { return c.current == 0; },
                                     text_msg("default"))
                           .close(text_msg("close"), strings::Str{150})
                           .alt(text_msg("menu"))
                           .keyed("default"))
                .child(tabs::Tab::of(std::move(highlighted), [](const Chat& c) { return c.current == 1; },
                                     text_msg("loot"))
                           .keyed("loot"))
                .child(tabs::Tab::of(std::move(marked), [](const Chat& c) { return c.current == 2; },
                                     text_msg("trade"))
                           .keyed("trade")),
            {0, 0, 400, 18}, Chat{});
    // The keys given above become the path parts; the close mark is a node of its own below its
    // tab.
    const Rect d = h.rect_of("w/default"), loot = h.rect_of("w/loot"), trade = h.rect_of("w/trade");
    const Rect close = h.rect_of("w/default/close");
    // The same share the width formula counts for the close mark: its text at size 9 plus 6 px.
    const float close_w = h.ui->metrics.measure("\u00d7", 9) + 6;
    EXPECT_EQ(d.w, tabs::tab_width(h.ui->metrics, Page::of(Text::literal("Default")), true));
    // The close area ends 5 px before the tab's right edge and takes the full height, so it can be
    // hit above and below the mark.
    EXPECT_EQ(close, (Rect{d.x + d.w - 5 - close_w, 0, close_w, 18}));

    // Keeps the pointer off the tabs, so that a hovered fill can only come from the highlight
    // flag.
    h.move(300, 100);  // nowhere
    h.paint();
    const auto fills = h.fills();
    EXPECT_EQ(fills[0], (Fill{d, token(56)}));                  // selected: light, no border
    EXPECT_EQ(fills[1], (Fill{loot, token(73)}));               // highlighted: hovered fill without the pointer
    // The selected tab gives one fill and the highlighted one five, entries 1 to 5, so the third
    // tab's face is entry 6 and its right edge entry 7.
    EXPECT_EQ(fills[6], (Fill{trade, token(72)}));
    EXPECT_EQ(fills[7], (Fill{{trade.x + trade.w - 1, 0, 1, 18}, token(2)}));
    const auto& t = h.band().texts;
    // Default, its close mark, Loot, Trade and the marker; the dot is made of fills and does not
    // count here.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].text, "Default");
    EXPECT_EQ(t[0].color, token(57));
    EXPECT_EQ(t[1].text, "\u00d7");
    EXPECT_EQ(t[1].color, token(57));  // the close mark takes the selected tab's black ink
    // Half of the 6 px padding lies before the mark.
    EXPECT_EQ(t[1].x, std::floor(close.x + 3));
    EXPECT_EQ(t[3].text, "Trade");
    EXPECT_EQ(t[4].text, "*");
    EXPECT_EQ(t[4].color, token(54));
    // The marker follows the label: 8 px of padding, the text, then a 3 px gap.
    const float star_x = trade.x + 8 + h.ui->metrics.measure("Trade", 10) + 3;
    EXPECT_EQ(t[4].x, std::floor(star_x));
    const float dot_x = star_x + h.ui->metrics.measure("*", 10) + 4;
    // A 6 px dot centred in 18 px covers rows 6 to 11. Its last row is inset by 1 px on each side,
    // so it is 4 px wide, and being painted last it is the final fill.
    EXPECT_EQ(fills.back().area, (Rect{std::floor(dot_x + 1), 11, 4, 1}));  // the dot's last strip, 6 px centred

    // One tab, three answers: the left button selects, the right one sends the alt message, and
    // the close area sends its own message without selecting as well.
    EXPECT_EQ(strings_of(h.click(d.x + 3, 5)), (std::vector<std::string>{"default"}));
    EXPECT_EQ(strings_of(h.click(d.x + 3, 5, RIGHT)),
              (std::vector<std::string>{"menu"}));
    // No alt message was set on this tab, so the right button gives nothing; it does not fall back
    // to selecting.
    EXPECT_TRUE(h.click(trade.x + 3, 5, RIGHT).empty());
    EXPECT_EQ(strings_of(h.click(close.x + 2, 5)), (std::vector<std::string>{"close"}));

    // The selection moves at the next frame: a repaint.
    EXPECT_EQ(h.frame(Chat{2}), bind::REPAINT);
    h.paint();
    // With the selection gone, the first tab takes the unselected face and its close mark changes
    // ink with it.
    EXPECT_EQ(h.fills()[0], (Fill{d, token(72)}));
    EXPECT_EQ(h.band().texts[1].color, token(88));
}

TEST(Tabs, AnIconTabWidensWhenSelectedAndAnEmptyListGivesAnEmptyStrip) {
    std::vector<tabs::CycPage> ps(3);
    for (std::size_t i = 0; i < ps.size(); ++i) ps[i].label = Text::literal("Section " + std::to_string(i));
    WidgetHarness h;
    h.mount(flex::Column{}
                .child(tabs::CycTabs::make("sections", std::move(ps), [](const App& a) { return a.page; },
                                           select_page()))
                .child(tabs::Tabs::make("none", {}, [](const App& a) { return a.page; }, select_page())),
            {0, 0, 400, 100}, App{0});
    // The selected tab is 150 px wide and the others 34, so after a 2 px gap the second starts at
    // 152.
    EXPECT_EQ(h.rect_of("w/sections/0"), (Rect{0, 0, 150, 34}));
    EXPECT_EQ(h.rect_of("w/sections/1"), (Rect{152, 0, 34, 34}));
    h.paint();
    // Three labels were given, but only the selected tab shows its own.
    ASSERT_EQ(h.band().texts.size(), 1u);
    EXPECT_EQ(h.band().texts[0].x, 38.0f);
    EXPECT_EQ(h.band().texts[0].size, 12.0f);
    // Styles are queued in step with the texts, so index 0 belongs to the same label.
    EXPECT_EQ(h.band().styles[0], graphics::FontStyle::Bold);

    // Selecting changes widths here, so the frame reports a relayout, where the tabs of the
    // previous test needed only a repaint. The first tab shrinks to 34 and the second moves to 34
    // + 2 = 36.
    EXPECT_EQ(h.frame(App{1}), bind::RELAYOUT);
    EXPECT_EQ(h.rect_of("w/sections/0").w, 34.0f);
    EXPECT_EQ(h.rect_of("w/sections/1"), (Rect{36, 0, 150, 34}));
    // At x 10 the pointer is on the first tab, which still answers when narrow.
    EXPECT_EQ(strings_of(h.click(10, 10)), (std::vector<std::string>{"page0"}));

    // An empty list still leaves a node that can be found under its name.
    EXPECT_TRUE(h.ui->node(*h.ui->find("w/none")).children.empty());

    // The selected tab's picture: one of the icon's size leaves the label beside it, whole, the tab widening past
    // its 150 px to hold it; one as wide as the tab carries its own label.
    for (const std::uint32_t width : {32u, 150u}) {
        SCOPED_TRACE(width);
        std::vector<tabs::CycPage> one(1);
        one[0].label = Text::literal("A label far too long for the tab it names");
        // The art has no pixels: its width alone decides whether the label is painted.
        one[0].selected_art = std::make_shared<const art::PixelArt>(art::PixelArt{width, 34, {}});
        WidgetHarness pictured;
        // The tabs are the root themselves here, with no column around them, so the tab's path is
        // "w/0".
        pictured.mount(tabs::CycTabs::make("sections", std::move(one), [](const App& a) { return a.page; }, select_page()),
                       {0, 0, 400, 100}, App{0});
        pictured.paint();
        // The 32 px picture leaves the label to the tab, giving one text; the 150 px one replaces
        // it, giving none.
        EXPECT_EQ(pictured.band().texts.size(), width == 32u ? 1u : 0u);
        if (width == 32u) {
            EXPECT_EQ(pictured.band().texts[0].text, "A label far too long for the tab it names");
            EXPECT_GT(pictured.rect_of("w/0").w, 150.0f);
        } else {
            // Without a label to hold, the long text must not widen the tab.
            EXPECT_EQ(pictured.rect_of("w/0").w, 150.0f);
        }
    }
}

}  // namespace
}  // namespace kemu::ui::testing
