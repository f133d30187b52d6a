// Layout goldens: measuring, rows and columns with fill and fraction, justify and align, anchors, root
// placement with its clamps, and the snapping to physical pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

using layout::Align;
using layout::Anchor;
using layout::Direction;
using layout::Edge;
using layout::Justify;
using layout::Layout;
using layout::RootPlacement;
using layout::Size;

Layout sized_layout(Size w, Size h) {
    Layout l;
    l.width = w;
    l.height = h;
    return l;
}

Layout container_layout(Direction d, Size w, Size h) {
    Layout l = sized_layout(w, h);
    l.direction = d;
    return l;
}

// Lays out a Base root filling a 200 x 100 viewport and returns the rectangles of the named children.
struct LaidOut {
    std::unique_ptr<Ui> ui = make_ui();
    explicit LaidOut(Element root) {
        ui->viewport = {0, 0, 200, 100};
        ui->center_area = {0, 0, 200, 100};
        ui->open(root_spec(std::move(root), "r", RootKind::base()));
        ui->frame(NoApp{}, at_ms(0));
    }
    Rect operator[](const std::string& key) const { return *ui->logical_rect("r/" + key); }
};

Element leaf(const char* key, Layout l, std::pair<float, float> own = {10, 10}) {
    return probe(key, l, [own](Probe& p) { p.own = own; }).keyed(key);
}

TEST(Layout, RowsShareFreeSpaceByFillWeightAndIgnoreJustify) {
    Layout row = container_layout(Direction::Row, Size::fill(), Size::fill());
    row.gap = 4;
    row.pad[0] = 2;
    row.justify = Justify::End;  // no effect while a fill child takes the space
    LaidOut out(probe("row", row)
                    .child(leaf("fixed", sized_layout(Size::fixed(20), Size::automatic())))
                    .child(leaf("one", sized_layout(Size::fill(1), Size::automatic())))
                    .child(leaf("three", sized_layout(Size::fill(3), Size::automatic())))
                    .child(leaf("half", sized_layout(Size::fraction(0.25f), Size::fixed(7)))));
    // avail 198; fixed 20 + fraction 49.5 + gaps 12 leave 116.5 to share 1:3.
    EXPECT_EQ(out["fixed"], (Rect{2, 0, 20, 10}));
    EXPECT_EQ(out["one"], (Rect{26, 0, 29.125f, 10}));
    EXPECT_EQ(out["three"], (Rect{59.125f, 0, 87.375f, 10}));
    EXPECT_EQ(out["half"], (Rect{150.5f, 0, 49.5f, 7}));
}

TEST(Layout, JustifyAndAlignPlaceChildrenWithoutFill) {
    struct Case {
        Justify justify;
        Align align;
        Rect a, b;
    };
    const std::vector<Case> cases = {
        {Justify::Start, Align::Start, {0, 0, 10, 10}, {10, 0, 30, 20}},
        {Justify::Center, Align::Center, {80, 45, 10, 10}, {90, 40, 30, 20}},
        {Justify::End, Align::End, {160, 90, 10, 10}, {170, 80, 30, 20}},
        {Justify::SpaceBetween, Align::Stretch, {0, 0, 10, 100}, {170, 0, 30, 100}},
    };
    for (const Case& c : cases) {
        Layout row = container_layout(Direction::Row, Size::fill(), Size::fill());
        row.justify = c.justify;
        row.align = c.align;
        LaidOut out(probe("row", row)
                        .child(leaf("a", Layout{}))
                        .child(leaf("b", Layout{}, {30, 20})));
        EXPECT_EQ(out["a"], c.a);
        EXPECT_EQ(out["b"], c.b);
    }
    // A single child under SpaceBetween sits at the start; a zero-weight fill gets nothing.
    Layout row = container_layout(Direction::Row, Size::fill(), Size::fill());
    row.justify = Justify::SpaceBetween;
    LaidOut single(probe("row", row).child(leaf("a", Layout{})));
    EXPECT_EQ(single["a"], (Rect{0, 0, 10, 10}));
    row.justify = Justify::End;
    LaidOut zero(probe("row", row)
                     .child(leaf("z", sized_layout(Size::fill(0), Size::automatic())))
                     .child(leaf("a", Layout{})));
    EXPECT_EQ(zero["z"], (Rect{190, 0, 0, 10}));
    EXPECT_EQ(zero["a"], (Rect{190, 0, 10, 10}));
}

TEST(Layout, MeasuringCountsFillChildrenByTheirMinimumAndIgnoresAnchoredOnes) {
    auto ui = make_ui();
    Layout col = container_layout(Direction::Column, Size::automatic(), Size::automatic());
    col.gap = 5;
    col.pad[1] = 3;
    col.pad[3] = 1;
    Layout fill_min = sized_layout(Size::automatic(), Size::fill());
    fill_min.min_h = 6;
    Layout anchored = sized_layout(Size::fixed(500), Size::fixed(500));
    anchored.left = Anchor{};
    ui->open(root_spec(probe("c", col)
                           .child(leaf("a", Layout{}, {12, 10}))
                           .child(leaf("f", fill_min))
                           .child(leaf("g", sized_layout(Size::automatic(), Size::fill())))
                           .child(leaf("x", anchored)),
                       "c", RootKind::window()));
    const NodeId root = ui->root("c")->node;
    // 10 + 6 + 0 + two gaps + pads; anchored children never enlarge their parent.
    EXPECT_EQ(ui->measure(root), (std::pair<float, float>{12, 30}));

    // Bounds: the minimum wins over the maximum; a NaN bound is ignored.
    Layout bounded;
    bounded.max_w = 5;
    bounded.min_w = 8;
    EXPECT_EQ(bounded.clamp_w(100), 8);
    EXPECT_EQ(layout::clamp(3, std::numeric_limits<float>::quiet_NaN(), 2.0f), 2);
    EXPECT_EQ(layout::clamp(3, 1.0f, std::numeric_limits<float>::quiet_NaN()), 3);
}

TEST(Layout, EmptyAndZeroSizedNodesLayOutWithoutDividingByZero) {
    Layout row = container_layout(Direction::Row, Size::fixed(0), Size::fixed(0));
    row.justify = Justify::SpaceBetween;
    LaidOut out(probe("row", row)
                    .child(leaf("a", sized_layout(Size::fill(1), Size::fraction(0.5f)), {0, 0}))
                    .child(leaf("b", sized_layout(Size::fill(0), Size::automatic()), {0, 0})));
    for (const char* key : {"a", "b"}) {
        const Rect r = out[key];
        EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h)) << key;
    }
    auto ui = make_ui();
    ui->viewport = {0, 0, 0, 0};
    ui->scale = 0;  // a broken scale is treated as 1
    ui->open(root_spec(probe("w"), "w", RootKind::window()));
    ui->frame(NoApp{}, at_ms(0));
    EXPECT_EQ(ui->node(ui->root("w")->node).rect, (Rect{0, 0, 0, 0}));
}

TEST(Layout, AnchorsPlaceChildrenOnTheParentOrASibling) {
    Layout left_right = sized_layout(Size::automatic(), Size::automatic());
    left_right.left = Anchor{std::nullopt, 10, Edge::Left};
    left_right.right = Anchor{std::nullopt, 10, Edge::Right};
    left_right.max_w = 150;
    Layout below_title = sized_layout(Size::fraction(0.5f), Size::automatic());
    below_title.top = Anchor{"title", 2, Edge::Bottom};
    below_title.center_x = Anchor{std::nullopt, 0, Edge::CenterX};
    Layout negative = sized_layout(Size::automatic(), Size::automatic());
    negative.left = Anchor{std::nullopt, 50, Edge::Left};
    negative.right = Anchor{std::nullopt, 170, Edge::Right};
    Layout missing = sized_layout(Size::automatic(), Size::automatic());
    missing.bottom = Anchor{"nobody", 0, Edge::Bottom};
    Layout cycle_a, cycle_b;
    cycle_a.top = Anchor{"cb", 0, Edge::Bottom};
    cycle_b.top = Anchor{"ca", 0, Edge::Bottom};

    LaidOut out(probe("root", container_layout(Direction::Column, Size::fill(), Size::fill()))
                    .child(leaf("title", Layout{}, {40, 12}))
                    .child(leaf("stretched", left_right))
                    .child(leaf("below", below_title))
                    .child(leaf("negative", negative))
                    .child(leaf("missing", missing))
                    .child(leaf("ca", cycle_a))
                    .child(leaf("cb", cycle_b)));
    EXPECT_EQ(out["stretched"], (Rect{10, 0, 150, 10}));  // 180 wide, clamped to max_w
    EXPECT_EQ(out["below"], (Rect{50, 14, 100, 10}));
    EXPECT_EQ(out["negative"], (Rect{50, 0, 0, 10}));
    EXPECT_EQ(out["missing"], (Rect{0, 90, 10, 10}));  // no such sibling: the parent's rectangle
    // The one resolved second sees the first as the empty rectangle at the parent's origin.
    EXPECT_EQ(out["cb"], (Rect{0, 0, 10, 10}));
    EXPECT_EQ(out["ca"], (Rect{0, 10, 10, 10}));
}

// A hugging node keeps its size as the minimum and grows to hold its anchored children at their offsets from its
// edges; a child that steps aside after a sibling carries the parent further; a node without hug ignores them.
TEST(Layout, AHuggingNodeGrowsToItsAnchoredChildrenAndSiblingsStepAside) {
    Layout at_left = sized_layout(Size::automatic(), Size::automatic());
    at_left.left = Anchor{std::nullopt, 30, Edge::Left};
    at_left.top = Anchor{std::nullopt, 5, Edge::Top};
    Layout after = at_left;  // at 40, or 3 px after "wide" when that reaches further
    after.left = Anchor{std::nullopt, 40, Edge::Left};
    after.not_before_x = Anchor{"wide", 3, Edge::Right};
    Layout at_right = sized_layout(Size::automatic(), Size::automatic());
    at_right.right = Anchor{std::nullopt, 8, Edge::Right};
    at_right.bottom = Anchor{std::nullopt, 4, Edge::Bottom};
    struct Case {
        const char* what;
        float wide_w;   // the measured width of "wide"
        bool hug;
        std::pair<float, float> size;
        Rect after_rect;
    };
    const std::vector<Case> cases = {
        // Small children: the minimum 100 x 50 holds; "wide" ends at 35, so "after" stands at its own place.
        {"minimum holds", 5, true, {100, 50}, {40, 5, 10, 10}},
        // "wide" at 30 reaches 30 + 90 = 120; "after" steps to 123 and reaches 133.
        {"grown by a wide child", 90, true, {133, 50}, {123, 5, 10, 10}},
        {"no hug: the minimum only", 90, false, {100, 50}, {123, 5, 10, 10}},
    };
    for (const Case& c : cases) {
        Layout parent = sized_layout(Size::automatic(), Size::automatic());
        parent.min_w = 100;
        parent.min_h = 50;
        parent.hug = c.hug;
        auto ui = make_ui();
        ui->viewport = {0, 0, 400, 300};
        ui->center_area = {0, 0, 400, 300};
        ui->open(root_spec(probe("w", parent)
                               .child(leaf("wide", at_left, {c.wide_w, 40}))
                               .child(leaf("after", after))
                               .child(leaf("corner", at_right, {12, 44})),
                           "w", RootKind::window()));
        ui->frame(NoApp{}, at_ms(0));
        const Rect w = ui->node(ui->root("w")->node).rect;
        EXPECT_EQ((std::pair{w.w, w.h}), c.size) << c.what;
        const Rect a = *ui->logical_rect("w/after");
        EXPECT_EQ((Rect{a.x - w.x, a.y - w.y, a.w, a.h}), c.after_rect) << c.what;
        // The corner keeps to the bottom right however large the parent grew: 8 + 12 wide, 4 + 44 high.
        const Rect corner = *ui->logical_rect("w/corner");
        EXPECT_EQ((Rect{corner.x - w.x, corner.y - w.y}), (Rect{w.w - 20, w.h - 48})) << c.what;
    }
}

TEST(Layout, RootPlacementsCentreClampAndRewriteTheOffset) {
    struct Case {
        const char* name;
        RootKind kind;
        RootPlacement placement;
        std::pair<float, float> own;
        std::pair<float, float> offset;
        Rect expected;
        std::pair<float, float> offset_after;
        bool overhangs = false;
    };
    const Rect anchor{700, 560, 60, 20};
    const std::vector<Case> cases = {
        {"base fills", RootKind::base(), {}, {10, 10}, {0, 0}, {0, 0, 800, 600}, {0, 0}},
        {"centre in the area", RootKind::window(), {}, {100, 50}, {0, 0}, {200, 175, 100, 50}, {0, 0}},
        {"too big for the area", RootKind::window(), {}, {500, 50}, {0, 0}, {150, 275, 500, 50}, {0, 0}},
        {"screen centre", RootKind::window(), {RootPlacement::Tag::ScreenCenter, false, {}}, {100, 50}, {10, 0},
         {360, 275, 100, 50}, {10, 0}},
        {"wider than the viewport", RootKind::window(), {}, {810, 50}, {0, 0}, {0, 275, 810, 50}, {5, 0}},
        {"dragged out", RootKind::window(), {}, {100, 50}, {-400, 900}, {0, 550, 100, 50}, {-200, 375}},
        {"top centre", RootKind::window(), {RootPlacement::Tag::TopCenter, false, {8, 0, 0, 0}}, {100, 50},
         {0, 0}, {200, 108, 100, 50}, {0, 0}},
        {"at", RootKind::overlay(), RootPlacement::at({1, 2, 3, 4}), {100, 50}, {0, 0}, {1, 2, 3, 4}, {0, 0}},
        {"top strip", RootKind::bar(), {RootPlacement::Tag::TopStrip, false, {}}, {100, 24}, {0, 0},
         {0, 0, 800, 24}, {0, 0}},
        {"top right", RootKind::overlay(), {RootPlacement::Tag::TopRight, false, {6, 0, 0, 0}}, {100, 24}, {0, 0},
         {694, 6, 100, 24}, {0, 0}},
        {"below, moved up", RootKind::overlay(), RootPlacement::below(anchor), {80, 40}, {0, 0},
         {700, 560, 80, 40}, {0, 0}},
        {"below, right-aligned", RootKind::overlay(), RootPlacement::below({100, 100, 60, 20}, true), {80, 40},
         {0, 0}, {80, 122, 80, 40}, {0, 0}},
        // A root that overhangs keeps the right end of its title strip (its close control and 64 x 22 of the
        // strip) in the viewport, however far it is dragged: it passes the left and bottom edges only.
        {"overhanging, dragged right", RootKind::window(), {}, {500, 400}, {1000, 0}, {300, 100, 500, 400}, {150, 0}, true},
        {"overhanging, wider than the viewport", RootKind::window(), {}, {900, 400}, {0, 0}, {-100, 100, 900, 400},
         {-50, 0}, true},
        {"overhanging, dragged left and up", RootKind::window(), {}, {500, 400}, {-1000, -1000}, {-436, 0, 500, 400},
         {-586, -100}, true},
        {"overhanging, dragged down", RootKind::window(), {}, {500, 400}, {0, 1000}, {150, 578, 500, 400}, {0, 478}, true},
        {"overhanging, within the viewport", RootKind::window(), {}, {500, 400}, {20, 30}, {170, 130, 500, 400}, {20, 30},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ui = make_ui();
        ui->center_area = {100, 100, 300, 200};
        RootSpec spec = root_spec(probe("r", [&](Probe& p) { p.own = c.own; }), "r", c.kind);
        spec.placement = c.placement;
        spec.overhangs = c.overhangs;
        ui->open(std::move(spec));
        const_cast<RootEntry*>(ui->root("r"))->offset = c.offset;
        ui->frame(NoApp{}, at_ms(0));
        EXPECT_EQ(ui->node(ui->root("r")->node).rect, c.expected);
        EXPECT_EQ(ui->root("r")->offset, c.offset_after);
    }
}

TEST(Layout, PhysicalSnapsEachEdge) {
    EXPECT_EQ(layout::physical({0.5f, 0.5f, 1.0f, 1.0f}, 2.0f), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(layout::physical({0.3f, 0, 0.3f, 1}, 1.0f), (Rect{0, 0, 0, 1}));
    EXPECT_EQ(layout::physical({1.9995f, 0, 1, 1}, 1.0f), (Rect{2, 0, 1, 1}));
}

}  // namespace
}  // namespace kemu::ui::testing
