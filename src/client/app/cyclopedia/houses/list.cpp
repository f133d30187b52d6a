/*
 * Turns the houses page's filter state and the house cache into the rows the list shows. Catalogue
 * rows are the base; each is joined by house id to its live listing row, which may be absent, and
 * the state filter, the standing sort and the status text all go through that join. house_rows is
 * the full path: filter and sort, then build the texts of each kept row. The option helpers share
 * one order, so a filter steps by sorted names, not by its stored numbers. Nothing is kept between
 * calls.
 */
#include "client/app/cyclopedia/houses/list.hpp"

#include <algorithm>
#include <ctime>
#include <limits>
#include <tuple>

#include "ui/case_mapping.hpp"
#include "ui/format.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

// Null both before a listing has arrived and for a house it lacks. The pointer goes into the cache
// and dies with the listing's rows.
const wire::HouseListRow* listing_row(const wire::HousesCache& cache, std::uint32_t id) {
    if (!cache.listing) return nullptr;
    const auto it = std::ranges::find(cache.listing->rows, id, &wire::HouseListRow::id);
    return it == cache.listing->rows.end() ? nullptr : &*it;
}

// Without a live row the state filters 1 to 3 all reject the house, so until a listing is there
// they leave the list empty.
bool kept(const HousesUi& ui, const wire::HouseCatalogRow& row, const wire::HouseListRow* live,
          std::optional<std::string_view> character) {
    if (ui.town_filter && *ui.town_filter != row.town_id) return false;
    if (ui.kind_filter == 2 && !row.guildhall) return false;
    if (ui.kind_filter == 1 && row.guildhall) return false;
    switch (ui.state_filter) {
        case 1: return live && !live->owner;
        case 2: return live && live->owner.has_value();
        case 3: return live && live->owner && character && live->owner->name == *character;
        default: return true;
    }
}

}  // namespace

// An option's position is the value the filters store and the switches above and below test, so
// reordering names here changes what a stored value means.
const std::vector<std::string_view> house_state_options{"All states", "Auctioned", "Rented", "Own houses"};
const std::vector<std::string_view> house_kind_options{"All house types", "Houses and Flats", "Guildhalls"};
const std::vector<std::string_view> house_sort_options{"Sort: name", "Sort: rent", "Sort: size", "Sort: standing"};

std::vector<const wire::HouseCatalogRow*> shown_houses(const HousesUi& ui, const wire::HousesCache& cache,
                                                       std::optional<std::string_view> character) {
    // Points into the cache's catalogue rows, so the result must not outlive them.
    std::vector<const wire::HouseCatalogRow*> out;
    if (!cache.catalog) return out;
    for (const auto& row : cache.catalog->rows) {
        if (kept(ui, row, listing_row(cache, row.id), character)) out.push_back(&row);
    }
    // A house without a listing row or auction counts as 0 and so sorts ahead of those with a
    // standing price.
    const auto standing = [&](const wire::HouseCatalogRow* r) -> wire::HouseNumber {
        const auto* live = listing_row(cache, r->id);
        return live && live->auction ? live->auction->standing_price : 0;
    };
    const auto less = [&](const wire::HouseCatalogRow* a, const wire::HouseCatalogRow* b) {
        switch (ui.sort) {
            case 1: return std::tie(a->rent, a->id) < std::tie(b->rent, b->id);
            case 2: return std::tie(a->size, a->id) < std::tie(b->size, b->id);
            case 3: return std::pair(standing(a), a->id) < std::pair(standing(b), b->id);
            default: {
                // The lowered names need locals because std::tie keeps references to them.
                const auto la = kemu::ui::case_mapping::lower(a->name), lb = kemu::ui::case_mapping::lower(b->name);
                return std::tie(la, a->id) < std::tie(lb, b->id);
            }
        }
    };
    std::ranges::stable_sort(out, less);
    return out;
}

std::vector<std::uint32_t> house_towns(const std::vector<wire::HouseCatalogRow>& rows) {
    std::vector<std::pair<std::string, std::uint32_t>> pairs;
    for (const auto& r : rows) pairs.emplace_back(kemu::ui::case_mapping::lower(r.town), r.town_id);
    std::ranges::sort(pairs);
    std::vector<std::uint32_t> towns;
    for (const auto& [_, id] : pairs) {
        // Searches the whole result, since one id under two spellings of its town would not be
        // adjacent after the sort.
        if (std::ranges::find(towns, id) == towns.end()) towns.push_back(id);
    }
    return towns;
}

// For the state options the lowered names sort as auctioned (1), own houses (3), rented (2),
// giving 0, 1, 3, 2. Values are 8 bits wide, so a filter can hold at most 256 options.
std::vector<std::uint8_t> house_option_order(const std::vector<std::string_view>& names) {
    std::vector<std::pair<std::string, std::uint8_t>> rest;
    for (std::size_t i = 1; i < names.size(); ++i) {
        rest.emplace_back(kemu::ui::case_mapping::lower(names[i]), static_cast<std::uint8_t>(i));
    }
    std::ranges::sort(rest);
    std::vector<std::uint8_t> order{0};
    for (const auto& [_, value] : rest) order.push_back(value);
    return order;
}

std::uint8_t next_house_option(const std::vector<std::string_view>& names, std::uint8_t current) {
    const auto order = house_option_order(names);
    const auto it = std::ranges::find(order, current);
    if (it == order.end() || it + 1 == order.end()) return 0;
    return *(it + 1);
}

std::optional<std::uint32_t> next_house_town(const std::vector<wire::HouseCatalogRow>& rows,
                                             std::optional<std::uint32_t> current) {
    const auto towns = house_towns(rows);
    if (!current) return towns.empty() ? std::nullopt : std::optional(towns.front());
    const auto it = std::ranges::find(towns, *current);
    // A town that has left the catalogue falls back to all towns, as the last one does.
    if (it == towns.end() || it + 1 == towns.end()) return std::nullopt;
    return *(it + 1);
}

std::string house_info_text(const wire::HouseCatalogRow& row) {
    std::string beds = "Beds not listed";
    if (row.beds) beds = *row.beds == 1 ? "1 bed" : std::to_string(*row.beds) + " beds";
    return std::to_string(row.size) + " sqm \u00b7 " + beds + " \u00b7 Rent " +
           kemu::ui::format::gold(static_cast<std::uint64_t>(row.rent));
}

std::string house_status_text(const HousesUi& ui, const wire::HousesCache& cache, const wire::HouseCatalogRow& row) {
    const auto* live = listing_row(cache, row.id);
    const wire::HouseState* state = cache.state && ui.selected == row.id && cache.state->house_id == row.id
                                        ? &*cache.state
                                        : nullptr;
    // Generation counts before revision: a state at (3, 9) loses to a listing at (4, 1), while
    // equal pairs keep the state.
    if (state && live && std::tie(state->generation, state->revision) < std::tie(live->generation, live->revision)) {
        state = nullptr;
    }
    // A null pointer means no source at all, an empty optional means the source reports no owner.
    // Owner and auction come from the same source, so the two are not mixed.
    const std::optional<wire::HouseIdentity>* owner = state ? &state->owner : live ? &live->owner : nullptr;
    const std::optional<wire::HouseAuction>* auction = state ? &state->auction : live ? &live->auction : nullptr;
    if (!owner) return "Loading current state";
    if (*owner) return "Owner: " + (*owner)->name;
    if (!*auction) return "Auction, no bid yet";
    return "Auction: " + kemu::ui::format::gold(static_cast<std::uint64_t>((*auction)->standing_price)) +
           " \u00b7 Leader: " + (*auction)->leader.name;
}

std::vector<HouseRowTexts> house_rows(const HousesUi& ui, const wire::HousesCache& cache,
                                      std::optional<std::string_view> character) {
    std::vector<HouseRowTexts> rows;
    for (const auto* row : shown_houses(ui, cache, character)) {
        rows.push_back({row->name, house_info_text(*row), house_status_text(ui, cache, *row), row->id});
    }
    return rows;
}

// The clamp must come before the cast, or -1 would turn into a huge unsigned amount.
std::string house_gold(std::int64_t amount) { return kemu::ui::format::gold(static_cast<std::uint64_t>(std::max<std::int64_t>(amount, 0))); }

std::string house_time(std::int64_t seconds) {
    constexpr std::int64_t last = 185480451503999;
    if (seconds < 0 || seconds > last) return "an unknown date";
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "an unknown date";
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    const auto date = kemu::ui::format::Date::make(local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mon + 1),
                                                   static_cast<std::uint8_t>(local.tm_mday));
    if (!date) return "an unknown date";
    return kemu::ui::format::date_time(*date, static_cast<std::uint8_t>(local.tm_hour),
                                       static_cast<std::uint8_t>(local.tm_min));
}

std::string house_countdown(std::uint64_t deadline, std::int64_t now) {
    // Capped first, as a deadline above the signed maximum would turn negative in the cast and
    // read as already passed.
    const auto capped = static_cast<std::int64_t>(std::min<std::uint64_t>(deadline, std::numeric_limits<std::int64_t>::max()));
    if (capped <= now) return "ending in this server save";
    // Subtracted unsigned so that a negative `now` cannot overflow: 100 and -5 give 105. The check
    // above ensures the difference is positive.
    return "in " + kemu::ui::format::countdown(static_cast<std::uint64_t>(capped) - static_cast<std::uint64_t>(now));
}

}  // namespace vandel::app::cyclopedia::houses
