/*
 * Splits text into pieces so that a byte range in it can be drawn marked. One function reduces
 * white space to single spaces, one cuts a range over consecutive rows into a span for each row,
 * and one splits a text at the range's ends and measures where the pieces start. Offsets are bytes
 * and ranges are half-open throughout.
 */
#include "client/chat/text_runs.hpp"

#include <algorithm>

#include "ui/widgets/field/cursor.hpp"

namespace vandel::chat::tabs {

namespace {

// Unicode white space, as the words of a text are split.
std::size_t space_at(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
    // These characters take two or three bytes in UTF-8, so the caller must advance by the
    // returned length.
    const auto rest = s.substr(i);
    for (const std::string_view sp : {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                      "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029",
                                      "\u202F", "\u205F", "\u3000"}) {
        if (rest.starts_with(sp)) return sp.size();
    }
    return 0;
}

}  // namespace

std::string wrap_normalized(std::string_view text) {
    std::string out;
    bool pending_space = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = space_at(text, i)) {
            // Holding the space back until a later character arrives drops it at both ends: "  a
            // \t b " becomes "a b".
            pending_space = !out.empty();
            i += n;
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out += text[i++];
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
        // Rows "ab" and "cd" with range {1, 4} and offset 0 give {1, 2} and {0, 1}.
        out.push_back(lo < hi ? std::optional<ByteRange>({lo - row_start, hi - row_start}) : std::nullopt);
        // Counts one separator byte between rows, which lies in no row's span.
        offset = row_end + 1;
    }
    return out;
}

std::vector<TextRun> text_runs(const MeasureText& measure, std::string_view text, std::optional<ByteRange> range) {
    using kemu::ui::widgets::field::cursor::clamp_offset;
    if (range && range->second > text.size()) range.reset();
    if (range) range = ByteRange{clamp_offset(text, range->first), clamp_offset(text, range->second)};
    // Tested after clamping, so a range that collapses there also gives one unmarked run.
    if (!range || range->first >= range->second) return {{text, 0.0f, false}};
    const auto [start, end] = *range;
    std::vector<TextRun> runs;
    if (start > 0) runs.push_back({text.substr(0, start), 0.0f, false});
    // Measures the whole prefix, not the sum of earlier runs.
    runs.push_back({text.substr(start, end - start), measure(text.substr(0, start)), true});
    if (end < text.size()) runs.push_back({text.substr(end), measure(text.substr(0, end)), false});
    return runs;
}

}  // namespace vandel::chat::tabs
