#pragma once
// The things the small world's players carry, move and look at: an item with its count and, for a container,
// what it holds; the facts of each generated item type that moving, stacking and looking need (the type file's
// own flags, written down here because the server reads no type file: a test holds them to the generated file);
// and what a Look at an item says.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testserver/map_wire.hpp"

namespace kemu::testserver {

struct Contents;

struct Item {
    std::uint16_t id = 0;
    // The stack count, fluid kind or charges of a type that carries one (`ItemFacts::counted`), else 0.
    std::uint8_t count = 0;
    // What a container holds, null for anything else. The item and the windows that show it share it, so a
    // window follows its container wherever the container is moved.
    std::shared_ptr<Contents> contents;
};

// A container's items, slot 0 first: what is put in goes to slot 0.
struct Contents {
    std::vector<Item> items;
};

struct ItemFacts {
    // Where the type goes in a square's stack: 0 grounds and borders, 1 what lies on the bottom or on top
    // (walls, doors, stairs, ladders), 3 everything else; creatures are 2.
    std::uint8_t stack_class = 3;
    bool moveable = false;
    bool pickupable = false;
    bool container = false;
    bool stackable = false;
    bool fluid = false;
    bool chargeable = false;
    // The wire carries its count byte: stackables, fluids and splashes, charged runes.
    bool counted() const { return stackable || fluid || chargeable; }
};
// The facts of a generated item type; an id the generator does not write is an immovable thing of class 3.
ItemFacts facts(std::uint16_t id);

// The most one stack holds, and the items one container holds.
inline constexpr std::uint8_t max_stack = 100;
inline constexpr std::size_t container_slots = 20;

// An item as the world first hands it out: a container with nothing in it, another type with `count` when it
// carries one.
Item make_item(std::uint16_t id, std::uint8_t count = 0);
// A container holding `items`, slot 0 first.
Item container_of(std::uint16_t id, std::vector<Item> items);
mapwire::WireItem wire_item(const Item& item);

// Whether `id` may be worn in equipment slot 1 to 10 (head, neck, back, body, right hand, left hand, legs, feet,
// ring, ammunition): the hands and the ammunition slot take anything carried, the others their kind.
bool fits_slot(std::uint16_t id, std::uint8_t slot);

// What a Look says of an item, after "You see ": "a short sword", "37 gold coins", "grass", "a vial of mana",
// "an energy rune with 1 charge".
std::string describe(const mapwire::WireItem& item);

}  // namespace kemu::testserver
