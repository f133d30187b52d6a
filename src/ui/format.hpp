#pragma once
// The few text formats many windows share: amounts with thousands separators, gold, short countdowns and
// calendar dates in the DD/MM/YYYY form the house pages read and show. Pure functions.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace kemu::ui::format {

// A day that exists in the proleptic Gregorian calendar; only `make` builds one.
class Date {
public:
    // Absent when month is not 1 to 12 or day is not 1 to the length of that month.
    static std::optional<Date> make(std::int32_t year, std::uint8_t month, std::uint8_t day);

    std::int32_t year() const { return m_year; }
    std::uint8_t month() const { return m_month; }
    std::uint8_t day() const { return m_day; }
    bool operator==(const Date&) const = default;

private:
    Date(std::int32_t year, std::uint8_t month, std::uint8_t day) : m_year(year), m_month(month), m_day(day) {}
    std::int32_t m_year;
    std::uint8_t m_month;
    std::uint8_t m_day;
};

bool is_leap_year(std::int32_t year);
std::uint8_t days_in_month(std::int32_t year, std::uint8_t month);  // 0 for a month outside 1 to 12

// 1234567 -> "1,234,567".
std::string amount(std::uint64_t n);
// "1,500 gold".
std::string gold(std::uint64_t n);
// The two largest units, smaller ones dropped (never rounded): "1d 1h", "59m 59s", "1h 0m", "0s".
std::string countdown(std::uint64_t seconds);
// "05/03/2026"; the year with at least four digits.
std::string date(const Date& d);
// "05/03/2026 09:05".
std::string date_time(const Date& d, std::uint8_t hour, std::uint8_t minute);

// Callers treat both kinds alike; they are told apart for tests.
enum class DateError : std::uint8_t {
    Malformed = 0,   // not DD/MM/YYYY in ASCII digits
    NoSuchDate = 1,  // the form is right but the day does not exist
};

// DD/MM/YYYY with white space allowed around it.
std::expected<Date, DateError> parse_date(std::string_view text);

}  // namespace kemu::ui::format
