// The item browser: which items it lists for the player's filters, and which of them the view shows.

#include <algorithm>
#include <cmath>

#include "client/app/market/market_model.hpp"
#include "game/catalog.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::app::market {

// Filters the market's items into a list and cuts the visible rows out of it. market_browse_items
// takes its rows from the depot or the whole catalog and applies category, search and hands;
// Market stores the result in the window's state, where browse_view reads it with the scroll
// offset. The first name, "All", stands at index 0, the category that switches the category filter
// off.
const std::array<std::string_view, category_count> category_names = {
    "All",     "Armors",  "Amulets", "Boots",   "Containers", "Decoration",       "Food", "Helmets and Hats",
    "Legs",    "Others",  "Potions", "Rings",   "Runes",      "Shields",          "Tools", "Valuables",
    "Ammunition", "Axes", "Clubs",   "Distance Weapons", "Swords", "Wands and Rods"};

std::vector<std::pair<std::uint16_t, std::uint8_t>> market_browse_items(
    const MarketUi& ui, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& depot) {
    namespace catalog = kemu::game::catalog;
    const std::string search = kemu::ui::case_mapping::lower(ui.search_text);
    // The hands choice counts only inside the weapon categories: 1 keeps one-handed items, 2
    // two-handed ones, 0 both.
    const bool weapons = ui.category >= first_weapon_category && ui.category <= last_weapon_category;
    const auto passes = [&](std::uint16_t id) {
        if (!catalog::is_market_browsable(id)) return false;
        if (ui.category != 0 && catalog::category(id) != ui.category) return false;
        if (!search.empty()) {
            const auto name = catalog::name(id);
            // Both sides are lowered, so the search ignores case and matches anywhere in the name.
            // An item without a name drops out only while a search is set.
            if (!name || kemu::ui::case_mapping::lower(*name).find(search) == std::string::npos) return false;
        }
        if (weapons && ui.hands == 1 && catalog::two_handed(id)) return false;
        if (weapons && ui.hands == 2 && !catalog::two_handed(id)) return false;
        return true;
    };
    std::vector<std::pair<std::uint16_t, std::uint8_t>> items;
    if (ui.depot_only) {
        for (const auto& [id, count] : depot) {
            // The count is cut before it is narrowed to a byte: 300 becomes 255, where a bare cast
            // would give 44.
            if (passes(id)) items.emplace_back(id, static_cast<std::uint8_t>(std::min<std::uint16_t>(count, 255)));
        }
    } else {
        for (const auto& row : catalog::MARKET_CATALOG) {
            if (passes(row.id)) items.emplace_back(row.id, 1);
        }
    }
    return items;
}

float browse_max_scroll(std::size_t n) {
    // A list shorter than the view would give a negative value; it is held at 0.
    return std::max(0.0f, static_cast<float>(n) * browse_row_height - browse_view_height);
}

BrowseView browse_view(const MarketUi& ui) {
    const std::size_t n = ui.browse_items.size();
    // The stored offset can lie past the end after a filter has shortened the list, so it is
    // clamped again on each read.
    const float offset = std::clamp(ui.browse_scroll, 0.0f, browse_max_scroll(n));
    BrowseView view;
    view.first = std::min(n, static_cast<std::size_t>(std::floor(offset / browse_row_height)));
    // The start rounds down and the end rounds up so that rows cut by an edge are included. Were
    // rows 20 high and the view 100, an offset of 30 would give rows 1 to 6 and a shift of 10.
    const auto end = std::min(n, static_cast<std::size_t>(std::ceil((offset + browse_view_height) / browse_row_height)));
    if (view.first < end) {
        view.items.assign(ui.browse_items.begin() + static_cast<std::ptrdiff_t>(view.first),
                          ui.browse_items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    view.shift = offset - static_cast<float>(view.first) * browse_row_height;
    view.overflow = static_cast<float>(n) * browse_row_height > browse_view_height;
    return view;
}

}  // namespace vandel::app::market
