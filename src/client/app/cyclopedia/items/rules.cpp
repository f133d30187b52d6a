/*
 * Decides which items the list shows, in what order and under what name, and does the arithmetic
 * of scrolling and of item values. A list is made by freezing the page's settings with
 * ItemFilter::of and passing the result to shown_items, which tests each row with filtered_items
 * and sorts what is left. The scroll functions keep offsets within the range of the list. The
 * functions work on their arguments alone, so the caller stores the results.
 */
#include "client/app/cyclopedia/items/rules.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "base/numeric.hpp"
#include "base/unicode_space.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::app::cyclopedia::items {

// The name an item is listed and sorted by: without its leading article.
std::string item_list_name(std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The blank belongs to the article, so "Anchor" keeps its first letters. The first match ends
    // the search, so one article at most is removed.
    for (const std::string_view article : {"a ", "an ", "the "}) {
        if (name.size() < article.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < article.size(); ++i) match = match && lower(name[i]) == article[i];
        if (!match) continue;
        // Every white-space character after the article goes, tabs and the like as well as blanks.
        std::size_t rest = article.size();
        while (const std::size_t space = kemu::base::unicode_space_at(name, rest)) rest += space;
        // A name made of an article and white space stays whole, so that its row is not left
        // without text.
        if (rest == name.size()) return std::string(name);
        return std::string(name.substr(rest));
    }
    return std::string(name);
}

namespace {

using kemu::game::cyclopedia::ItemRow;

// The vocation bits a vocation of the list answer stands for: 1-4 one bit, 5-8 the promoted bit and its base.
std::uint32_t vocation_bits(std::uint8_t v) {
    if (v >= 1 && v <= 4) return 1u << (v - 1);
    // Vocation 6 gives bits 5 and 1, so an item meant for the base vocation also passes for the
    // promoted one.
    if (v >= 5 && v <= 8) return 1u << (v - 1) | 1u << (v - 5);
    return 0;
}

}  // namespace

ItemFilter ItemFilter::of(const ItemsUi& ui, std::uint32_t level, std::optional<std::uint8_t> list_vocation) {
    ItemFilter f;
    // Lower-cased once here; filtered_items lowers the row's name and relies on this half being
    // done.
    f.search = kemu::ui::case_mapping::lower(ui.search);
    f.category = ui.category;
    f.level = level;
    f.list_vocation = list_vocation;
    f.level_filter = ui.level_filter;
    f.vocation_filter = ui.vocation_filter;
    f.one_handed = ui.one_handed;
    f.two_handed = ui.two_handed;
    return f;
}

bool filtered_items(const ItemRow& row, const ItemFilter& filter) {
    if (filter.category != 0 && filter.category != row.category) return false;
    if (!filter.search.empty() && kemu::ui::case_mapping::lower(row.name).find(filter.search) == std::string::npos) {
        return false;
    }
    if (filter.level_filter && filter.level < row.level) return false;
    // A mask of 0 means no restriction, and without a known vocation the test is skipped.
    if (filter.vocation_filter && row.vocations != 0 && filter.list_vocation &&
        (row.vocations & vocation_bits(*filter.list_vocation)) == 0) {
        return false;
    }
    if (filter.one_handed && row.hands != 1) return false;
    if (filter.two_handed && row.hands != 2) return false;
    return true;
}

std::vector<std::pair<std::uint16_t, std::string>> shown_items(std::span<const ItemRow> rows, const ItemFilter& filter) {
    // 1. The rows that pass, with their list names.
    struct Entry {
        std::string key;  // the list name lower-cased
        std::uint16_t id;
        std::string name;
    };
    std::vector<Entry> entries;
    for (const auto& row : rows) {
        if (!filtered_items(row, filter)) continue;
        std::string name = item_list_name(row.name);
        // Braces evaluate from left to right, so the key is made before `name` is moved away.
        entries.push_back({kemu::ui::case_mapping::lower(name), row.id, std::move(name)});
    }
    // 2. Ordered by (name, id) byte for byte; equal keys keep the server's order.
    if (entries.size() >= 2) {
        std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) {
            return std::tie(a.key, a.id) < std::tie(b.key, b.id);
        });
    }
    std::vector<std::pair<std::uint16_t, std::string>> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.emplace_back(e.id, std::move(e.name));
    return out;
}

float wheel_scroll(float offset, float max, float notches) {
    // An offset beyond the end is pulled in first. Otherwise, after the list got shorter, the
    // first notches up would seem to do nothing.
    const float current = std::isnan(offset) ? 0.0f : std::min(offset, max);
    return std::max(0.0f, std::min(current - wheel_step * notches, max));
}

float list_wheel_scroll(float offset, std::size_t rows, float row_height, float view_height, float notches) {
    return wheel_scroll(offset, app::cyclopedia::max_offset(rows, row_height, view_height), notches);
}

std::optional<float> list_scroll_to(float offset, std::size_t rows, float row_height, float view_height) {
    return kemu::base::finite_clamped(offset, 0, app::cyclopedia::max_offset(rows, row_height, view_height));
}

std::optional<std::uint64_t> resulting_value(std::optional<std::uint64_t> own,
                                             const kemu::game::cyclopedia::ItemDetail* detail, bool market_source) {
    // An own value of 0 counts as set and wins over both sources.
    if (own) return own;
    if (!detail) return std::nullopt;
    // With no merchant buying the item, the market average stands in even when merchants are the
    // chosen source.
    if (market_source || detail->sell_to.empty()) return detail->market.sell;
    std::uint64_t best = 0;
    for (const auto& offer : detail->sell_to) best = std::max<std::uint64_t>(best, offer.price);
    return best;
}

std::optional<std::string> edit_own_value(std::string_view text, std::optional<char32_t> typed, bool backspace) {
    if (typed) {
        // A refused key gives no text, and set_own_item_value then neither changes nor saves
        // anything.
        if (*typed < U'0' || *typed > U'9' || text.size() >= own_value_digits) return std::nullopt;
        std::string out(text);
        out += static_cast<char>(*typed);
        return out;
    }
    if (!backspace) return std::nullopt;
    std::string out(text);
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace vandel::app::cyclopedia::items
