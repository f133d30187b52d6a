/*
 * Opens a font from memory with FreeType and answers glyph, advance and bounds queries in unscaled
 * font units. Loading runs from shared through from_file to from_file_bytes, which owns the bytes
 * and checks the face. The queries are const but remember their answers, and some write FreeType's
 * glyph slot, so a face must stay on one thread.
 */
#include "graphics/font_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <fmt/format.h>

#include <map>

#include "dat/file_bytes.hpp"

namespace kemu::graphics {

std::string to_string(const FontError& error) {
    return (error.kind == FontError::Kind::Invalid ? "failed to parse font: " : "font asset not found: ") +
           error.message;
}

FontFace::~FontFace() {
    // The face goes before its library, which would otherwise free it first. m_bytes is destroyed
    // only after this body, so the face can read its data until the end. The null checks serve
    // objects that from_file_bytes gave up half built.
    if (m_face != nullptr) FT_Done_Face(m_face);
    if (m_library != nullptr) FT_Done_FreeType(m_library);
}

std::expected<std::shared_ptr<FontFace>, FontError> FontFace::from_file_bytes(dat::FileBytes bytes) {
    std::shared_ptr<FontFace> face(new FontFace());
    // FreeType reads from this buffer for the face's whole life without copying it, so the bytes
    // must be in their final place before the face is opened.
    face->m_bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->m_library) != 0) {
        return std::unexpected(FontError{FontError::Kind::Invalid, "the font library could not start"});
    }
    const FT_Error error = FT_New_Memory_Face(face->m_library, face->m_bytes.data(),
                                              static_cast<FT_Long>(face->m_bytes.size()), 0, &face->m_face);
    if (error != 0) {
        // Keeps the destructor from closing a face that was not opened.
        face->m_face = nullptr;
        // The text is null when FreeType was built without error strings; the number is reported
        // then.
        const char* text = FT_Error_String(error);
        return std::unexpected(
            FontError{FontError::Kind::Invalid, text ? text : fmt::format("FreeType error {}", error)});
    }
    const FT_Face ft = face->m_face;
    // Font::scale divides by this height, so a zero or negative one is refused here.
    if (!FT_IS_SCALABLE(ft) || ft->ascender - ft->descender <= 0) {
        return std::unexpected(FontError{FontError::Kind::Invalid, "the face has no usable outlines"});
    }
    face->m_ascender = static_cast<float>(ft->ascender);
    face->m_descender = static_cast<float>(ft->descender);
    // FreeType's height is the distance between baselines: 2200 with ascender 1500 and descender
    // -500 leaves a gap of 200.
    face->m_line_gap = static_cast<float>(ft->height - (ft->ascender - ft->descender));
    return face;
}

std::expected<std::shared_ptr<FontFace>, FontError> FontFace::from_file(const std::filesystem::path& path) {
    auto bytes = dat::FileBytes::open(path);
    if (!bytes) return std::unexpected(FontError{FontError::Kind::Missing, bytes.error()});
    return from_file_bytes(std::move(*bytes));
}

std::expected<std::shared_ptr<FontFace>, FontError> FontFace::shared(const std::filesystem::path& path) {
    // Per thread, because a face may only be used on one thread; weak, so that a face goes when its last
    // user does and a later load reads the file afresh.
    thread_local std::map<std::filesystem::path, std::weak_ptr<FontFace>> loaded;
    if (auto found = loaded.find(path); found != loaded.end()) {
        // An expired entry falls through to a fresh load, which replaces it below.
        if (auto face = found->second.lock()) return face;
    }
    auto face = from_file(path);
    // Failures aren't stored, so the next call tries the file again.
    if (face) loaded[path] = *face;
    return face;
}

// Characters below 256 use a flat table and the others a map. The table holds the glyph plus one,
// so that 0 can mean not looked up yet: glyph 36 is kept as 37, and the missing glyph 0 as 1.
std::uint16_t FontFace::glyph_index(char32_t c) const {
    constexpr char32_t kept_chars = 256;
    if (c < kept_chars) {
        if (m_glyph_of_char.empty()) m_glyph_of_char.assign(kept_chars, 0);
        if (const std::uint32_t kept = m_glyph_of_char[c]; kept != 0) return static_cast<std::uint16_t>(kept - 1);
    } else if (const auto kept = m_glyph_of_other_char.find(c); kept != m_glyph_of_other_char.end()) {
        return kept->second;
    }
    const FT_UInt found = FT_Get_Char_Index(m_face, c);
    // An index beyond 16 bits becomes 0, FreeType's index for a missing character.
    const std::uint16_t glyph = found > 0xFFFF ? 0 : static_cast<std::uint16_t>(found);
    if (c < kept_chars) {
        m_glyph_of_char[c] = std::uint32_t{glyph} + 1;
    } else {
        m_glyph_of_other_char.emplace(c, glyph);
    }
    return glyph;
}

// Growing may move the entries, so a returned reference must not be used after a call for a higher
// glyph.
FontFace::KeptGlyph& FontFace::kept(std::uint16_t glyph) const {
    if (glyph >= m_glyphs.size()) m_glyphs.resize(std::size_t{glyph} + 1);
    return m_glyphs[glyph];
}

float FontFace::advance_units(std::uint16_t glyph) const {
    KeptGlyph& k = kept(glyph);
    if (!k.advance_known) {
        FT_Fixed advance = 0;
        // A failed lookup or an advance outside 0 to 65535 counts as 0, and that answer is
        // remembered too.
        const bool fits = FT_Get_Advance(m_face, glyph, FT_LOAD_NO_SCALE, &advance) == 0 && advance >= 0 &&
                          advance <= 0xFFFF;
        k.advance = fits ? static_cast<float>(advance) : 0;
        k.advance_known = true;
    }
    return k.advance;
}

std::optional<OutlineBounds> FontFace::outline_bounds(std::uint16_t glyph) const {
    KeptGlyph& k = kept(glyph);
    // The separate flag is needed because none is a valid answer, for a glyph without an outline.
    if (!k.bounds_known) {
        k.bounds = load_outline_bounds(glyph);
        k.bounds_known = true;
    }
    return k.bounds;
}

// Overwrites the face's glyph slot, so it must not run while an outline loaded there is still in
// use.
std::optional<OutlineBounds> FontFace::load_outline_bounds(std::uint16_t glyph) const {
    if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = m_face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return std::nullopt;
    // The control box of an unscaled TrueType outline is its points' extremes, which is what the glyph
    // header records as the glyph's bounds.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    return OutlineBounds{static_cast<float>(box.xMin), static_cast<float>(box.yMin), static_cast<float>(box.xMax),
                         static_cast<float>(box.yMax)};
}

}  // namespace kemu::graphics
