/*
 * Measures text from font units alone: a pixel size becomes a scale through the face's ascender
 * and descender, and the scaled advances of the scalars are added up. Wrapping and truncation
 * build their sums in the same left-to-right float order as measure_styled, so a line or prefix
 * judged to fit measures the same afterwards. The measuring methods are const and keep nothing
 * between calls.
 */
#include "ui/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/assets_dir.hpp"
#include "ui/scalars.hpp"

namespace kemu::ui::text {
namespace {

// With ascender 1500 and descender -500, 20 px gives 20 / 2000 = 0.01 px per font unit.
float scale_of(const graphics::FontFace& face, float px) { return px / (face.ascender() - face.descender()); }

float advance(const graphics::FontFace& face, char32_t c, float scale) {
    return face.advance_units(face.glyph_index(c)) * scale;
}

std::expected<std::shared_ptr<graphics::FontFace>, std::string> load_face(std::string_view relative) {
    const std::filesystem::path path = base::asset_path(relative);
    auto face = graphics::FontFace::shared(path);
    if (!face) return std::unexpected(fmt::format("{}: {}", path.string(), face.error().message));
    return std::move(*face);
}

}  // namespace

std::expected<TextMetrics, std::string> TextMetrics::load() {
    auto regular = load_face("fonts/DejaVuSans.ttf");
    if (!regular) return std::unexpected(regular.error());
    auto bold = load_face("fonts/DejaVuSans-Bold.ttf");
    if (!bold) return std::unexpected(bold.error());
    return TextMetrics(std::move(*regular), std::move(*bold));
}

// Both pointers must be non-null: the measuring methods dereference them without a check.
TextMetrics::TextMetrics(std::shared_ptr<graphics::FontFace> regular, std::shared_ptr<graphics::FontFace> bold)
    : m_regular(std::move(regular)), m_bold(std::move(bold)) {}

float TextMetrics::line_height(float px) const {
    const graphics::FontFace& f = *m_regular;
    // The line gap is not part of the scale, so a line can be taller than px: 1500 + 500 + 200
    // units at 20 px give 22.
    return (f.ascender() - f.descender() + f.line_gap()) * scale_of(f, px);
}

float TextMetrics::ascent(float px) const { return m_regular->ascender() * scale_of(*m_regular, px); }

std::vector<float> TextMetrics::advances(const graphics::FontFace& f, std::string_view text, float px) const {
    const float s = scale_of(f, px);
    std::vector<float> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(advance(f, next_char(text, pos), s));
    return out;
}

float TextMetrics::measure_styled(bool bold, std::string_view text, float px) const {
    const graphics::FontFace& f = face(bold);
    const float s = scale_of(f, px);
    float width = 0;
    for (std::size_t pos = 0; pos < text.size();) width += advance(f, next_char(text, pos), s);
    return width;
}

std::vector<std::string> TextMetrics::wrap_styled(bool bold, std::string_view text, float px,
                                                  float max_width) const {
    const graphics::FontFace& f = face(bold);
    const float s = scale_of(f, px);
    const float space = advance(f, U' ', s);
    std::vector<std::string> lines;
    std::string line;
    // The current line's width, summed in the order measuring the joined line would sum it.
    float line_width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // 1. Skip a run of white space, then take one word with its width.
        while (pos < text.size()) {
            // Reads through a copy of pos, so the scalar that ends the white space is left for the
            // word loop.
            std::size_t after = pos;
            if (!is_white_space(next_char(text, after))) break;
            pos = after;
        }
        const std::size_t start = pos;
        float word_width = 0;
        // Two sums run side by side because the word's place is not known yet: word_width if it
        // starts a line, joined if it follows the current one. Adding word_width to line_width
        // afterwards could round differently from measuring the joined line.
        float joined = line_width + space;
        while (pos < text.size()) {
            std::size_t after = pos;
            const char32_t c = next_char(text, after);
            if (is_white_space(c)) break;
            const float a = advance(f, c, s);
            word_width += a;
            joined += a;
            pos = after;
        }
        // Only white space was left, so there is no word to place.
        if (pos == start) break;
        const std::string_view word = text.substr(start, pos - start);
        // 2. The word joins the line while the line fits; else it starts the next one.
        if (line.empty()) {
            line.assign(word);
            line_width = word_width;
        } else if (joined <= max_width) {
            // With words 20 wide, a space of 5 and a limit of 45, the second word fits exactly (20
            // + 5 + 20); a third would reach 70 and starts a new line.
            line.push_back(' ');
            line.append(word);
            line_width = joined;
        } else {
            lines.push_back(std::move(line));
            // The move left line with an unspecified value, so it is assigned afresh before
            // anything reads it.
            line.assign(word);
            line_width = word_width;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

Truncated TextMetrics::truncate_styled(bool bold, std::string_view text, float max_width, float px) const {
    const graphics::FontFace& f = face(bold);
    const std::vector<float> widths = advances(f, text, px);
    // prefix[n]: the width of the first n scalars, summed left to right as measuring them would.
    std::vector<float> prefix(widths.size() + 1, 0.0f);
    for (std::size_t i = 0; i < widths.size(); ++i) prefix[i + 1] = prefix[i] + widths[i];
    // prefix has a leading 0, so back() is valid for an empty text, which then returns uncut for a
    // limit of 0 or more.
    if (prefix.back() <= max_width) return {std::string(text), false};

    const float ellipsis = measure_styled(bold, ELLIPSIS, px);
    const std::vector<std::size_t> starts = scalar_starts(text);
    // kept[n]: how many of the first n scalars remain once trailing white space is dropped.
    std::vector<std::size_t> kept(widths.size() + 1, 0);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        std::size_t at = starts[i];
        // For "ab  c" kept becomes 0, 1, 2, 2, 2, 5: a space repeats the last count, and a later
        // letter takes the spaces before it back in.
        kept[i + 1] = is_white_space(next_char(text, at)) ? kept[i] : i + 1;
    }
    // Longest prefix first; each candidate costs one addition, so this ends for any limit, NaN included.
    for (std::size_t n = widths.size(); n >= 1; --n) {
        // The search starts at the full length because dropping trailing white space may alone
        // make room. With advances and ellipsis of 10 and a limit of 35, "ab cd" fails at 60 and
        // 50, then n = 3 drops the space and fits at 30.
        if (prefix[kept[n]] + ellipsis <= max_width) {
            return {fmt::format("{}{}", text.substr(0, starts[kept[n]]), ELLIPSIS), true};
        }
    }
    return {std::string(ELLIPSIS), true};
}

std::optional<InkRows> TextMetrics::ink_rows(std::string_view text, float px) const {
    const graphics::FontFace& f = *m_regular;
    const float s = scale_of(f, px);
    const float top_of_line = ascent(px);
    std::optional<float> top;
    std::optional<float> bottom;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto bounds = f.outline_bounds(f.glyph_index(next_char(text, pos)));
        // next_char has already moved pos, so skipping a glyph without an outline still advances
        // the loop.
        if (!bounds) continue;
        // Font y grows upwards and rows grow downwards, hence the minus signs. Rounding outwards
        // keeps partly covered rows: with the baseline at 15 and scale 0.01, y from -210 to 725
        // gives 15 - 8 = 7 to 15 + 3 = 18.
        const float glyph_top = top_of_line + std::floor(-bounds->y_max * s);
        const float glyph_bottom = top_of_line + std::ceil(-bounds->y_min * s);
        top = top ? std::min(*top, glyph_top) : glyph_top;
        bottom = bottom ? std::max(*bottom, glyph_bottom) : glyph_bottom;
    }
    if (!top || !bottom) return std::nullopt;
    return InkRows{*top, *bottom - *top};
}

}  // namespace kemu::ui::text
