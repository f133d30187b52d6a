#pragma once
// Facts about item ids that the type file does not carry: display name, market category, whether the item
// stacks, whether it takes both hands and whether the market lists it; and which ids are corpses. The rows
// describe our own generated items. Lookups are pure functions of the id, allocate nothing and may run on
// any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kemu::game::catalog {

// Market categories as the item selector numbers them; 0 stands for all categories there.
namespace categories {
inline constexpr std::uint8_t all = 0;
inline constexpr std::uint8_t armors = 1;
inline constexpr std::uint8_t amulets = 2;
inline constexpr std::uint8_t boots = 3;
inline constexpr std::uint8_t containers = 4;
inline constexpr std::uint8_t decoration = 5;
inline constexpr std::uint8_t food = 6;
inline constexpr std::uint8_t helmets_and_hats = 7;
inline constexpr std::uint8_t legs = 8;
inline constexpr std::uint8_t others = 9;
inline constexpr std::uint8_t potions = 10;
inline constexpr std::uint8_t rings = 11;
inline constexpr std::uint8_t runes = 12;
inline constexpr std::uint8_t shields = 13;
inline constexpr std::uint8_t tools = 14;
inline constexpr std::uint8_t valuables = 15;
inline constexpr std::uint8_t ammunition = 16;
inline constexpr std::uint8_t axes = 17;
inline constexpr std::uint8_t clubs = 18;
inline constexpr std::uint8_t distance_weapons = 19;
inline constexpr std::uint8_t swords = 20;
inline constexpr std::uint8_t wands_and_rods = 21;
}  // namespace categories

struct CatalogItem {
    std::string_view name;
    std::uint16_t id = 0;
    std::uint8_t category = categories::others;  // 1 to 21
    bool two_handed = false;
    bool stackable = false;
    bool hidden = false;  // the market does not list it
};

// Every item of our generated type file, sorted by id, without duplicates; those the market does not
// list are hidden.
extern const std::span<const CatalogItem> MARKET_CATALOG;

// Corpse item ids, sorted.
extern const std::span<const std::uint16_t> CORPSE_IDS;

// None for an id without a row.
std::optional<std::string_view> name(std::uint16_t id);
// "Others" (9) for an id without a row.
std::uint8_t category(std::uint16_t id);
bool stackable(std::uint16_t id);
bool two_handed(std::uint16_t id);
// True also for an id without a row.
bool is_market_browsable(std::uint16_t id);
bool is_corpse(std::uint16_t id);
// The four corpses a player leaves behind (all of them in CORPSE_IDS).
bool is_player_corpse(std::uint16_t id);

}  // namespace kemu::game::catalog
