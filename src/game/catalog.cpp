/*
 * Answers questions about items by id from constant tables built into the program. One table has a
 * row per catalogued item; the other gives corpses as ranges, which are expanded into a flat array
 * at compile time. The name, category, stacking, two-handed and browsing lookups share one binary
 * search and differ in what they answer for an id without a row, while the corpse test searches
 * the flat array. Both searches need ascending ids, which static assertions check, so a misplaced
 * entry stops the build. Nothing here changes at run time, so threads can call the lookups without
 * locking.
 */
#include "game/catalog.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kemu::game::catalog {
namespace {

using namespace categories;

// name, id, category, two-handed, stackable, hidden
constexpr CatalogItem rows[] = {
    {"red mushroom", 316, food, false, false, true},
    {"chair (north)", 382, decoration, false, false, true},
    {"chair (east)", 383, decoration, false, false, true},
    {"chair (south)", 384, decoration, false, false, true},
    {"chair (west)", 385, decoration, false, false, true},
    {"stool", 387, decoration, false, false, true},
    {"sack", 394, others, false, false, true},
    {"potted plant", 408, decoration, false, false, true},
    {"furniture package", 416, decoration, false, false, true},
    {"strange idol", 418, decoration, false, false, true},
    {"torch", 440, tools, false, false, true},
    {"lit torch", 441, tools, false, false, true},
    {"candle", 442, decoration, false, false, true},
    {"lit candle", 443, decoration, false, false, true},
    {"candelabrum", 444, decoration, false, false, true},
    {"oil lamp", 445, tools, false, false, true},
    {"lantern", 448, tools, false, false, true},
    {"wall torch", 450, decoration, false, false, true},
    {"wall lamp", 451, decoration, false, false, true},
    {"wall shield", 452, decoration, false, false, true},
    {"landscape painting", 453, decoration, false, false, true},
    {"portrait painting", 454, decoration, false, false, true},
    {"sea painting", 455, decoration, false, false, true},
    {"still life painting", 456, decoration, false, false, true},
    {"red tapestry", 457, decoration, false, false, true},
    {"blue tapestry", 458, decoration, false, false, true},
    {"green tapestry", 459, decoration, false, false, true},
    {"mirror", 460, decoration, false, false, true},
    {"wall clock", 461, decoration, false, false, true},
    {"red banner", 462, decoration, false, false, true},
    {"blue banner", 463, decoration, false, false, true},
    {"antler trophy", 464, decoration, false, false, true},
    {"wreath", 465, decoration, false, false, true},
    {"copper coin", 2130, valuables, false, true, true},
    {"silver coin", 2131, valuables, false, true, true},
    {"gold coin", 2132, valuables, false, true, true},
    {"arrow", 2133, ammunition, false, true, false},
    {"bolt", 2134, ammunition, false, true, false},
    {"throwing star", 2135, distance_weapons, false, true, false},
    {"small stone", 2136, ammunition, false, true, true},
    {"ruby", 2137, valuables, false, true, false},
    {"sapphire", 2138, valuables, false, true, false},
    {"emerald", 2139, valuables, false, true, false},
    {"amethyst", 2140, valuables, false, true, false},
    {"topaz", 2141, valuables, false, true, false},
    {"diamond", 2142, valuables, false, true, false},
    {"pearl", 2143, valuables, false, true, false},
    {"black pearl", 2144, valuables, false, true, false},
    {"apple", 2150, food, false, true, false},
    {"pear", 2151, food, false, true, false},
    {"bread", 2152, food, false, true, false},
    {"cheese", 2153, food, false, true, false},
    {"meat", 2154, food, false, true, false},
    {"ham", 2155, food, false, true, false},
    {"fish", 2156, food, false, true, false},
    {"carrot", 2157, food, false, true, false},
    {"egg", 2158, food, false, true, false},
    {"grapes", 2159, food, false, true, false},
    {"cookie", 2160, food, false, true, false},
    {"orange", 2161, food, false, true, false},
    {"brown mushroom", 2162, food, false, true, false},
    {"healing herb", 2163, others, false, true, false},
    {"fire herb", 2164, others, false, true, false},
    {"frost herb", 2165, others, false, true, false},
    {"wood log", 2166, others, false, true, false},
    {"iron ore", 2167, others, false, true, false},
    {"bone", 2168, others, false, true, false},
    {"feather", 2169, others, false, true, false},
    {"leather scrap", 2170, others, false, true, false},
    {"green backpack", 2850, containers, false, false, false},
    {"red backpack", 2851, containers, false, false, false},
    {"blue backpack", 2852, containers, false, false, false},
    {"grey backpack", 2853, containers, false, false, false},
    {"backpack", 2854, containers, false, false, false},
    {"golden backpack", 2855, containers, false, false, false},
    {"purple backpack", 2856, containers, false, false, false},
    {"yellow backpack", 2857, containers, false, false, false},
    {"green bag", 2858, containers, false, false, true},
    {"red bag", 2859, containers, false, false, true},
    {"blue bag", 2860, containers, false, false, true},
    {"grey bag", 2861, containers, false, false, true},
    {"box", 2865, containers, false, false, true},
    {"basket", 2866, containers, false, false, true},
    {"present", 2867, containers, false, false, true},
    {"bag", 2870, containers, false, false, true},
    {"quiver", 2871, containers, false, false, true},
    {"pouch", 2872, containers, false, false, true},
    {"parcel", 2873, containers, false, false, true},
    {"vial", 2874, potions, false, false, true},
    {"cup", 2875, others, false, false, true},
    {"mug", 2876, others, false, false, true},
    {"bucket", 2877, others, false, false, true},
    {"jug", 2878, others, false, false, true},
    {"bowl", 2879, others, false, false, true},
    {"goblet", 2880, others, false, false, true},
    {"amphora", 2881, others, false, false, true},
    {"bottle", 2882, potions, false, false, true},
    {"pitcher", 2883, others, false, false, true},
    {"small flask", 2884, potions, false, false, true},
    {"flask", 2885, potions, false, false, true},
    {"short sword", 2900, swords, false, false, false},
    {"long sword", 2901, swords, false, false, false},
    {"broad sword", 2902, swords, false, false, false},
    {"sabre", 2903, swords, false, false, false},
    {"rapier", 2904, swords, false, false, false},
    {"great sword", 2905, swords, true, false, false},
    {"hand axe", 2906, axes, false, false, false},
    {"battle axe", 2907, axes, true, false, false},
    {"war axe", 2908, axes, false, false, false},
    {"halberd", 2909, axes, true, false, false},
    {"club", 2910, clubs, false, false, false},
    {"mace", 2911, clubs, false, false, false},
    {"morning star", 2912, clubs, false, false, false},
    {"war hammer", 2913, clubs, true, false, false},
    {"bow", 2914, distance_weapons, true, false, false},
    {"crossbow", 2915, distance_weapons, true, false, false},
    {"sling", 2916, distance_weapons, false, false, false},
    {"wand of sparks", 2917, wands_and_rods, false, false, false},
    {"wand of embers", 2918, wands_and_rods, false, false, false},
    {"oak staff", 2919, wands_and_rods, true, false, false},
    {"wooden shield", 2920, shields, false, false, false},
    {"round shield", 2921, shields, false, false, false},
    {"iron shield", 2922, shields, false, false, false},
    {"tower shield", 2923, shields, false, false, false},
    {"crest shield", 2924, shields, false, false, false},
    {"leather cap", 2925, helmets_and_hats, false, false, false},
    {"iron helmet", 2926, helmets_and_hats, false, false, false},
    {"horned helmet", 2927, helmets_and_hats, false, false, false},
    {"crown", 2928, helmets_and_hats, false, false, false},
    {"leather armor", 2935, armors, false, false, false},
    {"chain mail", 2936, armors, false, false, false},
    {"plate armor", 2937, armors, false, false, false},
    {"blue robe", 2938, armors, false, false, false},
    {"travelling cloak", 2939, armors, false, false, false},
    {"leather legs", 2940, legs, false, false, false},
    {"chain legs", 2941, legs, false, false, false},
    {"plate legs", 2942, legs, false, false, false},
    {"leather boots", 2943, boots, false, false, false},
    {"iron boots", 2944, boots, false, false, false},
    {"sandals", 2945, boots, false, false, false},
    {"gold ring", 2946, rings, false, false, false},
    {"silver ring", 2947, rings, false, false, false},
    {"ruby ring", 2948, rings, false, false, false},
    {"ring of light", 2949, rings, false, false, false},
    {"bronze amulet", 2950, amulets, false, false, false},
    {"silver amulet", 2951, amulets, false, false, false},
    {"golden amulet", 2952, amulets, false, false, false},
    {"blank rune", 3150, runes, false, false, false},
    {"light rune", 3151, runes, false, false, false},
    {"poison rune", 3152, runes, false, false, false},
    {"energy rune", 3153, runes, false, false, false},
    {"ice rune", 3154, runes, false, false, false},
    {"stone rune", 3155, runes, false, false, false},
    {"fire rune", 3156, runes, false, false, false},
    {"explosion rune", 3157, runes, false, false, false},
    {"paralyse rune", 3158, runes, false, false, false},
    {"summon rune", 3159, runes, false, false, false},
    {"healing rune", 3180, runes, false, false, false},
    {"great healing rune", 3181, runes, false, false, false},
    {"rope", 3470, tools, false, false, true},
    {"shovel", 3471, tools, false, false, true},
    {"pick", 3472, tools, false, false, true},
    {"machete", 3473, tools, false, false, true},
    {"scythe", 3474, tools, false, false, true},
    {"hammer", 3475, tools, false, false, true},
    {"saw", 3476, tools, false, false, true},
    {"knife", 3477, tools, false, false, true},
    {"crowbar", 3478, tools, false, false, true},
    {"pocket watch", 3479, tools, false, false, true},
    {"spyglass", 3480, tools, false, false, true},
    {"golden key", 3481, tools, false, false, true},
    {"silver key", 3482, tools, false, false, true},
    {"fishing rod", 3483, tools, false, false, true},
    {"copper key", 3484, tools, false, false, true},
    {"magnifying glass", 3485, tools, false, false, true},
    {"hourglass", 3486, tools, false, false, true},
    {"letter", 3490, others, false, false, true},
    {"book", 3491, others, false, false, true},
    {"scroll", 3492, others, false, false, true},
    {"parchment", 3493, others, false, false, true},
    {"map", 3494, tools, false, false, true},
};

// Compares each row with the one before it, at compile time. The comparison is strict, so a
// repeated id is rejected as well as a descending one: a second row 382 after the first would give
// 382 < 382 and fail.
constexpr bool sorted_without_duplicates() {
    for (std::size_t i = 1; i < std::size(rows); ++i) {
        if (!(rows[i - 1].id < rows[i].id)) return false;
    }
    return true;
}
// A new row therefore has to go at its place by id, not at the end of the table or beside similar
// items.
static_assert(sorted_without_duplicates(), "lookups are binary searches by id");

// Corpse ids as inclusive ranges.
constexpr std::pair<std::uint16_t, std::uint16_t> corpse_ranges[] = {
    {3987, 4248}, {4311, 4311}, {4318, 4392}, {4991, 4993}, {5013, 5013}, {5521, 5537}, {5539, 5541},
    {5564, 5567}, {5624, 5629}, {5665, 5667}, {5688, 5690}, {5727, 5729}, {5762, 5762}, {5765, 5767},
    {5931, 5936}, {5960, 5964}, {5966, 6021}, {6023, 6081}, {6301, 6335}, {6337, 6350}, {6353, 6354},
    {6363, 6366}, {6515, 6515}, {6519, 6521}, {6532, 6532}, {6552, 6552}, {6560, 6560}, {7091, 7094},
    {7256, 7258}, {7282, 7285}, {7316, 7341}, {7344, 7347}, {8109, 8112}, {17151, 17205},
};

// Adds up the lengths of the inclusive ranges, hence the extra 1: 3987 to 4248 counts 262 ids and
// 4311 to 4311 counts one. It is constexpr because the result sizes the array below.
constexpr std::size_t corpse_count() {
    std::size_t n = 0;
    for (const auto& [first, last] : corpse_ranges) n += last - first + 1u;
    return n;
}
// Pins the total, so a mistyped bound is caught even where the order still holds. A deliberate
// change to the ranges must change this number too; adding a range of three ids would make it 676.
static_assert(corpse_count() == 673);

// The lambda is called on the spot and its result is a constant, so the expansion costs nothing at
// run time. Writing past the array during this evaluation would be a compile error, not a stray
// write.
constexpr auto corpse_ids = [] {
    std::array<std::uint16_t, corpse_count()> ids{};
    std::size_t n = 0;
    for (const auto& [first, last] : corpse_ranges) {
        // The counter is wider than the ids on purpose: a 16-bit one would wrap from 65535 to 0
        // and never leave a range that ends at 65535.
        for (std::uint32_t id = first; id <= last; ++id) ids[n++] = static_cast<std::uint16_t>(id);
    }
    return ids;
}();
// Holds as long as the ranges are listed in ascending order and do not overlap. Ranges 10 to 15
// and 14 to 20 would put 14 after 15 and fail here. Without this order the binary search in
// is_corpse could miss ids that are present.
static_assert(std::is_sorted(corpse_ids.begin(), corpse_ids.end()));

// The shared lookup behind the functions below. It gives a pointer into the static table, which
// stays valid for the whole run, or null for an id without a row; each caller picks its own answer
// for null.
const CatalogItem* find(std::uint16_t id) {
    // Lands on the first row whose id is not less than the wanted one, which need not be a match:
    // 386 has no row and lands on 387.
    const auto it = std::lower_bound(std::begin(rows), std::end(rows), id,
                                     [](const CatalogItem& row, std::uint16_t wanted) { return row.id < wanted; });
    // The end test must come first, because an id above the last row, such as 4000, leaves nothing
    // to dereference.
    return it != std::end(rows) && it->id == id ? it : nullptr;
}

}  // namespace

// A view of the whole table in id order, without a copy. Hidden rows are included, so a reader
// that wants only browsable items must check each row's hidden field.
const std::span<const CatalogItem> MARKET_CATALOG(rows);
// Views the expanded ids, one element per corpse, not the ranges they came from.
const std::span<const std::uint16_t> CORPSE_IDS(corpse_ids);

// An id without a row gives nothing, which makes this the lookup to use for telling an
// uncatalogued item from a catalogued one; the others fold that case into an ordinary answer.
std::optional<std::string_view> name(std::uint16_t id) {
    const CatalogItem* row = find(id);
    if (row == nullptr) return std::nullopt;
    return row->name;
}

std::uint8_t category(std::uint16_t id) {
    const CatalogItem* row = find(id);
    // The fallback is also the real category of some rows, such as 394, so the result alone does
    // not show whether the id was found.
    return row != nullptr ? row->category : categories::others;
}

// Answers from the table's own column and does not consult the flags of the type file. An id
// without a row counts as not stackable.
bool stackable(std::uint16_t id) {
    const CatalogItem* row = find(id);
    return row != nullptr && row->stackable;
}

// True for 2905, false for 2900, and false as well for an id without a row, so a false answer does
// not prove that the item is one-handed.
bool two_handed(std::uint16_t id) {
    const CatalogItem* row = find(id);
    return row != nullptr && row->two_handed;
}

// Unlike the lookups above, an id without a row gets true here: only a row marked hidden keeps an
// item out. So 386, which has no row, is browsable, while 394 is not. Corpse ids have no rows
// either and also give true.
bool is_market_browsable(std::uint16_t id) {
    const CatalogItem* row = find(id);
    // The null test has to stay on the left, since it keeps the hidden field from being read
    // through a null pointer.
    return row == nullptr || !row->hidden;
}

// Takes about ten comparisons over the 673 ids. An id in a gap between ranges, such as 4250, which
// falls between 4248 and 4311, gives false.
bool is_corpse(std::uint16_t id) { return std::binary_search(corpse_ids.begin(), corpse_ids.end(), id); }

// These four ids also lie in the first corpse range, so is_corpse is true for them too; a caller
// that treats them differently must ask this first. Their neighbours 4242 to 4246 are corpses but
// not matched here. The list is separate from the ranges, so a change to one does not carry over
// to the other.
bool is_player_corpse(std::uint16_t id) { return id == 4240 || id == 4241 || id == 4247 || id == 4248; }

}  // namespace kemu::game::catalog
