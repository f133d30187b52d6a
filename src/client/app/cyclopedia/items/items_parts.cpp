/*
 * Turns an item's plain numbers into the label and value texts of the detail header, and works out
 * how tall that header must be. attribute_lines walks the optional attributes in a fixed order and
 * sends weight, vocations and duration through their own formatters. The number of lines it
 * returns is what header_height expects, so the two must agree on one line per attribute. Nothing
 * here keeps state.
 */
#include "client/app/cyclopedia/items/items_parts.hpp"
#include "ui/string_names.hpp"

#include <algorithm>

namespace vandel::app::cyclopedia::items {

namespace {

using kemu::ui::strings::Str;
namespace str = kemu::ui::strings::str;
using kemu::ui::strings::Text;

// The four vocations (string table), then their promoted forms.
constexpr std::array<Str, 4> base_vocations{663, 664, 665, 666};
// Indexed by bit - 4, so the order must match base_vocations: bits 0 and 4 are one vocation and
// its promoted form.
constexpr std::array<std::string_view, 4> promoted_vocations{"Elite Warrior", "Elite Ranger", "Elite Mage", "Elite Shaman"};

}  // namespace

const std::array<std::string_view, 22> category_texts{
    "All",         "Armors",      "Amulets", "Boots",   "Containers", "Decoration", "Food",  "Helmets and Hats",
    "Legs",        "Others",      "Potions", "Rings",   "Runes",      "Shields",    "Tools", "Valuables",
    "Ammunition",  "Axes",        "Clubs",   "Distance Weapons", "Swords", "Wands and Rods",
};

std::string vocations_text(std::uint32_t mask) {
    std::string out;
    for (unsigned bit = 0; bit < 8; ++bit) {
        // The shift binds before the &, so this tests one bit. Mask 17 has bits 0 and 4 and gives
        // the first base name, then "Elite Warrior".
        if ((mask & 1u << bit) == 0) continue;
        if (!out.empty()) out += ", ";
        out += bit < 4 ? std::string(kemu::ui::strings::en(base_vocations[bit])) : std::string(promoted_vocations[bit - 4]);
    }
    return out;
}

std::string weight_text(std::uint32_t hundredths) {
    const std::uint32_t cents = hundredths % 100;
    // to_string drops a leading zero, so cents below 10 get it back here: 1200 gives "12.00 oz".
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents) + " oz";
}

std::string duration_text(std::uint32_t seconds) {
    // The lower bound keeps 0 out, which would otherwise read "0 min".
    if (seconds >= 60 && seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds) + " s";
}

std::vector<std::pair<Text, std::string>> attribute_lines(const kemu::game::cyclopedia::ItemAttrs& a) {
    std::vector<std::pair<Text, std::string>> out;
    if (a.weight) out.emplace_back(Text(str::weight), weight_text(*a.weight));
    if (a.level) out.emplace_back(Text(str::required_level), std::to_string(*a.level));
    if (a.vocations) out.emplace_back(Text(str::vocations), vocations_text(*a.vocations));
    if (a.attack) out.emplace_back(Text(str::item_attack), std::to_string(*a.attack));
    if (a.defense) out.emplace_back(Text(str::defense), std::to_string(*a.defense));
    if (a.armor) out.emplace_back(Text(str::armor), std::to_string(*a.armor));
    if (a.charges) out.emplace_back(Text(str::charges), std::to_string(*a.charges));
    if (a.duration) out.emplace_back(Text(str::duration), duration_text(*a.duration));
    if (a.hands) out.emplace_back(Text(str::hands), std::string(kemu::ui::strings::en(*a.hands == 2 ? str::item_two_handed : str::item_one_handed)));
    return out;
}

float header_height(std::size_t lines) {
    // Adding 1 before halving rounds up: 5 lines need 3 rows, so 76 px.
    const std::size_t rows = std::max<std::size_t>(2, (lines + 1) / 2);
    return static_cast<float>(rows) * 16 + 28;
}

}  // namespace vandel::app::cyclopedia::items
