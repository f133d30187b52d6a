// The window check's reading of what a root paints, on small roots made for it: a text that a line of its own
// root runs across (a separator, the rule under a panel's title) is a fault and one that stands clear of it is
// not; a text in a panel's frame is in its border; a mark a widget draws as a glyph counts as painted only where
// its glyph is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/support/app_fixture.hpp"
#include "client/support/painted_audit.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/rule.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {
namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;

// A mark drawn as a glyph, declared as a picture; `drawn` says whether it really paints it.
struct Mark final : ku::tree::Widget {
    bool drawn = true;
    std::string_view kind() const override { return "glyph"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override {
        if (drawn) cx.text_str("?", {10}, false, cx.theme[88], r.x + 4, r.y + 2);
    }
    std::vector<ku::tree::ShownPicture> pictures() const override { return {ku::tree::ShownPicture::glyph("?")}; }
};

ku::tree::Element label(std::string_view text) { return kw::label::Label::of(Text::literal(std::string(text))).text_size(10); }

// A 220 x 120 window titled "Notes" at (40, 40) whose body holds `parts`.
ku::tree::RootSpec window_of(std::vector<ku::tree::Element> parts) {
    auto body = kw::flex::Column{}.size(Size::fixed(208), Size::fixed(92)).named("body");
    for (auto& part : parts) body = std::move(body).child(std::move(part));
    auto root = ku::tree::RootSpec{
        .element = kw::window::Window::make("audited").titled(Text::literal("Notes")).width(Size::fixed(220)).height(Size::fixed(120)).with_body(std::move(body)),
        .backdrop = std::nullopt,
        .kind = ku::tree::RootKind::window(),
        .on_close = std::nullopt,
        .enter_target = std::nullopt,
        .owner = std::nullopt,
        .placement = ku::layout::RootPlacement::at({40, 40, 220, 120})};
    return root;
}

// A 180 x 120 side panel titled "Backpack" at (40, 40) with `parts` over its frame; its title's rule at `rule_y`
// (a panel built at 100 % keeps 16 px).
ku::tree::RootSpec panel_of(std::vector<ku::tree::Element> parts, std::optional<float> rule_y = std::nullopt) {
    kw::panel::Panel panel(Text::literal("Backpack"));
    panel = std::move(panel).with_layout([] {
        ku::layout::Layout l;
        l.width = Size::fixed(180);
        l.height = Size::fixed(120);
        return l;
    }());
    panel.common.key = ku::id::Segment::name("audited");
    for (auto& part : parts) panel = std::move(panel).extra(std::move(part));
    ku::tree::Element element = std::move(panel).build();
    if (rule_y) dynamic_cast<kw::panel::PanelFrame&>(*element.widget).rule_y = *rule_y;
    return ku::tree::RootSpec{.element = std::move(element),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::window(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = std::nullopt,
                              .placement = ku::layout::RootPlacement::at({40, 40, 180, 120})};
}

class WindowCheck : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->redraw();
        ASSERT_EQ(app->ui.state, ui_bridge::UiSlot::State::Ready);
        opens_own_root("audited");
    }
    // The faults of the root `make` builds, built and laid out at the text size `zoom`.
    std::vector<std::string> faults(const std::function<ku::tree::RootSpec()>& make, float zoom = 1.0f) {
        std::vector<std::string> out;
        ku::scale::set_text_zoom(zoom);
        auto root = make();
        app->with_ui([&](ClientApp& a, ku::tree::Ui& tree) {
            tree.close("audited");
            tree.open(std::move(root));
            tree.frame_root("audited", ku::AppRef(std::as_const(static_cast<app::Core&>(a))), clock.now());
            out = testing::painted_faults(tree, "audited");
        });
        ku::scale::set_text_zoom(1.0f);
        return out;
    }
    static std::vector<std::string> of_kind(const std::vector<std::string>& all, std::string_view kind) {
        std::vector<std::string> out;
        std::ranges::copy_if(all, std::back_inserter(out), [&](const std::string& f) { return f.starts_with(std::string(kind) + " "); });
        return out;
    }
};

TEST_F(WindowCheck, SeesATextThatALineOfItsOwnRootRunsAcross) {
    const auto separator = [](float y) { return kw::placed(kw::rule::Rule{}, 0, y, 200, 1); };
    struct Case {
        const char* name;
        std::function<ku::tree::RootSpec()> root;
        float zoom;
        bool crossed;
    };
    const Case cases[] = {
        {"a separator through a line of text", [&] { return window_of([&] {
             std::vector<ku::tree::Element> parts;
             parts.push_back(kw::placed(label("Crossed"), 0, 0, 200, 14));
             parts.push_back(separator(5));
             return parts;
         }()); }, 1.0f, true},
        {"a separator under it", [&] { return window_of([&] {
             std::vector<ku::tree::Element> parts;
             parts.push_back(kw::placed(label("Clear"), 0, 0, 200, 14));
             parts.push_back(separator(14));
             return parts;
         }()); }, 1.0f, false},
        {"a panel's title over a rule left at 16 px at 150 %", [&] { return panel_of({}, 16.0f); }, 1.5f, true},
        {"a panel's title over its rule at 150 %", [&] { return panel_of({}); }, 1.5f, false},
        {"a panel's title over its rule at 125 %", [&] { return panel_of({}); }, 1.25f, false},
        {"a window's title over its rule at 150 %", [&] { return window_of({}); }, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = faults(c.root, c.zoom);
        const auto crossed = of_kind(all, "rule");
        EXPECT_EQ(!crossed.empty(), c.crossed) << ::testing::PrintToString(all);
    }
}

TEST_F(WindowCheck, SeesATextInAPanelsFrame) {
    const auto at = [](float x) {
        return [x] {
            std::vector<ku::tree::Element> parts;
            parts.push_back(kw::placed(label("Edge"), x, 40, 60, 14));
            return panel_of(std::move(parts));
        };
    };
    const auto edge = faults(at(0));
    EXPECT_FALSE(of_kind(edge, "border").empty()) << ::testing::PrintToString(edge);
    EXPECT_TRUE(of_kind(faults(at(6)), "border").empty());
}

TEST_F(WindowCheck, AMarkDrawnAsAGlyphIsPaintedOnlyWhereItsGlyphIs) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        const auto all = faults([drawn] {
            Mark mark;
            mark.drawn = drawn;
            std::vector<ku::tree::Element> parts;
            parts.push_back(kw::placed(ku::tree::Element::make(std::move(mark)).named("help"), 20, 30, 16, 16));
            return window_of(std::move(parts));
        });
        EXPECT_EQ(of_kind(all, "picture").empty(), drawn) << ::testing::PrintToString(all);
    }
}

}  // namespace
}  // namespace vandel
