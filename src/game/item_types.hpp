#pragma once
// Item type lookups shared by the pure rules of the game state: an id outside the item table or on a
// placeholder entry has no type, and every flag test on it is false.

#include <cstdint>

#include "dat/things.hpp"

namespace kemu::game {

inline const dat::ThingType* item_type(const dat::Things& things, std::uint16_t id) {
    return things.get(dat::ThingCategory::Item, id);
}

inline bool item_has_flag(const dat::Things& things, std::uint16_t id, unsigned flag) {
    const dat::ThingType* type = item_type(things, id);
    return type != nullptr && type->has_flag(flag);
}

}  // namespace kemu::game
