// Outlined text read back pixel by pixel: drawn from outline glyphs it must look as it did when the text was
// drawn nine times (eight copies one pixel around it in the outline colour, then the text), over a busy
// background, at several sizes, faces and fractional positions, overlapping another outlined text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

// The same composite reached by eight blends or by one differs only by the frame's rounding after each blend.
constexpr int tolerance = 2;

struct Placed {
    std::string text;
    FontStyle style;
    float x, y, size;
    Color color;
    Color outline;
};

struct Case {
    const char* name;
    std::vector<Placed> texts;
};

class OutlinedTextPixels : public testing::RenderTest {
protected:
    // Stripes of several colours, so that every blend shows against something other than black.
    void background() {
        for (int i = 0; i < width; i += 6) {
            const auto k = static_cast<std::uint8_t>(i * 2);
            renderer->queue_fill({static_cast<float>(i), 0, 6, height},
                                 Color::from_srgb8(k, static_cast<std::uint8_t>(255 - k), 120, 1));
        }
    }

    // Today's outline, as the text was drawn before outline glyphs: eight copies, then the text.
    void queue_nine_times(const Placed& t) {
        constexpr float offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& o : offsets) renderer->queue_text_styled(t.text, t.style, t.outline, t.x + o[0], t.y + o[1], t.size);
        renderer->queue_text_styled(t.text, t.style, t.color, t.x, t.y, t.size);
    }

    std::vector<std::uint8_t> render(const std::vector<Placed>& texts, bool nine_times) {
        renderer->clear_fills();
        renderer->clear_texts();
        background();
        for (const Placed& t : texts) {
            if (nine_times) {
                queue_nine_times(t);
            } else {
                renderer->queue_outlined_text(t.text, t.style, t.color, t.outline, t.x, t.y, t.size);
            }
        }
        render_frame();
        return frame;
    }
};

TEST_F(OutlinedTextPixels, OutlineGlyphsLookLikeTheEightCopies) {
    on_each_backend([&] {
        const Color white = Color::from_srgb8(255, 255, 255, 1);
        const Color yellow = Color::from_srgb8(240, 220, 40, 1);
        const Color black{0, 0, 0, 1};
        const std::vector<Case> cases = {
            {"regular at sizes 9, 11 and 16", {{"Rat 12", FontStyle::Regular, 3, 2, 9, white, black},
                                               {"Hamlet", FontStyle::Regular, 4, 20, 11, yellow, black},
                                               {"Wolf", FontStyle::Regular, 40, 40, 16, white, black}}},
            {"bold at fractional positions", {{"Ann says:", FontStyle::Bold, 2.5f, 4.25f, 12, yellow, black},
                                              {"-35", FontStyle::Bold, 30.75f, 30.5f, 24, Color::from_srgb8(255, 40, 40, 1),
                                               black}}},
            {"an outline in a colour", {{"Level 8", FontStyle::Regular, 6.5f, 10, 12, white,
                                         Color::from_srgb8(30, 60, 200, 1)}}},
            {"overlapping texts, glyph over outline", {{"WAVE", FontStyle::Bold, 10, 20, 16, white, black},
                                                       {"WAVE", FontStyle::Bold, 14.5f, 25, 16, yellow, black}}},
            {"translucent", {{"Fading", FontStyle::Regular, 8, 16, 14, Color::from_srgb8(255, 255, 255, 0.5f),
                              Color{0, 0, 0, 0.5f}},
                             {"Fading", FontStyle::Regular, 10, 19, 14, Color::from_srgb8(90, 255, 90, 0.3f),
                              Color{0, 0, 0, 0.3f}}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<std::uint8_t> before = render(c.texts, true);
            const std::vector<std::uint8_t> after = render(c.texts, false);
            ASSERT_EQ(before.size(), after.size());
            int worst = 0;
            std::size_t outlined = 0;  // pixels the text changed, so a blank frame cannot pass
            const std::vector<std::uint8_t> plain = [&] {
                renderer->clear_texts();
                return render({}, true);
            }();
            for (std::size_t i = 0; i < before.size(); ++i) {
                worst = std::max(worst, std::abs(int{before[i]} - int{after[i]}));
                if (i % 4 == 0 && before[i] != plain[i]) ++outlined;
            }
            EXPECT_LE(worst, tolerance);
            EXPECT_GT(outlined, 50u);
        }
    });
}

}  // namespace
}  // namespace kemu::graphics
