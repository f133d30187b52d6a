#pragma once
// TrueType faces rasterised on the fly into a glyph atlas, with the metrics and the word wrapper of all text.
//
// Sizing: a text drawn at size s has an ascender-to-descender height of s pixels, that is, every scaled
// quantity uses scale = s / (ascender - descender) in font units (not FreeType's usual em sizing).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/atlas_texture.hpp"
#include "graphics/color.hpp"
#include "graphics/font_face.hpp"
#include "graphics/texture.hpp"

namespace kemu::graphics {

enum class FontStyle : std::uint8_t {
    Regular = 0,
    Oblique = 1,
    Bold = 2,
};

// The face file of a style, relative to the assets directory.
std::string_view font_file(FontStyle style);

struct CachedGlyph {
    Rect atlas;  // atlas pixels; zero for a glyph without an outline
    float width = 0;
    float height = 0;
    // Offset of the glyph's top-left pixel from the pen position on the baseline, y downwards.
    float bearing_x = 0;
    float bearing_y = 0;
    float advance = 0;
};

inline constexpr std::uint32_t glyph_atlas_side = 512;

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the whole file; a read failure is Missing with the error's text. Without a device (for each of these)
    // the font lays out and packs glyphs without uploading them.
    static std::expected<std::unique_ptr<Font>, FontError> from_file(gpu::Device* device,
                                                                     const std::filesystem::path& path);
    // The path resolved under the assets directory; the face is shared with this thread's other users of it.
    static std::expected<std::unique_ptr<Font>, FontError> from_asset(gpu::Device* device,
                                                                      std::string_view relative_path);
    // A face loaded elsewhere, shared.
    static std::unique_ptr<Font> from_face(gpu::Device* device, std::shared_ptr<FontFace> face);

    const std::shared_ptr<FontFace>& face() const { return m_face; }

    // Puts every glyph of the text into the cache and the atlas, with `outlined` also its outline glyph. A full
    // atlas is cleared and refilled (glyph_generation() then changes); with `may_clear` false, glyphs that do not
    // fit are skipped instead.
    void prepare(std::string_view text, float size, bool may_clear = true, bool outlined = false);
    // Advance width: the sum of the characters' advances, no kerning, no rounding.
    float measure(std::string_view text, float size) const;
    // `width` plus the advances of the text, added in the same order measuring the joined text would add them.
    float measure_after(float width, std::string_view text, float size) const;
    // (ascender - descender + line gap) x scale.
    float line_height(float size) const;
    // The drawn pixels of the text with its line box's top-left at (0, 0); none when nothing has an outline.
    std::optional<Rect> ink_bounds(std::string_view text, float size) const;

    float scale(float size) const;
    // ascender x scale: the baseline's distance below the top of the line box.
    float baseline(float size) const { return ascender() * scale(size); }
    float ascender() const;
    float descender() const;

    std::uint16_t glyph_id(char32_t c) const;
    const CachedGlyph* cached(float size, std::uint16_t glyph) const;
    // The glyph's one-pixel outline: the union of its coverage moved one pixel in each of the eight directions
    // (1 - the product of the eight uncovered parts), two pixels wider and taller, its bearing one pixel up and
    // left. Drawn once in an opaque ink, it leaves exactly what the eight moved copies blended one after another
    // would; none until a text prepared with `outlined` asked for it.
    const CachedGlyph* cached_outline(float size, std::uint16_t glyph) const;
    bool cache_empty() const { return m_cache.empty(); }
    std::size_t cache_size() const { return m_cache.size(); }
    // Changes whenever the atlas is cleared; texts prepared before then must be prepared again.
    std::uint64_t glyph_generation() const { return m_generation; }
    // Holds the rows filled so far: a new texture after it grows (see AtlasTexture).
    const Texture& atlas() const { return m_atlas.texture(); }

private:
    Font(std::shared_ptr<FontFace> face, gpu::Device* device);
    float advance_units(char32_t c) const;
    bool place(std::uint32_t w, std::uint32_t h, std::uint32_t& x, std::uint32_t& y);
    // Caches the glyph (or its outline) of the character, rasterised and placed; false when it did not fit.
    bool cache_glyph(char32_t c, std::uint64_t key, float size, bool outline, bool may_clear);
    void clear_atlas();

    std::shared_ptr<FontFace> m_face;
    std::unordered_map<std::uint64_t, CachedGlyph> m_cache;
    AtlasTexture m_atlas;
    std::uint32_t m_cursor_x = 0;
    std::uint32_t m_row_y = 0;
    std::uint32_t m_row_height = 0;
    std::uint64_t m_generation = 0;
    // Each glyph's outline bounds at a size, in whole pixels (see ink_bounds), kept after the first lookup:
    // texts are measured for their ink every frame. Keyed as the glyph cache is; none for a glyph without one.
    struct InkBox {
        int min_x, min_y, max_x, max_y;
    };
    mutable std::unordered_map<std::uint64_t, std::optional<InkBox>> m_ink;
    // Characters already warned about (the warning could otherwise repeat every frame).
    std::unordered_set<char32_t> m_warned;
    bool m_warned_full = false;
};

// The coverage of a w x h glyph's outline, (w + 2) x (h + 2) (see Font::cached_outline); rows top first.
std::vector<std::uint8_t> outline_coverage(std::span<const std::uint8_t> coverage, std::uint32_t w, std::uint32_t h);

// Greedy word wrap at Unicode white space; a word wider than the maximum gets a line of its own.
std::vector<std::string> wrap_text(const Font& font, std::string_view text, float size, float max_width);

}  // namespace kemu::graphics
