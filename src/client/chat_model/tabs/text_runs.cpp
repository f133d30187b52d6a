/*
 * Collapses blanks, splits a highlight over the rows of a wrapped text and cuts a row into runs
 * with x positions. Ranges are byte offsets: span_per_row turns offsets in the joined text into
 * offsets within each row, the form text_runs takes. The functions share no state.
 */
#include "client/chat_model/tabs/text_runs.hpp"

#include <algorithm>

#include "ui/scalars.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat_model::tabs {

std::string wrap_normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    for (std::size_t i = 0; i < text.size();) {
        // White space is told by code point, as the console's wrap splits words.
        std::size_t next = i;
        if (kemu::ui::is_white_space(kemu::ui::next_char(text, next))) {
            // Only a following word writes the space, so blanks at either end vanish: "  a  b "
            // gives "a b".
            pending_space = !out.empty();
        } else {
            if (pending_space) out += ' ';
            pending_space = false;
            out.append(text.substr(i, next - i));
        }
        i = next;
    }
    return out;
}

std::vector<std::optional<ByteRange>> span_per_row(const std::vector<std::string>& rows, ByteRange range,
                                                   std::size_t offset) {
    std::vector<std::optional<ByteRange>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        const std::size_t row_start = offset, row_end = offset + row.size();
        const std::size_t lo = std::max(range.first, row_start), hi = std::min(range.second, row_end);
        // Rows "abc" and "de" from offset 0 with the range 2..5 give {2, 3} and {0, 1}; a range
        // over the separator alone gives nothing in either row.
        out.push_back(lo < hi ? std::optional<ByteRange>({lo - row_start, hi - row_start}) : std::nullopt);
        offset = row_end + 1;
    }
    return out;
}

std::vector<TextRun> text_runs(const MeasureText& measure, std::string_view text, std::optional<ByteRange> range) {
    using kemu::ui::widgets::field::cursor::clamp_offset;
    if (range && range->second > text.size()) range.reset();
    // Moving the ends can empty the range, so emptiness is tested after this.
    if (range) range = ByteRange{clamp_offset(text, range->first), clamp_offset(text, range->second)};
    if (!range || range->first >= range->second) return {{text, 0.0f, false}};
    const auto [start, end] = *range;
    std::vector<TextRun> runs;
    if (start > 0) runs.push_back({text.substr(0, start), 0.0f, false});
    // The views point into the caller's text, which must outlive the runs.
    runs.push_back({text.substr(start, end - start), measure(text.substr(0, start)), true});
    if (end < text.size()) runs.push_back({text.substr(end), measure(text.substr(0, end)), false});
    return runs;
}

}  // namespace vandel::chat_model::tabs
