// Roots: opening, replacing and closing with owned roots, remembered offsets, popups and their anchors,
// frames, and what Ui::paint draws for backdrops and tooltips.

#include <gtest/gtest.h>

#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

using graphics::Layer;

// The order of the result is the order of the roots, which the tests below check as closely as the
// names: raising a root moves it to the end.
std::vector<std::string> keys(const Ui& ui) {
    std::vector<std::string> out;
    for (const RootEntry& r : ui.roots()) out.push_back(r.key);
    return out;
}

// A root with an owner is known by a joined key, such as "options/picker" for a picker owned by
// options, so later lookups need the full form.
RootSpec owned(Element e, std::string_view name, std::string_view owner, RootKind kind) {
    RootSpec spec = root_spec(std::move(e), name, std::move(kind));
    spec.owner = owner;
    return spec;
}

TEST(UiRoots, ReopeningAKeyClosesItsOwnedRootsKeepsItsPlaceAndRestoresItsOffset) {
    auto ui = make_ui();
    ui->open(root_spec(probe("a"), "a", RootKind::window()));
    ui->open(root_spec(probe("o"), "options", RootKind::window()));
    ui->open(owned(probe("p"), "picker", "options", RootKind::window()));
    ui->open(root_spec(probe("b"), "b", RootKind::window()));
    EXPECT_EQ(keys(*ui), (std::vector<std::string>{"a", "options", "options/picker", "b"}));
    EXPECT_TRUE(ui->find("options/picker").has_value());  // named below the owner
    ui->set_inert("options", true);
    // The user moved the window.
    const_cast<RootEntry*>(ui->root("options"))->offset = {30, -10};

    // The replacement takes over the old entry's place, offset and inert flag, but the picker
    // owned by the old one is closed and has to be opened again.
    ui->open(root_spec(probe("o2"), "options", RootKind::window()));
    EXPECT_EQ(keys(*ui), (std::vector<std::string>{"a", "options", "b"}));
    EXPECT_EQ(ui->root("options")->offset, (std::pair<float, float>{30, -10}));
    EXPECT_TRUE(ui->root("options")->inert);
    EXPECT_EQ(ui->root("options")->change, 3);

    // Closing an owner closes what it owns; a key that is not open still closes its owned roots.
    ui->open(owned(probe("p"), "picker", "options", RootKind::window()));
    EXPECT_TRUE(ui->close("options"));
    EXPECT_EQ(keys(*ui), (std::vector<std::string>{"a", "b"}));
    // The owner need not be open: this root gets the key "gone/picker" although there is no root
    // called gone.
    ui->open(owned(probe("p"), "picker", "gone", RootKind::window()));
    // The result tells only whether the named root itself was open. It is false here even though
    // the call closes gone/picker.
    EXPECT_FALSE(ui->close("gone"));
    EXPECT_EQ(keys(*ui), (std::vector<std::string>{"a", "b"}));
}

TEST(UiRoots, ARaisedOwnerClosesByItsOwnEntrysKey) {
    // Raised, the owner sits behind the root it owns; closing that first shifts the entry the key is read from.
    auto ui = make_ui();
    ui->open(root_spec(probe("o"), "options", RootKind::window()));
    ui->open(owned(probe("p"), "picker", "options", RootKind::window()));
    ui->raise("options");
    ASSERT_EQ(keys(*ui), (std::vector<std::string>{"options/picker", "options"}));
    // The argument refers to the key inside the last entry. Closing options/picker at index 0
    // moves options down from index 1, so close must not read the key through that reference after
    // the first removal, or it would look for the wrong root.
    EXPECT_TRUE(ui->close(ui->roots().back().key));
    EXPECT_TRUE(keys(*ui).empty());
}

TEST(UiRoots, OnlyMovableRootsNotPlacedAtARectangleRememberTheirOffset) {
    struct Case {
        const char* name;
        RootKind kind;
        bool at;
        bool remembered;
    };
    const std::vector<Case> cases = {
        {"window", RootKind::window(), false, true},   {"modal", RootKind::modal(), false, true},
        {"dialog", RootKind::dialog("x"), false, true}, {"free", RootKind::free(), false, true},
        {"overlay", RootKind::overlay(), false, false}, {"base", RootKind::base(), false, false},
        {"bar", RootKind::bar(), false, false},         {"window at", RootKind::window(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ui = make_ui();
        RootSpec spec = root_spec(probe("r"), "r", c.kind);
        if (c.at) spec.placement = layout::RootPlacement::at({10, 10, 50, 50});
        ui->open(std::move(spec));
        // The offset is written straight into the entry for each kind, even those that can't be
        // moved, so the expected difference comes from what is kept after closing and not from
        // what could be set.
        const_cast<RootEntry*>(ui->root("r"))->offset = {5, 6};
        ui->close("r");
        const auto saved = ui->remembered_positions();
        EXPECT_EQ(saved.contains("r"), c.remembered);
        // The second spec leaves out the rectangle, even in the "window at" case. Its zero offset
        // therefore shows that nothing was saved, not that a fixed placement ignored a saved
        // value.
        RootSpec again = root_spec(probe("r"), "r", c.kind);
        ui->open(std::move(again));
        EXPECT_EQ(ui->root("r")->offset, c.remembered ? (std::pair<float, float>{5, 6}) : (std::pair<float, float>{}));
    }
}

TEST(UiRoots, AReopenedWindowKeepsAPopupAnchoredAtTheSamePathOrClosesIt) {
    auto ui = make_ui();
    int closed_calls = 0;
    // Builds the same root W with or without the child at W/sel, so reopening it can either keep
    // or remove the popup's anchor path.
    const auto window = [&](bool with_button) {
        Element w = probe("w");
        if (with_button) {
            w.common.children.push_back(
                probe("sel", [&](Probe& p) { p.popups_closed = &closed_calls; }).keyed("sel"));
        }
        return root_spec(std::move(w), "W", RootKind::window());
    };
    ui->open(window(true));
    const NodeId first = *ui->find("W/sel");
    ui->open_popup(root_spec(probe("menu"), "menu", RootKind::overlay()), first);
    ui->open(window(true));
    const NodeId second = *ui->find("W/sel");
    // Reopening builds new nodes, so the old id no longer names the button. The popup survives
    // because its anchor is looked up again by path and set to the new id.
    EXPECT_NE(first, second);
    ASSERT_TRUE(ui->is_open("menu"));
    EXPECT_EQ(ui->root("menu")->anchor, second);

    // With the button gone the path W/sel leads nowhere, so the popup has nothing to hang on and
    // closes.
    ui->open(window(false));
    EXPECT_FALSE(ui->is_open("menu"));

    // close_popups tells the anchor its popup is gone.
    ui->open(window(true));
    ui->open_popup(root_spec(probe("menu"), "menu", RootKind::overlay()), *ui->find("W/sel"));
    ui->close_popups();
    EXPECT_FALSE(ui->is_open("menu"));
    // The counter has run since the start of the test, so 1 also proves that neither the
    // reopenings nor the lost anchor above called the button's handler.
    EXPECT_EQ(closed_calls, 1);
}

TEST(UiRoots, ARootNeedsAFixedName) {
    auto ui = make_ui();
    // The element has a key but the spec's name is left empty, and a key given through keyed
    // doesn't count as a fixed name.
    RootSpec spec{probe("x").keyed("x"), {}, RootKind::window(), {}, {}, {}, {}};
    // The statement runs in a child process, so the abort doesn't end the test run. The text is a
    // regular expression, which is why its brackets are escaped.
    EXPECT_DEATH(ui->open(std::move(spec)), "a root needs a fixed name, got Some\\(Key\\(\"x\"\\)\\)");
}

TEST(UiRoots, FrameWithNoRootsStillRecordsTheZoomAndClearsRelayout) {
    auto ui = make_ui();
    scale::set_text_zoom(1.5f);
    // With no roots there is nothing to lay out, yet the frame must still store the zoom, the time
    // and the cleared flag.
    EXPECT_EQ(ui->frame(NoApp{}, at_ms(0)), 0);
    EXPECT_EQ(ui->last_zoom, 1.5f);
    EXPECT_FALSE(ui->relayout);
    EXPECT_EQ(ui->now, at_ms(0));
    // The zoom belongs to the thread, not to this Ui, so leaving it at 1.5 would change the sizes
    // seen by later tests.
    scale::set_text_zoom(1.0f);
}

TEST(UiRoots, RaiseMovesARootToTheEndAndSoToTheHighestWindowBand) {
    auto ui = make_ui();
    ui->open(root_spec(probe("a"), "a", RootKind::window()));
    ui->open(root_spec(probe("b"), "b", RootKind::window()));
    ui->raise("a");
    // Raising a key that isn't open changes nothing.
    ui->raise("nothing");
    EXPECT_EQ(keys(*ui), (std::vector<std::string>{"b", "a"}));
    const auto bands = ui->bands();
    // Window layers are numbered from 1, so the second of two windows gets layer 2.
    EXPECT_EQ(bands[1].second, Layer::window(2));
}

// ---- Painting ----

struct Painted : ::testing::Test {
    std::unique_ptr<Ui> ui = make_ui();
    graphics::DrawQueues queues;
    // The canvas is built over the queues, and members are initialised in the order they are
    // declared, so queues has to stay above it.
    paint::QueueCanvas canvas{queues};
    paint::NoSprites sprites;

    const graphics::Band& band(Layer l) { return queues.band(graphics::queue_index(l)); }
};

TEST_F(Painted, RootsPaintInTheirBandsAndHostPaintedRootsAreSkipped) {
    const tokens::Srgb8 red{255, 0, 0, 255};
    ui->open(root_spec(probe("hud", [&](Probe& p) { p.fill = red; }), "hud", RootKind::base()));
    RootSpec w = root_spec(probe("w", [&](Probe& p) { p.fill = red; p.own = {20, 10}; }), "w", RootKind::window());
    ui->open(std::move(w));
    RootSpec bar = root_spec(probe("bars", [&](Probe& p) { p.fill = red; p.own = {5, 5}; }), "bars", RootKind::bar());
    // The general paint skips the root, but it still takes part in the numbering of layers.
    bar.host_painted = true;
    ui->open(std::move(bar));
    ui->frame(NoApp{}, at_ms(0));
    ui->paint(canvas, sprites);
    ASSERT_EQ(band(Layer::base0()).fills.size(), 1u);
    EXPECT_EQ(band(Layer::base0()).fills[0].area, (Rect{0, 0, 800, 600}));
    // The bar gets the lower layer although it was opened after the window, so layers don't simply
    // follow the order of opening.
    ASSERT_EQ(band(Layer::window(2)).fills.size(), 1u);  // the bar holds window layer 1 but is not painted
    // A 20 x 10 root is centred in the 800 x 600 viewport: (800 - 20) / 2 = 390 and (600 - 10) / 2
    // = 295.
    EXPECT_EQ(band(Layer::window(2)).fills[0].area, (Rect{390, 295, 20, 10}));
    EXPECT_TRUE(band(Layer::window(1)).fills.empty());

    const Layer before = canvas.layer();
    EXPECT_TRUE(ui->paint_root_in("bars", Layer::top(), 0.5f, canvas, sprites));
    ASSERT_EQ(band(Layer::top()).fills.size(), 1u);
    // The opacity is rounded to a byte on the way: 0.5 * 255 = 127.5 becomes 128, so the queued
    // alpha is slightly above one half.
    EXPECT_NEAR(band(Layer::top()).fills[0].color.a, 128.0f / 255.0f, 1e-6);
    // Painting into another layer must put the canvas back on the one it had, or whatever is drawn
    // next would land in the wrong band.
    EXPECT_EQ(canvas.layer(), before);
    EXPECT_FALSE(ui->paint_root("closed", canvas, sprites));
}

TEST_F(Painted, TheDimAlphaFollowsTheGammaCurve) {
    struct Case {
        std::uint8_t token_alpha;
        float queued;
    };
    // 0 and 255 map to themselves, so only the middle case tells the curve from a plain copy: 128
    // has to come out as 200.
    for (const Case c : {Case{0, 0}, Case{255, 255}, Case{128, 200}}) {
        SCOPED_TRACE(c.token_alpha);
        auto one = make_ui();
        // The dim takes its alpha from token 10, and each case has its own Ui, so the changed
        // theme doesn't leak into the next one.
        one->theme.tokens[10].a = c.token_alpha;
        RootSpec m = root_spec(probe("m", [](Probe& p) { p.own = {10, 10}; }), "m", RootKind::modal());
        m.backdrop = Backdrop::viewport();
        one->open(std::move(m));
        one->frame(NoApp{}, at_ms(0));
        graphics::DrawQueues q;
        paint::QueueCanvas cv(q);
        one->paint(cv, sprites);
        const auto& fills = q.band(graphics::queue_index(Layer::window(1))).fills;
        ASSERT_FALSE(fills.empty());
        // The backdrop shares the modal's layer and is queued first, so it lies beneath the
        // content and covers the whole viewport although the modal is only 10 x 10.
        EXPECT_EQ(fills[0].area, (Rect{0, 0, 800, 600}));
        EXPECT_NEAR(fills[0].color.a * 255.0f, c.queued, 1e-3);
    }
}

TEST_F(Painted, TheHoverTooltipWaitsFourHundredMillisecondsAndStaysInsideTheViewport) {
    // Centred, the probe covers x from 380 to 420 and y from 290 to 310, so both pointer positions
    // used below fall on it. The solid hit kind lets the pointer find it.
    ui->open(root_spec(probe("w", [](Probe& p) {
                           p.own = {40, 20};
                           p.hit_kind = input::Solid;
                       }).tooltip_key(strings::Text::literal("Hover title")),
                       "w", RootKind::window()));
    ui->host_tooltip = "Host tip";
    ui->frame(NoApp{}, at_ms(0));
    ui->input(platform::input::MouseMoved{400, 300}, NoApp{}, input::BandRange::all(), at_ms(1000));
    // Moves the clock by hand and paints without a new frame or input, so only the time passed
    // since the last move can change the tooltip.
    const auto overlay_texts = [&](int now_ms) {
        queues.clear_texts();
        queues.clear_fills();
        ui->now = at_ms(now_ms);
        ui->paint(canvas, sprites);
        std::vector<std::string> out;
        for (const auto& t : band(Layer::overlay()).texts) out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(overlay_texts(1399), (std::vector<std::string>{"Host tip"}));
    // The pointer moved at 1000, so the wait is over at exactly 1400 and not yet at 1399. The
    // hover tooltip then replaces the host's instead of joining it.
    EXPECT_EQ(overlay_texts(1400), (std::vector<std::string>{"Hover title"}));

    // Near the right edge the box is pushed left to end at the viewport's edge.
    ui->input(platform::input::MouseMoved{419, 300}, NoApp{}, input::BandRange::all(), at_ms(2000));
    // The viewport is narrowed after the frame, so the probe and the hover stay where they were
    // and only the tooltip's placement has to adapt.
    ui->viewport = {0, 0, 430, 600};
    overlay_texts(2500);
    const auto& fills = band(Layer::overlay()).fills;
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].area.x + fills[0].area.w, 430.0f);
}

}  // namespace
}  // namespace kemu::ui::testing
