#pragma once
// Text helpers shared by the overlay drawer and the console lines: blanks normalised, a highlight range
// split over wrapped rows, and a row cut into plain and highlighted runs.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vandel::chat_model::tabs {

using ByteRange = std::pair<std::size_t, std::size_t>;  // [start, end)

// The words of the text joined by single spaces.
std::string wrap_normalized(std::string_view text);

// For rows of one text joined with one separator between rows: the part of `range` in each row, relative
// to that row. `offset` is where the first row starts in the joined text.
std::vector<std::optional<ByteRange>> span_per_row(const std::vector<std::string>& rows, ByteRange range,
                                                   std::size_t offset);

struct TextRun {
    std::string_view text;
    float x = 0;
    bool highlighted = false;
    bool operator==(const TextRun&) const = default;
};

// The width of a text at the size the caller draws it.
using MeasureText = std::function<float(std::string_view)>;

// Plain, highlighted and plain again, each at its measured x; one plain run without a usable range. The
// range's ends are moved back onto character boundaries of the text that is drawn.
std::vector<TextRun> text_runs(const MeasureText& measure, std::string_view text, std::optional<ByteRange> range);

}  // namespace vandel::chat_model::tabs
