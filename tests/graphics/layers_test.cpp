// Draw layers, queues and clipping: queue indexes, painting order, the clip stack and what each clearing empties.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/layers.hpp"

namespace kemu::graphics {
namespace {

TEST(Layers, QueueIndexesAndPaintingOrder) {
    struct Case {
        Layer layer;
        std::size_t index;
    };
    // Windows start at index 2 and share the last slot from 31 up: window(31) gives 2 + 31 = 33,
    // and 40 and 255 give 33 as well. That keeps them all below Overlay at 34 and Top at 35.
    const std::vector<Case> cases = {
        {Layer::base0(), 0},       {Layer::base1(), 1},        {Layer::window(0), 2},   {Layer::window(1), 3},
        {Layer::window(31), 33},   {Layer::window(40), 33},    {Layer::window(255), 33}, {Layer::overlay(), 34},
        {Layer::top(), 35},
    };
    for (const Case& c : cases) EXPECT_EQ(queue_index(c.layer), c.index);
}

TEST(Layers, ClipStackIntersectsAndAlwaysPairsPushesWithPops) {
    // With x = NaN the right edge, x + 4, is NaN too, so ignoring both leaves the other
    // rectangle's range of 0 to 10.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DrawQueues q;
    EXPECT_EQ(q.current_clip(), std::nullopt);
    q.pop_clip();  // nothing happens on an empty stack
    EXPECT_EQ(q.clip_depth(), 0u);

    q.push_clip({10, 10, 100, 50});
    q.push_clip({50, 0, 100, 30});
    // The clips span x 10 to 110 and 50 to 150, y 10 to 60 and 0 to 30. Their overlap is x 50 to
    // 110 and y 10 to 30.
    EXPECT_EQ(q.current_clip(), (Rect{50, 10, 60, 20}));
    q.push_clip({500, 500, 10, 10});  // outside: zero-sized, but still one entry
    // The origin is the larger left and top edge, 500, while the right edge of 110 would make the
    // width negative; it is held at 0.
    EXPECT_EQ(q.current_clip(), (Rect{500, 500, 0, 0}));
    EXPECT_EQ(q.clip_depth(), 3u);
    q.pop_clip();
    // Popping brings back the earlier intersection, not the bare second rectangle.
    EXPECT_EQ(q.current_clip(), (Rect{50, 10, 60, 20}));

    // A NaN operand of a max or min is ignored in favour of the other.
    EXPECT_EQ(intersect_clip({0, 0, 10, 10}, {nan, 2, 4, 4}), (Rect{0, 2, 10, 4}));

    // Each entry keeps the clip that was current when it was queued.
    q.fill(Layer::base0(), {1, 1, 1, 1}, {1, 0, 0, 1});
    // Two entries are left after the pop above. Emptying the stack must not change the fill
    // already queued.
    q.pop_clip();
    q.pop_clip();
    EXPECT_EQ(q.clip_depth(), 0u);
    q.fill(Layer::base0(), {2, 2, 2, 2}, {1, 0, 0, 1});
    // The first fill's area lies wholly outside its clip, yet it is queued: the clip is recorded
    // with the entry and does not filter it here.
    ASSERT_EQ(q.band(0).fills.size(), 2u);
    EXPECT_EQ(q.band(0).fills[0].clip, (Rect{50, 10, 60, 20}));
    EXPECT_EQ(q.band(0).fills[1].clip, std::nullopt);
}

TEST(Layers, ClearingEmptiesExactlyItsLists) {
    DrawQueues q;
    const Color c{1, 1, 1, 1};
    // Puts one entry in each list the test looks at, for bands 0, 5, 34 and 35, the world list and
    // the overhead lists. It captures q by reference, so it also fills the fresh object assigned
    // to q later.
    const auto fill_everything = [&] {
        for (Layer l : {Layer::base0(), Layer::window(3), Layer::overlay(), Layer::top()}) {
            q.fill(l, {0, 0, 1, 1}, c);
            q.image(l, {0, 0, 32, 32}, {0, 0, 32, 32}, 1);
            q.text(l, "t", FontStyle::Bold, c, 0, 0, 12);
        }
        q.world_sprite({}, {}, c, SpriteKind::Tint);
        q.overhead_fill({}, c);
        q.overhead_sprite({}, {}, 1);
        q.overhead_image(1, {}, {}, c);
        q.overhead_text("o", c, FontStyle::Regular, 0, 0, 12);
        // Left pushed on purpose, to show which of the clearing calls resets the clip stack.
        q.push_clip({0, 0, 5, 5});
    };

    fill_everything();
    q.clear_texts();
    for (std::size_t i : {0u, 5u, 34u, 35u}) {
        EXPECT_TRUE(q.band(i).texts.empty());
        // Styles are kept in a list parallel to the texts, so both have to be emptied together.
        EXPECT_TRUE(q.band(i).styles.empty());
        EXPECT_EQ(q.band(i).fills.size(), 1u);
        EXPECT_EQ(q.band(i).images.size(), 1u);
    }
    EXPECT_TRUE(q.overhead.texts.empty());
    EXPECT_EQ(q.overhead.fills.size(), 1u);
    EXPECT_EQ(q.world.size(), 1u);
    // Clearing texts leaves the clip stack as it was, while clear_fills below empties it.
    EXPECT_EQ(q.clip_depth(), 1u);

    q = DrawQueues();
    fill_everything();
    q.clear_fills();
    for (std::size_t i : {0u, 5u, 34u, 35u}) {
        EXPECT_TRUE(q.band(i).fills.empty());
        EXPECT_TRUE(q.band(i).images.empty());
    }
    EXPECT_EQ(q.band(0).texts.size(), 1u);  // texts stay, except in Overlay and Top
    EXPECT_EQ(q.band(5).styles.size(), 1u);
    EXPECT_TRUE(q.band(34).texts.empty());
    EXPECT_TRUE(q.band(35).texts.empty());
    EXPECT_TRUE(q.overhead.fills.empty());
    EXPECT_TRUE(q.overhead.sprites.empty());
    EXPECT_TRUE(q.overhead.images.empty());
    EXPECT_EQ(q.overhead.texts.size(), 1u);
    // World sprites survive both clear_texts and clear_fills; clear_sprites is what removes them.
    EXPECT_EQ(q.world.size(), 1u);
    EXPECT_EQ(q.clip_depth(), 0u);

    q.clear_sprites();
    EXPECT_TRUE(q.world.empty());
}

TEST(Layers, ModalFillsAreWindowZerosWhateverTheCurrentLayer) {
    DrawQueues q;
    EXPECT_TRUE(q.modal_fills().empty());
    q.fill(Layer::window(0), {1, 2, 3, 4}, {0, 0, 0, 1});
    q.fill(Layer::window(1), {9, 9, 9, 9}, {0, 0, 0, 1});
    // The fill queued on window(1) must not show up here.
    ASSERT_EQ(q.modal_fills().size(), 1u);
    EXPECT_EQ(q.modal_fills()[0].area, (Rect{1, 2, 3, 4}));
}

TEST(Layers, PanelFrameAndWorldStroke) {
    // Each colour has its own red value, so using the wrong one for an edge, the fill or the title
    // fails the comparison.
    const PanelStyle s{{0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}, {0.4f, 0, 0, 1}, {0.5f, 0, 0, 1},
                       {0.6f, 0, 0, 1}};
    DrawQueues q;
    q.panel_frame(Layer::window(2), {10, 20, 100, 50}, s, "");
    // A reference, so the checks after the second panel_frame see what that call appended to the
    // same band.
    const Band& band = q.band(4);
    ASSERT_EQ(band.fills.size(), 5u);
    EXPECT_TRUE(band.texts.empty());
    // Edges are 2 px thick and lie inside the area: the bottom one starts at 20 + 50 - 2 = 68 and
    // the right one at 10 + 100 - 2 = 108. The fill is inset by 2 on each side, leaving 96 x 46.
    const std::vector<std::pair<Rect, Color>> want = {{{10, 20, 100, 2}, s.light_edge},
                                                      {{10, 20, 2, 50}, s.light_edge},
                                                      {{10, 68, 100, 2}, s.dark_edge},
                                                      {{108, 20, 2, 50}, s.dark_edge},
                                                      {{12, 22, 96, 46}, s.fill}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(band.fills[i].area, want[i].first) << i;
        EXPECT_EQ(band.fills[i].color, want[i].second) << i;
    }

    q.panel_frame(Layer::window(2), {10, 20, 100, 50}, s, "Skills");
    // Five fills from the untitled frame plus six from this one; the sixth is the rule under the
    // title, 16 px below the panel's top.
    ASSERT_EQ(band.fills.size(), 11u);
    EXPECT_EQ(band.fills[10].area, (Rect{12, 36, 96, 1}));
    EXPECT_EQ(band.fills[10].color, s.title_rule);
    ASSERT_EQ(band.texts.size(), 1u);
    EXPECT_EQ(band.texts[0].text, "Skills");
    // The title sits 6 px right of and 3 px below the panel's corner at (10, 20).
    EXPECT_EQ(band.texts[0].x, 16.0f);
    EXPECT_EQ(band.texts[0].y, 23.0f);
    EXPECT_EQ(band.texts[0].size, 12.0f);
    EXPECT_EQ(band.texts[0].color, s.title_text);
    EXPECT_EQ(band.styles[0], FontStyle::Regular);

    // The stroke stays inside the rectangle: with thickness 2 the bottom strip starts at 8 - 2 = 6
    // and the right one at 10 - 2 = 8. The side strips run the full height, so they overlap the
    // others at the corners.
    q.overhead_stroke({0, 0, 10, 8}, {1, 1, 1, 1}, 2);
    ASSERT_EQ(q.overhead.fills.size(), 4u);
    EXPECT_EQ(q.overhead.fills[0].area, (Rect{0, 0, 10, 2}));
    EXPECT_EQ(q.overhead.fills[1].area, (Rect{0, 6, 10, 2}));
    EXPECT_EQ(q.overhead.fills[2].area, (Rect{0, 0, 2, 8}));
    EXPECT_EQ(q.overhead.fills[3].area, (Rect{8, 0, 2, 8}));
}

}  // namespace
}  // namespace kemu::graphics

namespace kemu::graphics {
namespace {

TEST(Layers, AnOpaqueOutlineIsOneEntryAndATranslucentOneTheEightCopies) {
    struct Case {
        const char* name;
        Color outline;
        std::vector<std::pair<float, float>> places;  // of the entries, in order
        // Set when the entry carries its own outline, empty when the outline is made of separate
        // copies.
        std::vector<std::optional<Color>> outlines;
    };
    const Color red{1, 0, 0, 1};
    const Color half{0, 0, 0, 0.5f};
    // The translucent row lists the eight neighbours one pixel away, sides before corners, and
    // then the text's own place. The order is checked, since the text has to come after its
    // copies.
    const std::vector<Case> cases = {
        {"opaque", {0, 0, 0, 1}, {{10, 20}}, {Color{0, 0, 0, 1}}},
        {"translucent",
         half,
         {{9, 20}, {11, 20}, {10, 19}, {10, 21}, {9, 19}, {11, 19}, {9, 21}, {11, 21}, {10, 20}},
         std::vector<std::optional<Color>>(9, std::nullopt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQueues q;
        q.push_clip({0, 0, 50, 50});
        q.outlined_text(Layer::window(3), "Ann", FontStyle::Bold, red, c.outline, 10, 20, 12);
        // Here both colours come before the style, unlike in outlined_text.
        q.overhead_outlined_text("Ann", red, c.outline, FontStyle::Bold, 10, 20, 12);
        // The null pointer stands for the overhead lists, which are read from q.overhead directly.
        // The cast gives both elements of the braced list the same type, which the loop needs to
        // deduce it.
        for (const Band* list : {&q.band(queue_index(Layer::window(3))), static_cast<const Band*>(nullptr)}) {
            const auto& texts = list ? list->texts : q.overhead.texts;
            const auto& styles = list ? list->styles : q.overhead.styles;
            // Both sizes are asserted first because the loop indexes places, outlines and styles
            // by the position in texts.
            ASSERT_EQ(texts.size(), c.places.size());
            ASSERT_EQ(styles.size(), c.places.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(std::make_pair(texts[i].x, texts[i].y), c.places[i]) << i;
                EXPECT_EQ(texts[i].outline, c.outlines[i]) << i;
                // The copies in the outline colour, the text itself last in its own.
                EXPECT_EQ(texts[i].color, i + 1 == texts.size() ? red : c.outline) << i;
                // Every copy carries the current clip, not just the final text.
                EXPECT_EQ(texts[i].clip, (Rect{0, 0, 50, 50}));
                EXPECT_EQ(styles[i], FontStyle::Bold);
            }
        }
    }
}

}  // namespace
}  // namespace kemu::graphics
