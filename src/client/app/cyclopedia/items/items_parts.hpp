#pragma once
// The texts and measures of the cyclopedia's items page that need nothing of the application: the category
// names, an item's attribute lines, the height of the detail header they make, and the vocation names. The page
// itself binds to the application (app/cyclopedia/items/page.cpp). UI thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/cyclopedia/detail.hpp"
#include "ui/strings.hpp"

namespace vandel::app::cyclopedia::items {

// The category list's texts, index 0 "All", then the categories by their number (1 to 21).
extern const std::array<std::string_view, 22> category_texts;

// The names of the set bits 0 to 7, in bit order, joined by ", " (higher bits ignored).
std::string vocations_text(std::uint32_t mask);
// Hundredths of an ounce: 1205 gives "12.05 oz", 7 gives "0.07 oz".
std::string weight_text(std::uint32_t hundredths);
// Whole minutes as "2 min", anything else as "90 s".
std::string duration_text(std::uint32_t seconds);

// The attribute lines of a detail, in their order, each present attribute once: (label, value).
std::vector<std::pair<kemu::ui::strings::Text, std::string>> attribute_lines(const kemu::game::cyclopedia::ItemAttrs& attrs);

// The detail header's height for n attribute lines: max(2, ceil(n / 2)) rows of 16 px and 28 px besides (60 for
// none, or with no detail).
float header_height(std::size_t lines);

}  // namespace vandel::app::cyclopedia::items
