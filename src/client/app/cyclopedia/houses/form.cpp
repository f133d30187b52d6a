/*
 * Reads the dates and gold amounts typed into the houses form, where unusable text gives none
 * instead of an error, and spells random bytes as the id of a house change.
 */
#include "client/app/cyclopedia/houses/form.hpp"

#include <algorithm>
#include <charconv>

#include "game/cyclopedia/json.hpp"
#include "ui/format.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, so the leap day falls last:
    // 1970-01-01 becomes year 1969, day 306.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 moves day 0 from 0000-03-01 to 1970-01-01, where
    // 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "YYYY-MM-DD" with a valid day.
std::optional<kemu::ui::format::Date> iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        int n = 0;
        const auto part = text.substr(from, length);
        // Digits are checked first because from_chars would take a minus sign and stop quietly at
        // a stray letter.
        if (!std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        std::from_chars(part.data(), part.data() + part.size(), n);
        return n;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    return kemu::ui::format::Date::make(*y, static_cast<std::uint8_t>(*m), static_cast<std::uint8_t>(*d));
}

}  // namespace

std::optional<std::int64_t> house_date(std::string_view text) {
    auto date = kemu::ui::format::parse_date(text);
    const auto day = date ? std::optional(*date) : iso_date(text);
    if (!day) return std::nullopt;
    const std::int64_t days = days_from_civil(day->year(), day->month(), day->day());
    if (days < 0) return std::nullopt;
    return days * 86400;
}

std::optional<kemu::game::cyclopedia::houses::HouseNumber> house_number(std::string_view text) {
    // Goes through the JSON reader of house numbers, so the form keeps no number rules of its own.
    auto n = kemu::game::cyclopedia::houses::read_house_number(kemu::game::cyclopedia::json::Value::text(std::string(text)));
    if (!n) return std::nullopt;
    return *n;
}

std::string house_request_id(const std::array<std::uint8_t, 24>& bytes) {
    constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(48);
    for (const std::uint8_t b : bytes) {
        // High half first, always two digits: 0x0F gives "0f".
        id += digits[b >> 4];
        id += digits[b & 0xF];
    }
    return id;
}

}  // namespace vandel::app::cyclopedia::houses
