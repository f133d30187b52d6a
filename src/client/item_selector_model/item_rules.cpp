/*
 * Decides from an item's id, catalogue category and name whether a cell may hold it, and gives its
 * label and count range. The fixed id sets are checked before the category, and the words of the
 * name are the last resort. For fluid containers the count stands for the fluid kind, which is why
 * `count_range` and `label_for` treat them apart.
 */
#include "client/item_selector_model/item_rules.hpp"

#include <algorithm>
#include <vector>

#include "game/catalog.hpp"

namespace vandel::item_selector_model {

namespace cat = kemu::game::catalog::categories;

namespace {

// Letters and digits; bytes of multi-byte characters count as letters, so a word is never split inside one.
bool word_byte(char c) {
    // Where `char` is signed, bytes from 0x80 up are negative and would fail the first test
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool is_fluid_container(std::uint16_t id) { return std::ranges::find(FLUID_CONTAINER_IDS, id) != FLUID_CONTAINER_IDS.end(); }
bool is_potion(std::uint16_t id) { return std::ranges::find(POTION_IDS, id) != POTION_IDS.end(); }

bool hotkey_item_allowed(std::uint16_t id) {
    const auto name = kemu::game::catalog::name(id);
    if (!name) return false;
    if (is_fluid_container(id) || is_potion(id)) return true;
    // Each category accepted here also has a picker row in item_selector.cpp; an item of another
    // category gets in only by a tool word in its name.
    switch (kemu::game::catalog::category(id)) {
        case cat::runes: case cat::boots: case cat::rings: case cat::clubs: case cat::legs: case cat::axes:
        case cat::armors: case cat::swords: case cat::amulets: case cat::shields: case cat::ammunition:
        case cat::wands_and_rods: case cat::helmets_and_hats: case cat::distance_weapons: return true;
        default: return is_utility_name(*name);
    }
}

bool is_utility_name(std::string_view name) {
    std::vector<std::string> pieces(1);
    for (const char c : name) {
        if (word_byte(c)) {
            pieces.back().push_back(c);
        } else {
            // Separators in a row leave empty pieces, which match no word and do no harm.
            pieces.emplace_back();
        }
    }
    bool tool = false;
    for (const auto& piece : pieces) {
        const std::string word = ascii_lower(piece);
        // "belt" overrules a tool word on either side of it, so the result can only be given after
        // the last piece: "Rope Belt" is refused.
        if (word == "belt") return false;
        tool = tool || word == "rope" || word == "shovel" || word == "pick" || word == "pickaxe" || word == "machete" ||
               word == "knife";
    }
    return tool;
}

bool is_food(std::uint16_t id) {
    return kemu::game::catalog::name(id).has_value() && kemu::game::catalog::category(id) == cat::food;
}

std::string label_for(std::uint16_t id, std::uint8_t sub) {
    const auto name = kemu::game::catalog::name(id);
    std::string base = name ? std::string(*name) : "Item #" + std::to_string(id);
    // The bounds keep the index inside `FLUID_NAMES` and leave out kind 0, whose name is empty. Id
    // 2874 with kind 1 ends in " of water", with kind 0 it is the bare name.
    if (sub >= 1 && sub <= 17 && is_fluid_container(id)) return base + " of " + std::string(FLUID_NAMES[sub]);
    return base;
}

std::pair<std::uint8_t, std::uint8_t> count_range(std::uint16_t id) {
    const bool fluid = is_fluid_container(id);
    const std::uint8_t lower = fluid ? 0 : 1;
    // Being stackable is asked first, so 17 is the upper bound only for a fluid container that
    // does not stack.
    const std::uint8_t upper = kemu::game::catalog::stackable(id) ? 100 : fluid ? 17 : 1;
    return {lower, upper};
}

std::uint8_t clamp_count(std::uint16_t id, std::uint8_t count) {
    const auto [lower, upper] = count_range(id);
    if (count < lower) return lower;
    if (count >= upper) return upper;
    return count;
}

}  // namespace vandel::item_selector_model
