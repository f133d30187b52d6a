#pragma once
// One parsed TrueType face: the font file's bytes, FreeType's face over them, and its metrics in font units.
// The renderer's glyph atlas and the interface's text measuring read the same face object, so a face file
// is read and parsed once per thread however many users it has.
//
// A face is not thread-safe (FreeType keeps one glyph slot per face): use it on the thread that loaded it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dat/file_bytes.hpp"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace kemu::graphics {

struct FontError {
    enum class Kind : std::uint8_t { Invalid = 0, Missing = 1 };
    Kind kind;
    std::string message;
};

// "failed to parse font: {}" or "font asset not found: {}".
std::string to_string(const FontError& error);

// Outline extremes of a glyph in font units, y upwards.
struct OutlineBounds {
    float x_min = 0;
    float y_min = 0;
    float x_max = 0;
    float y_max = 0;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face of a whole file, mapped rather than copied (only the tables and glyphs used are ever read); a
    // read failure is Missing with the system's error text.
    static std::expected<std::shared_ptr<FontFace>, FontError> from_file(const std::filesystem::path& path);
    // The face of a file, shared with every other user on this thread that loaded the same path and still
    // holds it; read from disk only when nobody does.
    static std::expected<std::shared_ptr<FontFace>, FontError> shared(const std::filesystem::path& path);

    float ascender() const { return m_ascender; }
    float descender() const { return m_descender; }
    float line_gap() const { return m_line_gap; }

    // The three lookups below are asked for the same characters every frame (the interface measures its
    // texts each frame): each answer is kept after the first. The face's file never changes while the face
    // lives, so a kept answer is what FreeType would give again.

    // The glyph of a character; 0 (the missing glyph) when the face has none.
    std::uint16_t glyph_index(char32_t c) const;
    // Horizontal advance in font units; an advance that does not fit in 16 bits counts 0.
    float advance_units(std::uint16_t glyph) const;
    // None for a glyph without an outline (a space) or one the face cannot load.
    std::optional<OutlineBounds> outline_bounds(std::uint16_t glyph) const;

    // For the rasteriser; the glyph slot changes with every glyph loaded.
    FT_FaceRec_* ft_face() const { return m_face; }
    FT_LibraryRec_* ft_library() const { return m_library; }

private:
    FontFace() = default;

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    static std::expected<std::shared_ptr<FontFace>, FontError> from_file_bytes(dat::FileBytes bytes);

    dat::FileBytes m_bytes;  // FreeType reads the face from these bytes for its whole life
    // Answers kept, by character or by glyph. The glyph index of one of the first 256 characters is kept
    // plus one (0: not asked yet).
    mutable std::vector<std::uint32_t> m_glyph_of_char;
    mutable std::unordered_map<char32_t, std::uint16_t> m_glyph_of_other_char;
    struct KeptGlyph {
        bool advance_known = false;
        bool bounds_known = false;
        float advance = 0;
        std::optional<OutlineBounds> bounds;
    };
    mutable std::vector<KeptGlyph> m_glyphs;
    KeptGlyph& kept(std::uint16_t glyph) const;
    std::optional<OutlineBounds> load_outline_bounds(std::uint16_t glyph) const;
    float m_ascender = 0;
    float m_descender = 0;
    float m_line_gap = 0;
};

}  // namespace kemu::graphics
