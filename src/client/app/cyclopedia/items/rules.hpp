#pragma once
// The rules behind the items page that need no application: which rows of the server's item list are shown and
// in what order, the wheel steps of its two lists, the resulting loot value of an item, and the own value
// field's editing. UI thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/cyclopedia/cyclopedia.hpp"
#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/wire.hpp"

namespace vandel::app::cyclopedia::items {

// The items list's rows and view, and the category list's.
inline constexpr float item_row_height = 34, item_view_height = 172;
inline constexpr float category_row_height = 16, category_view_height = 96;
inline constexpr std::size_t category_count = 22;
inline constexpr float category_scroll_max = category_row_height * category_count - category_view_height;  // 256
// One wheel notch scrolls a list by this much.
inline constexpr float wheel_step = 48;
// The own value field holds at most this many digits.
inline constexpr std::size_t own_value_digits = 10;

// An item's name as the items list shows and sorts it: without a leading "a ", "an " or "the " (ASCII letters
// in any case) and all the white space after it; the whole name when nothing would remain.
std::string item_list_name(std::string_view name);

// What the filter compares against, gathered once per refresh: the search text lower-cased once.
struct ItemFilter {
    std::string search;  // lower-cased
    std::uint64_t category = 0;
    std::uint32_t level = 0;  // the player's level, 0 when unknown
    std::optional<std::uint8_t> list_vocation;
    bool level_filter = false;
    bool vocation_filter = false;
    bool one_handed = false;
    bool two_handed = false;

    static ItemFilter of(const ItemsUi& ui, std::uint32_t level, std::optional<std::uint8_t> list_vocation);
};

// Whether a row passes the page's category, search, level, vocation and hands filters.
bool filtered_items(const kemu::game::cyclopedia::ItemRow& row, const ItemFilter& filter);

// The rows that pass, ordered by (lower-cased list name, id), equal keys in server order; as (id, list name).
std::vector<std::pair<std::uint16_t, std::string>> shown_items(std::span<const kemu::game::cyclopedia::ItemRow> rows,
                                                               const ItemFilter& filter);

// A wheel turn of `notches` over a list with greatest offset `max` (the offset first cut back into range).
float wheel_scroll(float offset, float max, float notches);
// The same over a list of `rows` rows of `row_height` shown in `view_height`.
float list_wheel_scroll(float offset, std::size_t rows, float row_height, float view_height, float notches);
// The offset a scroll bar asks for over such a list, held within it; none when it is no number.
std::optional<float> list_scroll_to(float offset, std::size_t rows, float row_height, float view_height);

// The resulting loot value: the own value; else, with the detail, the market sell average when the market is the
// source, else the best price an NPC pays (the market sell average when no NPC buys it).
std::optional<std::uint64_t> resulting_value(std::optional<std::uint64_t> own,
                                             const kemu::game::cyclopedia::ItemDetail* detail, bool market_source);

// One event on the own value field showing `text`: a digit appended (at most 10), or Backspace removing the
// last character. None when the event changes nothing (and so goes on to the next takers).
std::optional<std::string> edit_own_value(std::string_view text, std::optional<char32_t> typed, bool backspace);

}  // namespace vandel::app::cyclopedia::items
