/*
 * Turns the facts of a server text into what its window is built from: header rows, a title and
 * the heights. text_key is where the parts meet: it takes the rows from header_rows, which wraps
 * the string header_text makes, and the title from text_title. The two height functions then read
 * the finished key, so they need its lines and item filled in first. Nothing is kept between
 * calls.
 */
#include "client/app/dialogs/text_windows/text_window.hpp"

#include <algorithm>
#include <charconv>

#include "game/catalog.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/text_area.hpp"

namespace vandel::app::dialogs::text_windows {

namespace {

using kemu::ui::strings::Text;

// The whole string must be the number: "12x" leaves `end` short of the end, an empty string fails,
// and "300" read as a std::uint8_t is out of range. Each gives nullopt.
template <class T>
std::optional<T> number(std::string_view s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// The result is a view into the caller's characters; a string of blanks only gives an empty view.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string str(std::uint16_t key) { return std::string(Text(kemu::ui::strings::Str{key}).resolve().view()); }

constexpr float list_wrap = 288, text_wrap = 248;
// Must equal area_height in text_windows_app.cpp, which sizes the text area itself; the window's
// height is summed from this one.
constexpr float text_area_height = 166;

}  // namespace

std::string date_text(std::string_view date) {
    const auto t = trimmed(date);
    const auto a = t.find('-');
    const auto b = a == std::string_view::npos ? a : t.find('-', a + 1);
    // Exactly two dashes are accepted. "2026-03-01" has them at 4 and 7, giving "2026", "03" and
    // "01"; "-5-03-01" has a third one and is not read as a date.
    if (b != std::string_view::npos && t.find('-', b + 1) == std::string_view::npos) {
        const auto year = number<std::int32_t>(t.substr(0, a));
        const auto month = number<std::uint8_t>(t.substr(a + 1, b - a - 1));
        const auto day = number<std::uint8_t>(t.substr(b + 1));
        if (year && month && day) {
            if (const auto d = kemu::ui::format::Date::make(*year, *month, *day)) return kemu::ui::format::date(*d);
        }
    }
    // The argument itself goes back, not the trimmed view, so surrounding blanks survive here.
    return std::string(date);
}

std::string header_text(const TextWindowFacts& f) {
    if (f.list) return str(284);
    const bool dated = !f.date.empty();
    std::string header;
    if (!f.writer.empty()) {
        // The writer stands alone on the second line; header_rows finds the name by that position.
        header = str(279) + " \n" + std::string(f.writer) + "\n";
        if (dated) header += std::string(Text::fmt(kemu::ui::strings::str::on_date, {{"date", date_text(f.date)}}).resolve().view()) + "\n";
    } else if (dated) {
        header = str(280) + " \n" + date_text(f.date) + ".\n";
    }
    // Returned in place of the header built so far, so an empty read-only text shows neither
    // writer nor date.
    if (f.text.empty() && !f.editable) return str(282);
    if (f.editable) header += str(283);
    return header;
}

std::vector<std::pair<std::string, std::uint8_t>> header_rows(const TextWindowFacts& f,
                                                              const std::function<float(std::string_view)>& measure) {
    std::string header = header_text(f);
    while (!header.empty() && header.back() == '\n') header.pop_back();
    std::vector<std::pair<std::string, std::uint8_t>> rows;
    std::size_t start = 0, index = 0;
    for (;; ++index) {
        const auto end = header.find('\n', start);
        std::string_view line = std::string_view(header).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Compared before the trailing blanks are cut below, so a writer's name ending in a space
        // still matches. Rows wrapped from one line share its kind.
        const std::uint8_t kind = f.list ? row_hint : index == 1 && !f.writer.empty() && line == f.writer ? row_writer : row_plain;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        for (const auto& [a, b] : kemu::ui::widgets::text_area::wrap_rows(line, measure, f.list ? list_wrap : text_wrap)) {
            // Empty rows are skipped, so blank lines do not use up the max_header_rows limit.
            if (b > a) rows.emplace_back(std::string(line.substr(a, b - a)), kind);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (rows.size() > max_header_rows) rows.resize(max_header_rows);
    return rows;
}

Text text_title(bool list, std::uint16_t item) {
    if (list) return Text(kemu::ui::strings::str::house_list);
    const auto name = kemu::game::catalog::name(item);
    if (!name) return Text(kemu::ui::strings::str::text);
    std::string_view rest = *name;
    // At most one article goes. The space is part of the match, so "an apple" is not caught by "a
    // ".
    for (const std::string_view article : {"a ", "an ", "the "}) {
        if (rest.starts_with(article)) {
            rest.remove_prefix(article.size());
            break;
        }
    }
    std::string title;
    std::size_t start = 0;
    for (;;) {
        const auto space = rest.find(' ', start);
        // "leather book" gives "Leather" from 0, then a space and "Book" from 8.
        if (start > 0) title += ' ';
        title += kemu::ui::widgets::panel::capitalize_first(rest.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return Text::literal(std::move(title));
}

TextKey text_key(const TextWindowFacts& f, std::uint64_t slot, const std::function<float(std::string_view)>& measure) {
    TextKey key;
    key.lines = header_rows(f, measure);
    key.title = text_title(f.list, f.item);
    key.slot = slot;
    // Left unset for lists, which therefore get no picture and no minimum header height.
    if (!f.list) key.item = f.item;
    key.editable = f.editable;
    return key;
}

// Two rows make 32 px, raised to 34 beside a picture; four rows make 64 either way.
float header_height(const TextKey& key) {
    const float rows = 16.0f * static_cast<float>(key.lines.size());
    return key.item ? std::max(rows, 34.0f) : rows;
}

// With a picture and three rows the header is 48, so an editable window is 48 + 22 + 6 + 166 + 28
// = 270 px high and a read-only one 248.
float text_window_height(const TextKey& key) {
    return header_height(key) + 22 + 6 + text_area_height + (key.editable ? 28 : 6);
}

}  // namespace vandel::app::dialogs::text_windows
