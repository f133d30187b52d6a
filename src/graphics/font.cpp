/*
 * Rasterises glyphs with FreeType, packs them row by row into an atlas texture and lays out text
 * with their scaled advances. A text goes through prepare, which decodes its characters and has
 * cache_glyph load, place, rasterise and upload what the cache lacks; cached and cached_outline
 * then find the results by size and glyph. Clearing a full atlas drops the cached glyphs and
 * raises the generation, after which earlier texts need preparing again. Measuring, ink bounds and
 * wrapping need no prepared glyphs and leave the atlas alone.
 */
#include "graphics/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_ADVANCES_H

#include <spdlog/spdlog.h>

#include <bit>
#include <cmath>

#include "graphics/image.hpp"
#include "graphics/utf8.hpp"
#include "base/assets_dir.hpp"

namespace kemu::graphics {

std::string_view font_file(FontStyle style) {
    switch (style) {
        case FontStyle::Regular: return "fonts/DejaVuSans.ttf";
        case FontStyle::Oblique: return "fonts/DejaVuSans-Oblique.ttf";
        case FontStyle::Bold: return "fonts/DejaVuSans-Bold.ttf";
    }
    // Reached only by a value outside the enumerators, which gets the regular face.
    return "fonts/DejaVuSans.ttf";
}

namespace {

// The glyph takes bits 0 to 15 and the size's float bits 16 to 47. Sizes match by bit pattern, so
// 12.0 and 12.5 are separate entries, while two characters that map to the same glyph share one.
std::uint64_t glyph_key(float size, std::uint16_t glyph) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(size)) << 16) | glyph;
}

// Set in the key of a glyph's outline, above the size's 32 bits.
constexpr std::uint64_t outline_bit = std::uint64_t{1} << 48;

// Pixel bounds of an outline in whole pixels, y downwards from the baseline.
struct PixelBounds {
    int min_x, min_y, max_x, max_y;
};

// Loads the glyph's outline scaled so that the font-unit height ascender - descender maps to `size` pixels.
// None when the glyph has no outline (a space).
std::optional<PixelBounds> load_scaled_outline(FT_Face face, std::uint16_t glyph, float scale) {
    // NO_SCALE yields the points in font units. A glyph that fails to load is reported like one
    // without an outline, so callers still advance past it.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return std::nullopt;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return std::nullopt;
    // Font units to 26.6 pixels.
    const auto fixed = static_cast<FT_Fixed>(std::lround(static_cast<double>(scale) * 64.0 * 65536.0));
    // The matrix is 16.16 fixed point, and the factor 64 makes the results 26.6 pixels. At scale
    // 0.01 a point at 1000 font units lands on 640, which is 10 pixels. The transform changes the
    // outline in the face's glyph slot, and cache_glyph later rasterises that same scaled outline.
    FT_Matrix matrix{fixed, 0, 0, fixed};
    FT_Outline_Transform(&slot->outline, &matrix);
    FT_BBox box;
    // This is the exact box of the curves, not of their control points, which can lie outside the
    // drawn shape and would enlarge the bitmap.
    FT_Outline_Get_BBox(&slot->outline, &box);
    const auto floor64 = [](FT_Pos v) { return static_cast<int>(std::floor(static_cast<double>(v) / 64.0)); };
    const auto ceil64 = [](FT_Pos v) { return static_cast<int>(std::ceil(static_cast<double>(v) / 64.0)); };
    // FreeType's y points up, so the signs and the roles of top and bottom swap, and each side
    // rounds outwards. With yMax 640 and yMin -130 the result is min_y -10 and max_y 3.
    return PixelBounds{floor64(box.xMin), -ceil64(box.yMax), ceil64(box.xMax), -floor64(box.yMin)};
}

}  // namespace

Font::Font(std::shared_ptr<FontFace> face, gpu::Device* device)
    // Glyphs are drawn at their own size on whole pixels, so that filtering reads each texel at its centre and
    // linear filtering shows what nearest would; linear at first, as the login screen's other textures are
    // sampled (see the painter's white texture), and nearest in the frames the renderer draws without them.
    : m_face(std::move(face)), m_atlas(device, glyph_atlas_side, glyph_atlas_side, true) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::from_face(gpu::Device* device, std::shared_ptr<FontFace> face) {
    return std::unique_ptr<Font>(new Font(std::move(face), device));
}

std::expected<std::unique_ptr<Font>, FontError> Font::from_file(gpu::Device* device,
                                                                const std::filesystem::path& path) {
    auto face = FontFace::from_file(path);
    if (!face) return std::unexpected(face.error());
    return from_face(device, std::move(*face));
}

std::expected<std::unique_ptr<Font>, FontError> Font::from_asset(gpu::Device* device,
                                                                 std::string_view relative_path) {
    auto face = FontFace::shared(base::asset_path(relative_path));
    if (!face) return std::unexpected(face.error());
    return from_face(device, std::move(*face));
}

float Font::ascender() const { return m_face->ascender(); }
float Font::descender() const { return m_face->descender(); }

// With ascender 1500 and descender -500, size 20 gives 20 / 2000 = 0.01 pixels per font unit. The
// divisor is positive because FontFace::from_file_bytes refuses faces where it is not.
float Font::scale(float size) const { return size / (m_face->ascender() - m_face->descender()); }

std::uint16_t Font::glyph_id(char32_t c) const { return m_face->glyph_index(c); }

float Font::advance_units(char32_t c) const { return m_face->advance_units(m_face->glyph_index(c)); }

// Null until prepare has cached the glyph at exactly this size. The pointer survives later
// insertions into the map, but not clear_atlas, so don't hold it across a prepare that may clear.
const CachedGlyph* Font::cached(float size, std::uint16_t glyph) const {
    auto found = m_cache.find(glyph_key(size, glyph));
    return found == m_cache.end() ? nullptr : &found->second;
}

const CachedGlyph* Font::cached_outline(float size, std::uint16_t glyph) const {
    auto found = m_cache.find(glyph_key(size, glyph) | outline_bit);
    return found == m_cache.end() ? nullptr : &found->second;
}

// Each output pixel multiplies the uncovered parts of its up to eight neighbours in the glyph; the
// glyph's own pixel at that place doesn't count. A single fully covered pixel therefore becomes a
// 3 x 3 ring of 255 around a 0. Two neighbours of 128 leave about 0.248 uncovered, which gives
// 192.
std::vector<std::uint8_t> outline_coverage(std::span<const std::uint8_t> coverage, std::uint32_t w, std::uint32_t h) {
    constexpr int offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const std::uint32_t ow = w + 2;
    const std::uint32_t oh = h + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * oh, 0);
    for (std::uint32_t oy = 0; oy < oh; ++oy) {
        for (std::uint32_t ox = 0; ox < ow; ++ox) {
            // Outline pixel (ox, oy) is glyph pixel (ox - 1, oy - 1); a copy moved by (dx, dy) covers it with
            // the glyph's pixel (ox - 1 - dx, oy - 1 - dy).
            double uncovered = 1.0;
            for (const auto& d : offsets) {
                // Signed arithmetic is needed here: at ox = 0 with a shift of 1 the source column
                // is -2, which the range check below then skips.
                const int gx = static_cast<int>(ox) - 1 - d[0];
                const int gy = static_cast<int>(oy) - 1 - d[1];
                if (gx < 0 || gy < 0 || gx >= static_cast<int>(w) || gy >= static_cast<int>(h)) continue;
                uncovered *= 1.0 - coverage[static_cast<std::size_t>(gy) * w + static_cast<std::size_t>(gx)] / 255.0;
            }
            out[static_cast<std::size_t>(oy) * ow + ox] = static_cast<std::uint8_t>(std::lround((1.0 - uncovered) * 255.0));
        }
    }
    return out;
}

// Fills rows from left to right, with one free pixel to the right of and below each glyph. A row
// is as tall as its tallest glyph so far, and a new row starts below it. When the new row is too
// low for this glyph, the cursor stays at its start, so a flatter glyph may still fit there later.
bool Font::place(std::uint32_t w, std::uint32_t h, std::uint32_t& x, std::uint32_t& y) {
    const std::uint32_t side = glyph_atlas_side;
    // Also keeps side - (w + 1) below from wrapping around as an unsigned value.
    if (w >= side) return false;  // a placement needs w + 1 <= side
    std::uint32_t needed = 0;
    // At cursor 500 a glyph 20 wide needs 21 columns; 500 is past 512 - 21 = 491, so it opens a
    // new row.
    if (m_cursor_x > side - (w + 1)) {
        m_row_y += m_row_height;
        m_cursor_x = 0;
        m_row_height = 0;
        needed = h + 1;
    } else {
        needed = std::max(m_row_height, h + 1);
    }
    // The first test must come before the subtraction, which would wrap if the row began below the
    // atlas.
    if (m_row_y > side || needed > side - m_row_y) return false;
    x = m_cursor_x;
    y = m_row_y;
    m_cursor_x += w + 1;
    m_row_height = needed;
    return true;
}

// Forgets placements without touching the texture. The ink boxes in m_ink stay, since they hold no
// atlas positions.
void Font::clear_atlas() {
    m_cache.clear();
    m_cursor_x = 0;
    m_row_y = 0;
    m_row_height = 0;
    ++m_generation;
}

// A clear in the middle of a text also drops the glyphs placed for its earlier characters. Callers
// have to compare glyph_generation() before and after, and prepare again when it changed.
void Font::prepare(std::string_view text, float size, bool may_clear, bool outlined) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_char(text, pos);
        const std::uint16_t glyph = glyph_id(c);
        const std::uint64_t key = glyph_key(size, glyph);
        // A glyph that did not fit is skipped together with its outline, and the rest of the text
        // goes on.
        if (!m_cache.contains(key) && !cache_glyph(c, key, size, false, may_clear)) continue;
        if (!outlined) continue;
        const std::uint64_t outline_key = key | outline_bit;
        if (m_cache.contains(outline_key)) continue;
        cache_glyph(c, outline_key, size, true, may_clear);
        // Placing the outline may have cleared the atlas, taking the glyph with it.
        if (!m_cache.contains(key)) cache_glyph(c, key, size, false, false);
    }
}

// The key must belong to this character, size and outline choice, and be absent from the cache, as
// emplace keeps an existing entry. From load_scaled_outline to the rasterising, nothing may load
// another glyph on this face, since both steps use the face's single glyph slot.
bool Font::cache_glyph(char32_t c, std::uint64_t key, float size, bool outline, bool may_clear) {
    const float s = scale(size);
    const std::uint16_t glyph = m_face->glyph_index(c);
    // Fetched before the outline is loaded, because FreeType may load the glyph into the same slot
    // to find its advance.
    const float advance = m_face->advance_units(glyph) * s;
    const std::optional<PixelBounds> bounds = load_scaled_outline(m_face->ft_face(), glyph, s);
    if (!bounds) {
        // A space is cached with its advance alone: it takes no atlas room and counts as prepared
        // from then on.
        m_cache.emplace(key, CachedGlyph{.atlas = {}, .advance = advance});
        return true;
    }
    const auto w = static_cast<std::uint32_t>(std::max(bounds->max_x - bounds->min_x, 0));
    const auto h = static_cast<std::uint32_t>(std::max(bounds->max_y - bounds->min_y, 0));
    // The outline reaches one pixel past the glyph on every side; an empty glyph has an empty outline.
    const std::uint32_t margin = outline && w > 0 && h > 0 ? 1 : 0;
    const std::uint32_t ow = w + 2 * margin;
    const std::uint32_t oh = h + 2 * margin;

    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool placed = place(ow, oh, x, y);
    // A glyph too large even for an empty atlas must not trigger the clear, which would drop every
    // other glyph and still fail.
    if (!placed && may_clear && ow + 1 <= glyph_atlas_side && oh + 1 <= glyph_atlas_side) {
        // A full atlas is cleared and refilled, like the sprite atlas; the renderer prepares the frame's
        // texts again when the generation changes.
        if (!m_warned_full) {
            spdlog::warn("glyph atlas full; clearing and refilling");
            m_warned_full = true;
        }
        clear_atlas();
        placed = place(ow, oh, x, y);
    }
    if (!placed) {
        // Nothing is cached on failure, so each later prepare tries again; the set limits the log
        // to one line per character.
        if (m_warned.insert(c).second) {
            spdlog::warn("glyph atlas full; skipping glyph ch={}", static_cast<std::uint32_t>(c));
        }
        return false;
    }

    if (w > 0 && h > 0) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
        FT_Outline& ft_outline = m_face->ft_face()->glyph->outline;
        // Moves the outline's bounds to the bitmap's origin, in 26.6 units. FreeType's y still
        // points up here, so a glyph reaching 3 pixels below the baseline (max_y 3) is raised by
        // 192.
        FT_Outline_Translate(&ft_outline, -static_cast<FT_Pos>(bounds->min_x) * 64,
                             static_cast<FT_Pos>(bounds->max_y) * 64);
        FT_Bitmap bitmap{};
        bitmap.rows = h;
        bitmap.width = w;
        // A positive pitch puts the top row first, and a pitch of exactly w leaves no padding, as
        // outline_coverage and the upload expect.
        bitmap.pitch = static_cast<int>(w);
        bitmap.buffer = coverage.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Outline_Get_Bitmap(m_face->ft_library(), &ft_outline, &bitmap);
        // The buffer grows here from w x h to ow x oh, the size that was placed and is written
        // below.
        if (outline) coverage = outline_coverage(coverage, w, h);
        // Uploaded as white with the coverage in alpha.
        std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
        for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
        m_atlas.write(x, y, ow, oh, rgba);
    }
    const auto m = static_cast<float>(margin);
    // Inserted after placing, because clear_atlas would have erased an earlier entry. The bearings
    // move by the margin so that the outline surrounds the glyph when both are drawn at the same
    // pen position.
    m_cache.emplace(key, CachedGlyph{.atlas = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(ow),
                                               static_cast<float>(oh)},
                                     .width = static_cast<float>(ow),
                                     .height = static_cast<float>(oh),
                                     .bearing_x = static_cast<float>(bounds->min_x) - m,
                                     .bearing_y = static_cast<float>(bounds->min_y) - m,
                                     .advance = advance});
    return true;
}

float Font::measure(std::string_view text, float size) const { return measure_after(0.0f, text, size); }

float Font::measure_after(float width, std::string_view text, float size) const {
    const float s = scale(size);
    for (std::size_t pos = 0; pos < text.size();) width += advance_units(next_char(text, pos)) * s;
    return width;
}

float Font::line_height(float size) const {
    return (m_face->ascender() - m_face->descender() + m_face->line_gap()) * scale(size);
}

// Walks the pen along the text and unites the whole-pixel boxes of the glyphs that have an
// outline.
std::optional<Rect> Font::ink_bounds(std::string_view text, float size) const {
    const float s = scale(size);
    const float baseline = m_face->ascender() * s;
    float pen = 0;
    std::optional<Rect> box;
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_char(text, pos);
        const std::uint16_t glyph = m_face->glyph_index(c);
        const float advance = m_face->advance_units(glyph) * s;
        // A new entry starts as none and stays so for a glyph without an outline, so a space isn't
        // loaded again for the next text.
        auto [kept, fresh] = m_ink.try_emplace(glyph_key(size, glyph));
        if (fresh) {
            if (const auto loaded = load_scaled_outline(m_face->ft_face(), glyph, s)) {
                kept->second = InkBox{loaded->min_x, loaded->min_y, loaded->max_x, loaded->max_y};
            }
        }
        if (const auto& b = kept->second) {
            // The outline placed at the pen on the baseline, in whole pixels.
            const float x0 = std::floor(pen + static_cast<float>(b->min_x));
            const float x1 = std::ceil(pen + static_cast<float>(b->max_x));
            const float y0 = std::floor(baseline + static_cast<float>(b->min_y));
            const float y1 = std::ceil(baseline + static_cast<float>(b->max_y));
            // The first inked glyph sets the box by itself; uniting it with the zeros above would
            // drag the point (0, 0) in.
            if (!box) {
                min_x = x0, min_y = y0, max_x = x1, max_y = y1;
            } else {
                min_x = std::min(min_x, x0), min_y = std::min(min_y, y0);
                max_x = std::max(max_x, x1), max_y = std::max(max_y, y1);
            }
            box = Rect{min_x, min_y, max_x - min_x, max_y - min_y};
        }
        pen += advance;
    }
    return box;
}

// Runs of white space between words shrink to one space, and those at either end vanish, so a text
// of white space alone gives no lines.
std::vector<std::string> wrap_text(const Font& font, std::string_view text, float size, float max_width) {
    std::vector<std::string> lines;
    std::string line;
    float line_width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Skip a run of white space, then take one word.
        std::size_t start = pos;
        std::size_t next = pos;
        while (next < text.size()) {
            // Decoding moves a copy of the position, so the character that ends the run is left
            // for the next loop.
            std::size_t after = next;
            if (!is_white_space(next_char(text, after))) break;
            next = after;
        }
        start = next;
        std::size_t end = start;
        while (end < text.size()) {
            std::size_t after = end;
            if (is_white_space(next_char(text, after))) break;
            end = after;
        }
        pos = end;
        // Only white space was left, so there is no further word.
        if (end == start) break;
        const std::string_view word = text.substr(start, end - start);
        if (line.empty()) {
            line.assign(word);
            line_width = font.measure(word, size);
            continue;
        }
        // Continues from the running width, so the line isn't measured again for each word. With
        // words of 30 and 40 and a space of 5, the candidate is 75: it fits a maximum of 75 but
        // not 74.
        const float candidate = font.measure_after(font.measure_after(line_width, " ", size), word, size);
        if (candidate <= max_width) {
            line.push_back(' ');
            line.append(word);
            line_width = candidate;
        } else {
            lines.push_back(std::move(line));
            line.assign(word);
            line_width = font.measure(word, size);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace kemu::graphics
