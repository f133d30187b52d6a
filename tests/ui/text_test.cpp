// Text metrics on the real DejaVu faces: widths, wrapping, truncation, ink rows and loading.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/font.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "ui/text.hpp"

namespace kemu::ui::text {
namespace {

using graphics::testing::AssetsFixture;

class TextMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = TextMetrics::load();
        ASSERT_TRUE(loaded.has_value()) << loaded.error();
        metrics.emplace(std::move(*loaded));
    }
    AssetsFixture assets;
    std::optional<TextMetrics> metrics;
};

TEST_F(TextMetricsTest, WidthsAreSumsOfAdvancesAndScaleWithThePixelSize) {
    const TextMetrics& m = *metrics;
    EXPECT_EQ(m.measure("", 12), 0.0f);
    // No kerning: "AV" is exactly "A" then "V".
    EXPECT_EQ(m.measure("AV", 12), m.measure("A", 12) + m.measure("V", 12));
    EXPECT_GT(m.measure("Vandel", 12), 0.0f);
    // Bold glyphs are wider.
    EXPECT_GT(m.measure_styled(true, "Vandel", 12), m.measure("Vandel", 12));
    // A character the face lacks counts the missing glyph's advance.
    EXPECT_GT(m.measure("\U0001F600", 12), 0.0f);
    EXPECT_EQ(m.measure("\U0001F600", 12), m.measure("\U0001F601", 12));

    for (const char* text : {"Vandel", "1,234 gold", "Ag \u2026"}) {
        for (bool bold : {false, true}) {
            EXPECT_FLOAT_EQ(m.measure_styled(bold, text, 24), 2.0f * m.measure_styled(bold, text, 12)) << text;
        }
    }
    EXPECT_FLOAT_EQ(m.line_height(24), 2.0f * m.line_height(12));
    EXPECT_FLOAT_EQ(m.ascent(24), 2.0f * m.ascent(12));
    // A pixel size is the ascender-to-descender height; DejaVu has no line gap.
    EXPECT_FLOAT_EQ(m.line_height(12), 12.0f);
    EXPECT_GT(m.ascent(12), 9.0f);
    EXPECT_LT(m.ascent(12), 12.0f);
}

TEST_F(TextMetricsTest, WrapBreaksAtWhiteSpaceAndNeverSplitsWords) {
    const TextMetrics& m = *metrics;
    const float px = 12;
    const float both = m.measure("gold coins", px);
    const float one = m.measure("gold", px);
    struct Case {
        std::string_view text;
        float max_width;
        std::vector<std::string> lines;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"  gold   coins ", both, {"gold coins"}},
        {"gold\ncoins", both, {"gold coins"}},                  // a line break is only a separator
        {"gold\u00a0\u2003coins", both, {"gold coins"}},        // so are no-break and em spaces
        {"gold coins", both - 0.01f, {"gold", "coins"}},
        {"gold coins", one, {"gold", "coins"}},
        {"unbreakable", one, {"unbreakable"}},                  // too wide: a line of its own, overflowing
        {"a unbreakable b", one, {"a", "unbreakable", "b"}},
        {"", 100, {}},
        {" \t\n\u3000", 100, {}},
        {"gold coins", 0, {"gold", "coins"}},
        {"gold coins", -50, {"gold", "coins"}},
        {"gold coins", std::nanf(""), {"gold", "coins"}},
        {"gold coins", inf, {"gold coins"}},
    };
    for (const Case& c : cases) EXPECT_EQ(m.wrap(c.text, px, c.max_width), c.lines) << c.text << " " << c.max_width;

    // Every line measures within the limit unless it holds one word.
    const std::string long_text =
        "If you shut down the program, your character might stay in the game. Click Log Out to make sure.";
    for (float limit : {40.0f, 90.0f, 150.0f, 400.0f}) {
        for (bool bold : {false, true}) {
            for (const std::string& line : m.wrap_styled(bold, long_text, px, limit)) {
                if (line.find(' ') != std::string::npos) {
                    EXPECT_LE(m.measure_styled(bold, line, px), limit);
                }
            }
        }
    }
}

TEST_F(TextMetricsTest, TruncateCutsAtScalarsAndEndsWithAnEllipsis) {
    const TextMetrics& m = *metrics;
    const float px = 12;
    const float ellipsis = m.measure(ELLIPSIS, px);
    const float first_word = m.measure("Sword\u2026", px);
    struct Case {
        std::string_view text;
        float max_width;
        Truncated result;
    };
    const Case cases[] = {
        {"Sword of Light", m.measure("Sword of Light", px), {"Sword of Light", false}},
        {"", 0, {"", false}},
        // Just above "Sword…": the space before the next word is trimmed away.
        {"Sword of", first_word + 0.01f, {"Sword\u2026", true}},
        // Too wide only because of trailing white space: the trimmed text with the ellipsis.
        {"Sword      ", first_word, {"Sword\u2026", true}},
        // Multi-byte characters are cut whole.
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", m.measure("\u00e9\u00e9\u2026", px), {"\u00e9\u00e9\u2026", true}},
        {"Sword of Light", ellipsis, {"\u2026", true}},
        {"Sword of Light", ellipsis - 0.01f, {"\u2026", true}},
        {"Sword of Light", 0, {"\u2026", true}},
        {"Sword of Light", -1e30f, {"\u2026", true}},
        {"Sword of Light", std::nanf(""), {"\u2026", true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.truncate_styled(false, c.text, c.max_width, px), c.result) << c.text << " " << c.max_width;
    }

    // Bold measures with the bold face; a result never exceeds the limit unless it is the ellipsis alone.
    for (float limit : {20.0f, 35.0f, 60.0f}) {
        const Truncated t = m.truncate_styled(true, "Sword of Light", limit, px);
        EXPECT_TRUE(t.truncated);
        EXPECT_LE(m.measure_styled(true, t.text, px), limit);
        EXPECT_EQ(t.text, m.truncate_styled(true, "Sword of Light", limit, px).text);
    }

    // A long text still truncates quickly, and invalid bytes count as one character each.
    std::string long_text(20000, 'x');
    long_text += "\xff\xfe";
    const Truncated t = m.truncate_styled(false, long_text, 50, px);
    EXPECT_TRUE(t.truncated);
    EXPECT_LE(m.measure(t.text, px), 50.0f);
}

TEST_F(TextMetricsTest, TruncateTakesATextSizeAtTheTextZoom) {
    const TextMetrics& m = *metrics;
    scale::set_text_zoom(2.0f);
    const float limit = m.measure("Sword\u2026", 24) + 0.01f;
    EXPECT_EQ(m.truncate("Sword of Light", scale::TextSize{12}, limit), (Truncated{"Sword\u2026", true}));
    scale::set_text_zoom(1.0f);
    EXPECT_EQ(m.truncate("Sword of Light", scale::TextSize{12}, limit).truncated, false);
}

TEST_F(TextMetricsTest, InkRowsCoverTheOutlinedGlyphs) {
    const TextMetrics& m = *metrics;
    EXPECT_FALSE(m.ink_rows("", 12).has_value());
    EXPECT_FALSE(m.ink_rows("   ", 12).has_value());

    const auto zero = m.ink_rows("0", 12);
    ASSERT_TRUE(zero.has_value());
    // A digit sits on the baseline and reaches close to the ascent.
    EXPECT_GT(zero->top, 0.0f);
    EXPECT_LE(zero->top + zero->height, std::ceil(m.ascent(12)) + 1.0f);
    // Rows are whole pixels counted from the ascent.
    EXPECT_FLOAT_EQ(zero->height, std::round(zero->height));

    // A descender adds rows below, an accent rows above; spaces change nothing.
    const auto g = m.ink_rows("0g", 12);
    const auto accent = m.ink_rows("0\u00c9", 12);
    ASSERT_TRUE(g && accent);
    EXPECT_EQ(g->top, zero->top);
    EXPECT_GT(g->height, zero->height);
    EXPECT_LT(accent->top, zero->top);
    EXPECT_EQ(m.ink_rows(" 0 ", 12), zero);
}

TEST(TextMetricsLoad, SharesTheRenderersFacesAndNamesTheFileThatFailed) {
    {
        AssetsFixture assets;
        // With the renderer's regular face loaded, measuring reads the same parsed face.
        auto font = graphics::Font::from_asset(nullptr, graphics::font_file(graphics::FontStyle::Regular));
        ASSERT_TRUE(font.has_value());
        auto metrics = TextMetrics::load();
        ASSERT_TRUE(metrics.has_value());
        EXPECT_EQ(metrics->regular().get(), (*font)->face().get());
        EXPECT_NE(metrics->bold().get(), metrics->regular().get());
        // And both measure alike.
        EXPECT_EQ(metrics->measure("Vandel 123", 13), (*font)->measure("Vandel 123", 13));
    }
    {
        AssetsFixture assets({"DejaVuSans-Bold.ttf"});
        auto metrics = TextMetrics::load();
        ASSERT_FALSE(metrics.has_value());
        const std::string bold_path = (assets.dir() / "fonts" / "DejaVuSans-Bold.ttf").string();
        EXPECT_EQ(metrics.error(), bold_path + ": No such file or directory");
    }
    {
        AssetsFixture assets({"DejaVuSans.ttf"});
        auto metrics = TextMetrics::load();
        ASSERT_FALSE(metrics.has_value());
        EXPECT_EQ(metrics.error().rfind((assets.dir() / "fonts" / "DejaVuSans.ttf").string() + ": ", 0), 0u);
    }
}

}  // namespace
}  // namespace kemu::ui::text
