#pragma once
// Where an item drag started: a map square (with the stack index, at most 9), a container slot or an
// equipment slot; the item, its count or fluid subtype, and whether Ctrl was held at the press. The press
// route stores it (ClientApp::item_drag_origin, app/drag/item_drag_origin.cpp, which asks the places declared
// in app/features.cpp); the drop reads it.

#include <cstdint>

#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}

namespace vandel::app::drag {

enum class OriginKind : std::uint8_t { MapSquare = 0, ContainerSlot = 1, EquipmentSlot = 2 };

struct ItemDragOrigin {
    OriginKind kind = OriginKind::MapSquare;
    std::uint16_t item_id = 0;
    std::uint8_t count = 0;
    kemu::game::world::Position square{};  // MapSquare
    std::uint8_t stack = 0;                // MapSquare
    std::uint8_t container = 0;            // ContainerSlot
    std::uint8_t slot = 0;                 // ContainerSlot: the cell; EquipmentSlot: the slot number
    bool ctrl = false;
    bool operator==(const ItemDragOrigin&) const = default;
};

// The count a drag carries of an item that shows `count`: a fluid keeps its subtype, 0 (empty) included; any
// other item is carried with a count of at least 1. Without a type table nothing counts as a fluid.
std::uint8_t carried_count(const kemu::dat::Things* types, std::uint16_t item, std::uint8_t count);

}  // namespace vandel::app::drag
