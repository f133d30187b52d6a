// Amounts, gold, countdowns and dates, as tables of cases.

#include <gtest/gtest.h>

#include <limits>

#include "ui/format.hpp"

namespace kemu::ui::format {
namespace {

// A comma goes before every third digit counted from the right, so the leading group may be short:
// 12345 gives "12,345", while 100 and 999 get none. The largest 64-bit value has 20 digits and
// starts with a group of two.
TEST(Format, AmountsGroupThreeDigitsFromTheRight) {
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(amount(n), text) << n;
    EXPECT_EQ(gold(1500), "1,500 gold");
    EXPECT_EQ(gold(0), "0 gold");
}

// Only the largest unit that fits and the one below it are printed, and the rest is cut off, not
// rounded: 90061 s is 1d 1h 1m 1s and prints "1d 1h". The second unit stays even at zero, as in
// "1m 0s"; below a minute the seconds stand alone.
TEST(Format, CountdownsKeepTheTwoLargestUnitsAndDropTheRest) {
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0s"},
        {59, "59s"},
        {60, "1m 0s"},
        {61, "1m 1s"},
        {3599, "59m 59s"},
        {3600, "1h 0m"},
        {86399, "23h 59m"},
        {86400, "1d 0h"},
        {90061, "1d 1h"},
        {std::numeric_limits<std::uint64_t>::max(), "213503982334601d 7h"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(countdown(s), text) << s;
}

TEST(Format, DatesPrintWithLeadingZeros) {
    const Date march = *Date::make(2026, 3, 5);
    EXPECT_EQ(date(march), "05/03/2026");
    // The year is padded to four digits as well, so 987 prints as "0987".
    EXPECT_EQ(date(*Date::make(987, 12, 31)), "31/12/0987");
    EXPECT_EQ(date_time(march, 9, 5), "05/03/2026 09:05");
    EXPECT_EQ(date_time(march, 23, 59), "05/03/2026 23:59");
}

// The leap rule is Gregorian: 2000 divides by 400 and has a 29 February, 1900 divides by 100 only
// and has none. It holds below zero too, where -4 is a leap year.
TEST(Format, OnlyExistingDaysAreDates) {
    struct Case {
        std::int32_t year;
        std::uint8_t month, day;
        bool exists;
    };
    const Case cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2025, 4, 30, true},  {2025, 4, 31, false}, {2025, 12, 31, true}, {2025, 1, 0, false},
        {2025, 0, 1, false},  {2025, 13, 1, false}, {-4, 2, 29, true},    {2025, 255, 255, false},
    };
    for (const Case& c : cases) {
        const auto d = Date::make(c.year, c.month, c.day);
        // The casts make the month and day print as numbers; a stream would write a std::uint8_t
        // as a character.
        EXPECT_EQ(d.has_value(), c.exists) << c.year << "-" << int(c.month) << "-" << int(c.day);
        if (d) {
            EXPECT_EQ(d->day(), c.day);
        }
    }
}

// The shape is judged before the calendar: two digits, two digits and four digits between slashes,
// otherwise Malformed. "00/01/2025" has that shape and so fails as NoSuchDate.
TEST(Format, ParseDateReadsDayMonthYear) {
    struct Case {
        std::string_view text;
        std::optional<DateError> error;  // none: parses to 'expect'
        // Read only for rows without an error, so failing rows leave the date out.
        std::int32_t year = 0;
        std::uint8_t month = 0, day = 0;
    };
    const Case cases[] = {
        {"29/02/2024", std::nullopt, 2024, 2, 29},
        {"  29/02/2024\t", std::nullopt, 2024, 2, 29},
        {"\u00a029/02/2024\u3000", std::nullopt, 2024, 2, 29},  // Unicode white space is trimmed too
        {"29/02/2000", std::nullopt, 2000, 2, 29},
        {"01/01/0000", std::nullopt, 0, 1, 1},
        {"1/2/2024", DateError::Malformed},
        {"01-02-2024", DateError::Malformed},
        {"01/02/24", DateError::Malformed},
        {"01/02/2024/", DateError::Malformed},
        {"/01/02/2024", DateError::Malformed},
        {"01/02/20245", DateError::Malformed},
        {"01/ 2/2024", DateError::Malformed},
        {"+1/02/2024", DateError::Malformed},
        {"01/0\u0662/2024", DateError::Malformed},  // an Arabic-Indic digit is not an ASCII one
        {"", DateError::Malformed},
        {"//", DateError::Malformed},
        {"29/02/1900", DateError::NoSuchDate},
        {"29/02/2023", DateError::NoSuchDate},
        {"31/04/2025", DateError::NoSuchDate},
        {"00/01/2025", DateError::NoSuchDate},
        {"01/13/2025", DateError::NoSuchDate},
        {"01/00/2025", DateError::NoSuchDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto parsed = parse_date(c.text);
        if (c.error) {
            // An ASSERT, because error() may only be read when no value is held.
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), *c.error);
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, *Date::make(c.year, c.month, c.day));
        }
    }
}

}  // namespace
}  // namespace kemu::ui::format
