#pragma once
// Which items a hotkey or an action-bar cell may hold, their count (or fluid kind) range, their labels, and
// the fixed sets of fluid containers and potions of our item catalogue.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vandel::item_selector_model {

// Fluid containers; the first is the one whose fluid variants the selector lists.
inline constexpr std::array<std::uint16_t, 4> FLUID_CONTAINER_IDS = {2874, 2877, 2885, 5552};
// Potions a cell may hold whatever their catalogue category.
inline constexpr std::array<std::uint16_t, 3> POTION_IDS = {2882, 2883, 2884};
// Fluid kinds 1..17 (index 0, an empty container, has no name).
inline constexpr std::array<std::string_view, 18> FLUID_NAMES = {
    "",        "water",      "wine",       "beer",     "mud", "blood",        "slime",       "oil",  "urine",
    "milk",    "mana fluid", "life fluid", "lemonade", "rum", "coconut milk", "fruit juice", "mead", "tea"};

bool is_fluid_container(std::uint16_t id);
bool is_potion(std::uint16_t id);
// Named in the catalogue and a potion, a fluid container, equipment, a rune or a tool.
bool hotkey_item_allowed(std::uint16_t id);
// A name with a tool word (rope, shovel, pick, pickaxe, machete, knife) and without "belt".
bool is_utility_name(std::string_view name);
bool is_food(std::uint16_t id);
// The catalogue name ("Item #{id}" without one), with "of {fluid}" for a fluid container's kind 1..17.
std::string label_for(std::uint16_t id, std::uint8_t sub);
// The count brought into the item's range: 1..100 stackable, 0..17 a fluid container, else 1.
std::uint8_t clamp_count(std::uint16_t id, std::uint8_t count);
// The range itself, lower and upper bound.
std::pair<std::uint8_t, std::uint8_t> count_range(std::uint16_t id);

}  // namespace vandel::item_selector_model
