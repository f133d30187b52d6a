/*
 * Answers what an item type can do from a fixed table of id runs, and builds, converts and
 * describes items from those answers. `facts` alone reads the table; making an item, giving its
 * wire form, testing a slot and describing it each start there, so a changed flag reaches them
 * all. Names and categories come from the game catalogue instead. No state is kept between calls.
 */
#include "testserver/items.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/catalog.hpp"

namespace kemu::testserver {

namespace {

namespace catalog = kemu::game::catalog;

// The generated type file's flags, by runs of ids: G a ground or border, B on the bottom or on top, N not
// moveable, P pickupable, C a container, S stackable, F a fluid container or splash, Q chargeable.
struct FactsRun {
    std::uint16_t first, last;
    std::string_view flags;
};
// The runs must not overlap, as the first match wins. A run with empty flags differs from a gap:
// 380 is moveable, while 379, in no run, gets the defaults and is not.
constexpr FactsRun runs[] = {
    {100, 235, "GN"},   {240, 285, "BN"},   {300, 315, "N"},    {316, 316, "P"},    {317, 326, "N"},
    {340, 344, "BN"},   {380, 381, ""},     {382, 385, "P"},    {386, 386, ""},     {387, 387, "P"},
    {388, 391, "N"},    {392, 392, ""},     {393, 393, "C"},    {394, 394, "P"},    {395, 403, "N"},
    {404, 404, "CN"},   {405, 405, "N"},    {406, 407, "BN"},   {408, 408, "P"},    {410, 411, "N"},
    {412, 412, "BN"},   {413, 413, "CN"},   {414, 414, "N"},    {415, 415, "C"},    {416, 416, "P"},
    {417, 417, "BN"},   {418, 418, "P"},    {419, 419, "N"},    {440, 445, "P"},    {446, 447, "N"},
    {448, 448, "P"},    {449, 449, "N"},    {450, 465, "P"},    {490, 492, "N"},    {493, 493, "FN"},
    {515, 2127, "N"},   {2130, 2170, "SP"}, {2850, 2861, "CP"}, {2862, 2864, "CN"}, {2865, 2867, "CP"},
    {2868, 2869, "CN"}, {2870, 2873, "CP"}, {2874, 2885, "FP"}, {2890, 2892, "FN"}, {2900, 2952, "P"},
    {3150, 3181, "PQ"}, {3470, 3494, "P"},  {3987, 4248, "CN"}, {5552, 5552, "FN"},
};

// The fluids the small world hands out, by kind.
std::string_view fluid_name(std::uint8_t kind) {
    // An unlisted kind gives an empty name, which makes `describe` leave the fluid out.
    switch (kind) {
        case 1: return "water";
        case 7: return "mana";
        case 10: return "life";
        default: return "";
    }
}

std::string with_article(std::string_view name) {
    const bool vowel = !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ") + std::string(name);
}

std::string plural(std::string_view name) {
    const auto ends = [&](std::string_view tail) { return name.ends_with(tail); };
    // "ruby" becomes "rubies" but "key" only "keys"; the size check keeps the look at the letter
    // before the "y" in range.
    if (name.size() >= 2 && ends("y") && std::string_view("aeiou").find(name[name.size() - 2]) == std::string_view::npos) {
        return std::string(name.substr(0, name.size() - 1)) + "ies";
    }
    if (ends("s") || ends("x") || ends("ch") || ends("sh")) return std::string(name) + "es";
    return std::string(name) + "s";
}

}  // namespace

ItemFacts facts(std::uint16_t id) {
    const auto run = std::ranges::find_if(runs, [&](const FactsRun& r) { return r.first <= id && id <= r.last; });
    if (run == std::end(runs)) return {};
    const auto has = [&](char c) { return run->flags.find(c) != std::string_view::npos; };
    ItemFacts f;
    // G wins over B. Class 2 never comes from here, as it is kept for creatures.
    f.stack_class = has('G') ? 0 : has('B') ? 1 : 3;
    f.moveable = !has('N');
    f.pickupable = has('P');
    f.container = has('C');
    f.stackable = has('S');
    f.fluid = has('F');
    f.chargeable = has('Q');
    return f;
}

// A count given for a type that carries none is dropped to 0. Each container made gets its own
// `Contents`; copies of the item then share it.
Item make_item(std::uint16_t id, std::uint8_t count) {
    const ItemFacts f = facts(id);
    Item item{id, f.counted() ? count : std::uint8_t{0}, nullptr};
    if (f.container) item.contents = std::make_shared<Contents>();
    return item;
}

Item container_of(std::uint16_t id, std::vector<Item> items) {
    Item item = make_item(id);
    // For an id that is no container the given items are dropped.
    if (item.contents) item.contents->items = std::move(items);
    return item;
}

// A counted type sends its byte even when it is 0, since the reader decides by type whether one
// follows.
mapwire::WireItem wire_item(const Item& item) {
    return {item.id, facts(item.id).counted() ? std::optional(item.count) : std::nullopt};
}

bool fits_slot(std::uint16_t id, std::uint8_t slot) {
    // This comes before the slots, so a container that cannot be picked up, such as 2862, fails
    // even for slot 3.
    if (!facts(id).pickupable) return false;
    const std::uint8_t category = catalog::category(id);
    switch (slot) {
        case 1: return category == catalog::categories::helmets_and_hats;
        case 2: return category == catalog::categories::amulets;
        case 3: return facts(id).container;
        case 4: return category == catalog::categories::armors;
        case 5:
        case 6:
        case 10: return true;
        case 7: return category == catalog::categories::legs;
        case 8: return category == catalog::categories::boots;
        case 9: return category == catalog::categories::rings;
        default: return false;
    }
}

std::string describe(const mapwire::WireItem& item) {
    const ItemFacts f = facts(item.id);
    const std::string_view name = catalog::name(item.id).value_or("item");
    const std::uint8_t count = item.count.value_or(0);
    if (f.stack_class == 0) return std::string(name);
    if (f.stackable && count > 1) return std::to_string(count) + " " + plural(name);
    // Splashes are fluids that cannot be picked up; they skip this and get just article and name,
    // as does a vessel whose fluid kind has no name here.
    if (f.fluid && f.pickupable) {
        if (count == 0) return "an empty " + std::string(name);
        if (const auto fluid = fluid_name(count); !fluid.empty()) return with_article(name) + " of " + std::string(fluid);
    }
    if (f.chargeable) return with_article(name) + " with " + std::to_string(count) + (count == 1 ? " charge" : " charges");
    return with_article(name);
}

}  // namespace kemu::testserver
