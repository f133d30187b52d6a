#pragma once
// Measuring interface texts on the CPU before anything is drawn: widths, line height, ascent, word wrap,
// truncation with an ellipsis and the rows a text really inks.
//
// Sizes are in the unit of the pixel size passed in (widgets pass logical px). A pixel size is the face's
// ascender-to-descender height: every length is font units x px / (ascender - descender). Widths are plain
// sums of the characters' advances: no kerning, ligatures or shaping, no rasterising.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/font_face.hpp"
#include "ui/scale.hpp"

namespace kemu::ui::text {

// A text cut to fit, and whether it was cut.
struct Truncated {
    std::string text;
    bool truncated = false;
    bool operator==(const Truncated&) const = default;
};

// The inked rows of a text, in px down from the top of its line box.
struct InkRows {
    float top = 0;
    float height = 0;
    bool operator==(const InkRows&) const = default;
};

inline constexpr std::string_view ELLIPSIS = "\u2026";

class TextMetrics {
public:
    // "fonts/DejaVuSans.ttf" as regular, then "fonts/DejaVuSans-Bold.ttf" as bold, under the assets directory.
    // The faces are those the renderer's text uses when it has them loaded on this thread (read once, shared).
    // The error is "{resolved path}: {cause}" of the first face that failed.
    static std::expected<TextMetrics, std::string> load();
    // Faces loaded elsewhere, for example the renderer's own.
    TextMetrics(std::shared_ptr<graphics::FontFace> regular, std::shared_ptr<graphics::FontFace> bold);

    // (ascender - descender + line gap) x scale; regular face.
    float line_height(float px) const;
    // ascender x scale: the baseline below the top of the line; regular face.
    float ascent(float px) const;

    float measure(std::string_view text, float px) const { return measure_styled(false, text, px); }
    // Sum of the advances; a character without a glyph counts the missing glyph's advance.
    float measure_styled(bool bold, std::string_view text, float px) const;

    std::vector<std::string> wrap(std::string_view text, float px, float max_width) const {
        return wrap_styled(false, text, px, max_width);
    }
    // Greedy: words split at any Unicode white space (line breaks included, they force nothing) and joined by
    // one space while the line fits. A word wider than the limit gets a line of its own and overflows it;
    // words are never split. No words, no lines.
    std::vector<std::string> wrap_styled(bool bold, std::string_view text, float px, float max_width) const;

    // truncate_styled with the regular face at size.px().
    Truncated truncate(std::string_view text, scale::TextSize size, float max_width) const {
        return truncate_styled(false, text, max_width, size.px());
    }
    // The text when it fits; else its longest prefix (in Unicode scalars, trailing white space dropped) that
    // fits with "…" after it; else "…" alone, even when that does not fit (a zero or negative limit).
    Truncated truncate_styled(bool bold, std::string_view text, float max_width, float px) const;

    // Regular face; none for an empty text or one with no outlined glyph (only spaces).
    std::optional<InkRows> ink_rows(std::string_view text, float px) const;

    const std::shared_ptr<graphics::FontFace>& regular() const { return m_regular; }
    const std::shared_ptr<graphics::FontFace>& bold() const { return m_bold; }

private:
    const graphics::FontFace& face(bool bold) const { return bold ? *m_bold : *m_regular; }
    // The advance of every scalar of the text at this px, in order.
    std::vector<float> advances(const graphics::FontFace& face, std::string_view text, float px) const;

    std::shared_ptr<graphics::FontFace> m_regular;
    std::shared_ptr<graphics::FontFace> m_bold;
};

}  // namespace kemu::ui::text
