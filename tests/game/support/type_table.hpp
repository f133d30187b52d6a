#pragma once
// A small item type table written per test: each test names the few item types it needs with their
// flags and properties; every other id up to the last one is a type without flags, ids below 100 are
// placeholders.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "dat/things.hpp"

namespace kemu::game::testing {

struct ItemSpec {
    std::uint16_t id = 0;
    std::vector<unsigned> flags = {};
    std::optional<std::uint16_t> ground_speed = std::nullopt;
    std::optional<std::uint16_t> elevation = std::nullopt;
    std::optional<std::uint16_t> minimap_color = std::nullopt;
    std::uint8_t width = 1, height = 1;
    std::uint8_t pattern_x = 1, pattern_y = 1, pattern_z = 1;
};

inline dat::ThingType item_spec_type(const ItemSpec& spec) {
    dat::ThingType t;
    t.id = spec.id;
    for (const unsigned f : spec.flags) t.flags |= std::uint64_t{1} << f;
    t.ground_speed = spec.ground_speed;
    t.elevation = spec.elevation;
    t.minimap_color = spec.minimap_color;
    t.width = spec.width, t.height = spec.height;
    t.pattern_x = spec.pattern_x, t.pattern_y = spec.pattern_y, t.pattern_z = spec.pattern_z;
    return t;
}

inline dat::Things item_table(std::initializer_list<ItemSpec> specs) {
    dat::Things things;
    auto& items = things.lists[std::size_t(dat::ThingCategory::Item)];
    std::uint16_t last = 100;
    for (const ItemSpec& s : specs) last = std::max(last, s.id);
    for (std::uint32_t id = 0; id <= last; ++id) {
        dat::ThingType t;
        t.id = static_cast<std::uint16_t>(id);
        t.placeholder = id < 100;
        items.push_back(t);
    }
    for (const ItemSpec& s : specs) {
        items[s.id] = item_spec_type(s);
        items[s.id].placeholder = s.id < 100;
    }
    return things;
}

}  // namespace kemu::game::testing
