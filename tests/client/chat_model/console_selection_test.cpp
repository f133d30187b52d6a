// The console's mouse selections over moving rows: how far the rows moved, selections that follow them or
// drop out of view, the character under the pointer, the highlight and the texts a copy takes.

#include <gtest/gtest.h>

#include "client/chat_model/console/selection.hpp"

namespace vandel::chat_model::console {
namespace {

// Rows bottom first, 12 px high, each character 10 px wide.
std::vector<Row> rows_of(std::vector<std::string> texts) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The first text gets its top edge at 188 and the second at 176: y grows downward, so a
        // higher index lies higher on the screen.
        rows.push_back({texts[i], {6.0f, 200.0f - 12.0f * static_cast<float>(i + 1), 300.0f, 12.0f}});
    }
    return rows;
}
// The width goes by characters, not bytes, so "é" is 10 px wide like any other.
const Measure ten_px = [](std::string_view t) { return 10.0f * static_cast<float>(char_count(t)); };

TEST(ConsoleSelection, LineShiftFindsTheSmallestMoveUpwardFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> previous, current;
        std::optional<long> shift;
    };
    // The shift is what to add to an old index to get the new one: with two new rows "a" goes from
    // 0 to 2, and after scrolling "b" goes from 1 to 0. Having seen nothing counts as no move,
    // while an empty list now, or no common text, gives no shift at all.
    const Case cases[] = {
        {"nothing seen", {}, {"a"}, 0},
        {"no rows now", {"a"}, {}, std::nullopt},
        {"unchanged", {"a", "b", "c"}, {"a", "b", "c"}, 0},
        {"two new rows at the bottom", {"a", "b", "c"}, {"y", "z", "a", "b", "c"}, 2},
        {"scrolled down by one", {"a", "b", "c"}, {"b", "c", "d"}, -1},
        {"other tab", {"a", "b"}, {"x", "y"}, std::nullopt},
        {"repeated rows take the upward move", {"a", "a"}, {"a", "a"}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(line_shift(c.previous, rows_of(c.current)), c.shift) << c.name;
}

TEST(ConsoleSelection, SelectionsFollowTheirTextsAndDropOutOfView) {
    struct Case {
        const char* name;
        std::vector<std::string> current;
        std::optional<std::pair<std::size_t, std::size_t>> rows_before, rows_after;
        std::optional<CharSel> chars_before, chars_after;
    };
    const std::vector<std::string> seen{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"};
    // Each case is the shift with its limits applied. Three new rows turn 3..5 into 6..8, and 8 is
    // cut to the top row, 7. Six turn it into 9..11, wholly out of view. A character end at {1, 1}
    // moved down by two would be on row -1, so it becomes row 0 with the largest index, which
    // means the end of that row.
    const Case cases[] = {
        {"two rows arrive: rows 3..5 become 5..7",
         {"n0", "n1", "r0", "r1", "r2", "r3", "r4", "r5"}, std::pair{3u, 5u}, std::pair{5u, 7u}, {}, {}},
        {"one end scrolls out of the top and sticks to the top row",
         {"n0", "n1", "n2", "r0", "r1", "r2", "r3", "r4"}, std::pair{3u, 5u}, std::pair{6u, 7u}, {}, {}},
        {"both ends out of view drop the selection",
         {"n0", "n1", "n2", "n3", "n4", "n5", "r0", "r1"}, std::pair{3u, 5u}, std::nullopt, {}, {}},
        {"a start scrolled off the top starts at character 0 of the top row",
         {"n0", "n1", "r0", "r1", "r2", "r3", "r4", "r5"}, {}, {},
         CharSel{{6, 1}, {2, 1}}, CharSel{{7, 0}, {4, 1}}},
        {"an end scrolled off the bottom ends at the end of the bottom row",
         {"r2", "r3", "r4", "r5", "r6", "r7"}, {}, {},
         CharSel{{4, 1}, {1, 1}}, CharSel{{2, 1}, {0, static_cast<std::size_t>(-1)}}},
        {"another tab's texts drop everything",
         {"x0", "x1"}, std::pair{0u, 1u}, std::nullopt, CharSel{{1, 0}, {0, 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        ConsoleSelection sel;
        sel.seen_rows = seen;
        sel.rows = c.rows_before;
        sel.chars = c.chars_before;
        follow_lines(sel, rows_of(c.current));
        EXPECT_EQ(sel.rows, c.rows_after) << c.name;
        EXPECT_EQ(sel.chars, c.chars_after) << c.name;
        // While a selection lives, the rows just seen become the base for the next shift; with the
        // old ones kept, the same move would be applied again.
        if (sel.rows || sel.chars) {
            EXPECT_EQ(sel.seen_rows, c.current) << c.name;
        }
    }
}

TEST(ConsoleSelection, CharIndexAtSplitsEachCharacterAtItsMiddle) {
    struct Case {
        float x;
        std::size_t index;
    };
    // "aé€" is three characters of 1, 2 and 3 bytes.
    for (const Case c : {Case{0, 0}, Case{4.9f, 0}, Case{5, 1}, Case{14.9f, 1}, Case{15, 2}, Case{24.9f, 2},
                         Case{25, 3}, Case{500, 3}, Case{-3, 0}}) {
        EXPECT_EQ(char_index_at("a\xC3\xA9\xE2\x82\xAC", c.x, ten_px), c.index) << c.x;
    }
    // The count is in characters: two of them take three bytes here. A count past the end gives
    // the whole text.
    EXPECT_EQ(char_prefix("a\xC3\xA9\xE2\x82\xAC", 2), "a\xC3\xA9");
    EXPECT_EQ(char_prefix("ab", 9), "ab");
}

TEST(ConsoleSelection, ADragOverThreeRowsCopiesTheSameTextEitherWay) {
    const auto rows = rows_of({"bottom row", "middle row", "top row"});
    for (const CharSel drag : {CharSel{{2, 4}, {0, 3}}, CharSel{{0, 3}, {2, 4}}}) {
        ConsoleSelection sel;
        sel.chars = drag;
        // No rows have been seen yet, so the shift is 0: the selection stays where it is and the
        // rows are recorded.
        follow_lines(sel, rows);
        // The upper end is the start whichever way the drag went: the top row from character 4 on,
        // the middle row whole, the bottom row up to character 3.
        EXPECT_EQ(char_selection_text(sel, rows), "row\nmiddle row\nbot");
        const auto fills = chat_selection_fills(rows, sel, ten_px);
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(fills[0].x, 6.0f + 40.0f);  // "top " before the start
        EXPECT_EQ(fills[0].w, 30.0f);
        EXPECT_EQ(fills[2].w, 30.0f);
        // The fills run from top to bottom, the reverse of the rows, so the last fill lies on row
        // 0.
        EXPECT_EQ(fills[2].y, rows[0].second.y);
    }
}

TEST(ConsoleSelection, RowTextsRunTopToBottomAndWithoutASelectionCoverEveryRow) {
    const auto rows = rows_of({"c", "b", "a"});
    ConsoleSelection none;
    EXPECT_EQ(row_selection_text(none, rows), "a\nb\nc");
    // With no rows there is nothing to copy, and the result is no text rather than an empty one.
    EXPECT_EQ(row_selection_text(none, {}), std::nullopt);
    ConsoleSelection two;
    two.rows = std::pair{0u, 1u};
    follow_lines(two, rows);
    EXPECT_EQ(row_selection_text(two, rows), "b\nc");
    // Rows past the list are not painted; an empty character span paints nothing.
    two.rows = std::pair{2u, 9u};
    two.chars = CharSel{{1, 1}, {1, 1}};
    EXPECT_EQ(chat_selection_fills(rows, two, ten_px).size(), 1u);
    EXPECT_EQ(char_selection_text(two, rows), std::nullopt);
}

}  // namespace
}  // namespace vandel::chat_model::console
