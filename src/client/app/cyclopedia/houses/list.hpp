#pragma once
// The houses list: which catalogue houses the filters keep and in which order, the filters' options and how
// they step, the texts of each row, and the time texts the page and the confirm dialog share. Pure functions of
// the controller state and the house cache.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/houses/houses.hpp"
#include "game/cyclopedia/houses/cache.hpp"

namespace vandel::app::cyclopedia::houses {

// The catalogue rows the filters keep, in the sort's order (ties by house id). `character`: the name of the
// character in play, for the own-houses filter.
std::vector<const wire::HouseCatalogRow*> shown_houses(const HousesUi& ui, const wire::HousesCache& cache,
                                                       std::optional<std::string_view> character);
// The town ids of the catalogue, ordered by lower-cased town name, then id.
std::vector<std::uint32_t> house_towns(const std::vector<wire::HouseCatalogRow>& rows);
// The option order of a filter whose options are named `names`: 0, then the others by lower-cased name.
std::vector<std::uint8_t> house_option_order(const std::vector<std::string_view>& names);
// The option after `current` in that order; 0 after the last one or for a value that is no option.
std::uint8_t next_house_option(const std::vector<std::string_view>& names, std::uint8_t current);
// The town filter's next value: the first town, the next one, then all towns (none).
std::optional<std::uint32_t> next_house_town(const std::vector<wire::HouseCatalogRow>& rows,
                                             std::optional<std::uint32_t> current);

// The option names the filters are ordered by.
extern const std::vector<std::string_view> house_state_options, house_kind_options, house_sort_options;

// One shown row's texts.
struct HouseRowTexts {
    std::string name, info, status;
    std::uint32_t id = 0;
    bool operator==(const HouseRowTexts&) const = default;
};
// "42 sqm · 2 beds · Rent 1,200 gold".
std::string house_info_text(const wire::HouseCatalogRow& row);
// Owner, auction or loading, from the selected house's state when it is not older than its listing row.
std::string house_status_text(const HousesUi& ui, const wire::HousesCache& cache, const wire::HouseCatalogRow& row);
std::vector<HouseRowTexts> house_rows(const HousesUi& ui, const wire::HousesCache& cache,
                                      std::optional<std::string_view> character);

// An amount in the gold format ("1,200 gold"); a negative one counts as 0.
std::string house_gold(std::int64_t amount);
// A server time in the player's time zone, "DD/MM/YYYY HH:MM"; "an unknown date" out of range.
std::string house_time(std::int64_t seconds);
// "in 1d 2h", or "ending in this server save" once the deadline has come.
std::string house_countdown(std::uint64_t deadline, std::int64_t now);

}  // namespace vandel::app::cyclopedia::houses
