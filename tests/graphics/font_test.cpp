// Faces, metrics, glyph preparation and the word wrapper, on the DejaVu faces without a GPU.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics/font.hpp"
#include "graphics/font_face.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/log_capture.hpp"

namespace kemu::graphics {
namespace {

std::unique_ptr<Font> regular() {
    auto font = Font::from_file(nullptr, testing::system_font("DejaVuSans.ttf"));
    EXPECT_TRUE(font.has_value());
    return std::move(*font);
}

TEST(Font, LoadFailuresCarryTheirTexts) {
    auto missing = Font::from_file(nullptr, "/nonexistent/DejaVuSans.ttf");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, FontError::Kind::Missing);
    EXPECT_EQ(to_string(missing.error()), "font asset not found: No such file or directory");

    testing::AssetsFixture assets;
    const auto garbage_path = assets.dir() / "garbage.ttf";
    std::ofstream(garbage_path) << "not a font";
    auto garbage = Font::from_file(nullptr, garbage_path);
    ASSERT_FALSE(garbage.has_value());
    EXPECT_EQ(garbage.error().kind, FontError::Kind::Invalid);
    EXPECT_EQ(to_string(garbage.error()).rfind("failed to parse font: ", 0), 0u);

    EXPECT_TRUE(Font::from_asset(nullptr, font_file(FontStyle::Bold)).has_value());
}

TEST(Font, SizeIsTheAscenderToDescenderHeight) {
    auto font = regular();
    for (float size : {9.0f, 12.0f, 17.5f, 40.0f}) {
        EXPECT_FLOAT_EQ((font->ascender() - font->descender()) * font->scale(size), size);
        EXPECT_FLOAT_EQ(font->baseline(size) - font->descender() * font->scale(size), size);
        // The line height adds the face's line gap (DejaVu's is zero) to the size.
        EXPECT_GE(font->line_height(size), size * 0.9999f);
        EXPECT_LT(font->line_height(size), size * 1.3f);
    }
}

TEST(Font, MeasureSumsAdvancesWithoutKerning) {
    auto font = regular();
    EXPECT_EQ(font->measure("", 12), 0.0f);
    EXPECT_EQ(font->measure("AV", 12), font->measure("A", 12) + font->measure("V", 12));
    EXPECT_GT(font->measure("W", 12), font->measure("i", 12));
    EXPECT_FLOAT_EQ(font->measure("abc", 24), 2 * font->measure("abc", 12));
}

TEST(Font, InkBoundsOfSpacesAndAFullStop) {
    auto font = regular();
    EXPECT_EQ(font->ink_bounds(" ", 20), std::nullopt);
    EXPECT_EQ(font->ink_bounds("   ", 20), std::nullopt);
    EXPECT_EQ(font->ink_bounds("", 20), std::nullopt);
    const auto dot = font->ink_bounds(".", 20);
    ASSERT_TRUE(dot.has_value());
    EXPECT_LE(dot->w, 5.0f);
    EXPECT_LE(dot->h, 5.0f);
    EXPECT_GT(dot->y, 10.0f);  // near the baseline, well below the top of the line box
    EXPECT_NEAR(dot->y + dot->h, font->baseline(20), 1.0f);
    const auto word = font->ink_bounds("Hi", 20);
    ASSERT_TRUE(word.has_value());
    EXPECT_NEAR(word->y + word->h, font->baseline(20), 1.0f);
}

TEST(Font, InkBoundsFollowTheSizeWhenAskedAgain) {
    // Kept per glyph and size: the same text asked at another size, then at the first again, is measured at
    // the size asked each time.
    auto font = regular();
    const auto small = font->ink_bounds("H", 20);
    const auto large = font->ink_bounds("H", 40);
    ASSERT_TRUE(small.has_value());
    ASSERT_TRUE(large.has_value());
    EXPECT_NEAR(large->h, 2 * small->h, 2.0f);
    EXPECT_NEAR(large->y + large->h, font->baseline(40), 1.0f);
    EXPECT_EQ(font->ink_bounds("H", 20), small);
    const auto pair = font->ink_bounds("HH", 20);
    ASSERT_TRUE(pair.has_value());
    EXPECT_GT(pair->w, small->w);
}

TEST(Font, PrepareCachesEachGlyphOncePerExactSize) {
    auto font = regular();
    EXPECT_TRUE(font->cache_empty());
    font->prepare("hello world", 12.0f);
    const std::size_t glyphs = font->cache_size();
    EXPECT_EQ(glyphs, 8u);  // h e l o space w r d
    font->prepare("hello world", 12.0f);
    EXPECT_EQ(font->cache_size(), glyphs);
    font->prepare("hello world", 12.000001f);
    EXPECT_EQ(font->cache_size(), 2 * glyphs);

    const CachedGlyph* space = font->cached(12.0f, font->glyph_id(U' '));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0.0f);
    EXPECT_GT(space->advance, 0.0f);
    const CachedGlyph* h = font->cached(12.0f, font->glyph_id(U'h'));
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->width, 0.0f);
    EXPECT_EQ(h->atlas.w, h->width);
    EXPECT_LT(h->bearing_y, 0.0f);  // the top of the glyph lies above the baseline
    EXPECT_FLOAT_EQ(h->advance, font->measure("h", 12.0f));
}

TEST(Font, FullGlyphAtlasIsClearedAndRefilledAndAnOversizedGlyphIsSkippedWithOneWarning) {
    auto font = regular();
    testing::LogCapture log;
    // Large glyphs of one character at growing sizes fill the 512 x 512 atlas within a few dozen.
    const std::uint64_t before = font->glyph_generation();
    float size = 60.0f;
    while (font->glyph_generation() == before && size < 400.0f) {
        font->prepare("M", size);
        size += 1.0f;
    }
    EXPECT_EQ(font->glyph_generation(), before + 1);
    // The glyph that found the atlas full was placed after the clearing, at the top-left corner.
    const CachedGlyph* last = font->cached(size - 1.0f, font->glyph_id(U'M'));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->atlas.x, 0.0f);
    EXPECT_EQ(last->atlas.y, 0.0f);
    EXPECT_EQ(font->cache_size(), 1u);

    // A glyph at least as wide as the atlas never fits: skipped, warned about once, nothing cleared.
    const std::uint64_t generation = font->glyph_generation();
    font->prepare("W", 700.0f);
    font->prepare("W", 700.0f);
    EXPECT_EQ(font->cached(700.0f, font->glyph_id(U'W')), nullptr);
    EXPECT_EQ(font->glyph_generation(), generation);
    std::size_t skipped = 0;
    for (const std::string& line : log.lines_at(spdlog::level::warn)) {
        if (line.find("skipping glyph") != std::string::npos) ++skipped;
    }
    EXPECT_EQ(skipped, 1u);
}

TEST(Font, OutlineCoverageIsTheUnionOfTheEightMovedCopies) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        std::vector<std::uint8_t> glyph;
        std::vector<std::uint8_t> outline;  // (w + 2) x (h + 2)
    };
    const std::vector<Case> cases = {
        {"one full pixel: a ring around an uncovered middle", 1, 1, {255},
         {255, 255, 255,  //
          255, 0, 255,    //
          255, 255, 255}},
        {"two half pixels: where both copies cover, 1 - (127 / 255)^2", 2, 1, {128, 128},
         {128, 192, 192, 128,  //
          128, 128, 128, 128,  //
          128, 192, 192, 128}},
        {"nothing covered", 2, 2, {0, 0, 0, 0}, std::vector<std::uint8_t>(16, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline_coverage(c.glyph, c.w, c.h), c.outline);
    }
}

TEST(Font, OutlineGlyphsArePreparedOnlyWhenAskedAndFramedOnePixelWider) {
    auto font = regular();
    font->prepare("Ah", 12.0f);
    EXPECT_EQ(font->cached_outline(12.0f, font->glyph_id(U'A')), nullptr);
    font->prepare("Ah ", 12.0f, true, true);
    for (char32_t c : {U'A', U'h'}) {
        const CachedGlyph* glyph = font->cached(12.0f, font->glyph_id(c));
        const CachedGlyph* outline = font->cached_outline(12.0f, font->glyph_id(c));
        ASSERT_NE(glyph, nullptr);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->width, glyph->width + 2);
        EXPECT_EQ(outline->height, glyph->height + 2);
        EXPECT_EQ(outline->bearing_x, glyph->bearing_x - 1);
        EXPECT_EQ(outline->bearing_y, glyph->bearing_y - 1);
        EXPECT_EQ(outline->advance, glyph->advance);
        EXPECT_NE(outline->atlas, glyph->atlas);
    }
    const CachedGlyph* space = font->cached_outline(12.0f, font->glyph_id(U' '));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0.0f);
}

TEST(Font, AnOutlineThatClearsTheFullAtlasKeepsItsGlyph) {
    auto font = regular();
    // Fill the atlas without clearing it, until a large glyph no longer fits.
    float size = 60.0f;
    std::size_t cached = 0;
    do {
        cached = font->cache_size();
        font->prepare("M", size, false);
        size += 1.0f;
    } while (font->cache_size() > cached && size < 400.0f);
    // Then smaller ones into what is left; the largest of them that fitted is the glyph under test, its outline
    // (two pixels larger each way) finding no room.
    float text = 0.0f;
    for (float s = 59.0f; s >= 4.0f; s -= 0.5f) {
        font->prepare("M", s, false);
        if (text == 0.0f && font->cached(s, font->glyph_id(U'M')) != nullptr) text = s;
    }
    ASSERT_GT(text, 0.0f);
    const std::uint64_t generation = font->glyph_generation();
    font->prepare("M", text, true, true);
    EXPECT_GT(font->glyph_generation(), generation);
    EXPECT_NE(font->cached(text, font->glyph_id(U'M')), nullptr);
    EXPECT_NE(font->cached_outline(text, font->glyph_id(U'M')), nullptr);
}

TEST(Font, WrapIsGreedyAtWhiteSpaceAndNeverBreaksAWord) {
    auto font = regular();
    const float size = 14.0f;
    const float two_words = font->measure("alpha beta", size);
    struct Case {
        std::string text;
        float max_width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"alpha beta", two_words, {"alpha beta"}},
        {"alpha beta", two_words - 0.01f, {"alpha", "beta"}},
        {"alpha\nbeta", two_words, {"alpha beta"}},
        {"  alpha \t\r\n beta  ", two_words, {"alpha beta"}},
        {"alpha\u00a0beta", two_words, {"alpha beta"}},
        {"incomprehensibilities", 10.0f, {"incomprehensibilities"}},
        {"a incomprehensibilities b", 30.0f, {"a", "incomprehensibilities", "b"}},
        {"     ", 100.0f, {}},
        {"", 100.0f, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(*font, c.text, size, c.max_width), c.lines) << c.text;
}

TEST(FontFace, KeptAnswersEqualAFreshFacesWhateverTheOrderTheyWereAskedIn) {
    // Face `kept` answers every character twice (the second time from what it kept); face `fresh` answers each
    // once, in the other order, so each of its answers comes from FreeType with another glyph last loaded.
    const auto path = testing::system_font("DejaVuSans.ttf");
    auto kept = FontFace::from_file(path);
    auto fresh = FontFace::from_file(path);
    ASSERT_TRUE(kept.has_value() && fresh.has_value());
    std::vector<char32_t> chars;
    for (char32_t c = 0; c < 0x180; ++c) chars.push_back(c);
    // Past the kept characters: the euro sign, a character the face lacks, one past Unicode.
    for (char32_t c : {char32_t{0x20AC}, char32_t{0x4E00}, char32_t{0x110000}}) chars.push_back(c);
    struct Answer {
        std::uint16_t glyph;
        float advance;
        std::optional<OutlineBounds> bounds;
    };
    const auto ask = [](const FontFace& face, char32_t c) {
        const std::uint16_t glyph = face.glyph_index(c);
        return Answer{glyph, face.advance_units(glyph), face.outline_bounds(glyph)};
    };
    for (char32_t c : chars) ask(**kept, c);
    for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
        const Answer a = ask(**kept, *c);
        const Answer b = ask(**fresh, *c);
        EXPECT_EQ(a.glyph, b.glyph) << "U+" << std::hex << static_cast<std::uint32_t>(*c);
        EXPECT_EQ(a.advance, b.advance) << "U+" << std::hex << static_cast<std::uint32_t>(*c);
        ASSERT_EQ(a.bounds.has_value(), b.bounds.has_value()) << "U+" << std::hex << static_cast<std::uint32_t>(*c);
        if (a.bounds) {
            EXPECT_EQ(a.bounds->x_min, b.bounds->x_min);
            EXPECT_EQ(a.bounds->y_min, b.bounds->y_min);
            EXPECT_EQ(a.bounds->x_max, b.bounds->x_max);
            EXPECT_EQ(a.bounds->y_max, b.bounds->y_max);
        }
    }
    // The lookups tell glyphs apart: a letter has an outline and an advance, a space an advance only.
    EXPECT_TRUE(ask(**kept, U'A').bounds.has_value());
    EXPECT_GT(ask(**kept, U'A').advance, 0.0f);
    EXPECT_FALSE(ask(**kept, U' ').bounds.has_value());
    EXPECT_EQ(ask(**kept, U'\x4E00').glyph, 0);
}

}  // namespace
}  // namespace kemu::graphics
