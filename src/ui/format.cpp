/*
 * Formats numbers, durations and dates for display, and parses typed dates back. Dates are checked
 * in one place, Date::make, which relies on days_in_month; parse_date checks the text's shape
 * first and then leaves the calendar to it, so that a badly written date and an impossible one
 * give different errors.
 */
#include "ui/format.hpp"

#include <fmt/format.h>

#include <vector>

#include "ui/scalars.hpp"

namespace kemu::ui::format {

// 1900 is not a leap year, 2000 is.
bool is_leap_year(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::uint8_t days_in_month(std::int32_t year, std::uint8_t month) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 4: case 6: case 9: case 11: return 30;
        case 2: return is_leap_year(year) ? 29 : 28;
        // Zero days makes Date::make refuse every day of a month outside 1 to 12.
        default: return 0;
    }
}

std::optional<Date> Date::make(std::int32_t year, std::uint8_t month, std::uint8_t day) {
    if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
    return Date(year, month, day);
}

std::string amount(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i;  // digits still to write, this one included
        // For 1234567 the commas fall where 6 and 3 digits are left, giving 1,234,567. The test on
        // i keeps 123456 from starting with one.
        if (i > 0 && left % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string gold(std::uint64_t n) { return fmt::format("{} gold", amount(n)); }

std::string countdown(std::uint64_t s) {
    const std::uint64_t d = s / 86400;
    const std::uint64_t h = (s / 3600) % 24;
    const std::uint64_t m = (s / 60) % 60;
    const std::uint64_t x = s % 60;
    // Only the two largest units are shown and the rest is cut off, not rounded: 90061 seconds
    // gives "1d 1h", 3600 gives "1h 0m", and 0 gives "0s".
    if (s >= 86400) return fmt::format("{}d {}h", d, h);
    if (h > 0) return fmt::format("{}h {}m", h, m);
    if (m > 0) return fmt::format("{}m {}s", m, x);
    return fmt::format("{}s", x);
}

std::string date(const Date& d) { return fmt::format("{:02}/{:02}/{:04}", d.day(), d.month(), d.year()); }

std::string date_time(const Date& d, std::uint8_t hour, std::uint8_t minute) {
    return fmt::format("{} {:02}:{:02}", date(d), hour, minute);
}

namespace {

// The value of a piece of exactly `width` ASCII digits; none otherwise (a Unicode digit is not one).
std::optional<std::uint32_t> ascii_digits(std::string_view piece, std::size_t width) {
    if (piece.size() != width) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        // The callers ask for at most 4 digits, so the value cannot overflow.
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

}  // namespace

std::expected<Date, DateError> parse_date(std::string_view text) {
    text = trim_white_space(text);
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t slash = text.find('/', start);
        // Empty pieces are kept, so a trailing slash makes a fourth piece and the text is refused.
        pieces.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (pieces.size() != 3) return std::unexpected(DateError::Malformed);
    const auto day = ascii_digits(pieces[0], 2);
    const auto month = ascii_digits(pieces[1], 2);
    const auto year = ascii_digits(pieces[2], 4);
    if (!day || !month || !year) return std::unexpected(DateError::Malformed);
    // The narrowing casts lose nothing, since two digits reach 99 at most.
    auto date = Date::make(static_cast<std::int32_t>(*year), static_cast<std::uint8_t>(*month),
                           static_cast<std::uint8_t>(*day));
    // "31/02/2024" ends here, while "1/2/2024" was already Malformed for its one-digit pieces.
    if (!date) return std::unexpected(DateError::NoSuchDate);
    return *date;
}

}  // namespace kemu::ui::format
