#pragma once
// Fixtures for decoder tests: a byte builder for server messages and a tiny item type table.

#include <cstdint>
#include <string_view>
#include <vector>

#include "dat/things.hpp"

namespace kemu::game::testing {

using Bytes = std::vector<std::uint8_t>;

// Builds a message little-endian, as the server writes it.
class Wire {
public:
    Wire& u8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    Wire& u16(std::uint16_t v) { return u8(std::uint8_t(v)).u8(std::uint8_t(v >> 8)); }
    Wire& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    Wire& u64(std::uint64_t v) { return u32(std::uint32_t(v)).u32(std::uint32_t(v >> 32)); }
    Wire& position(std::uint16_t x, std::uint16_t y, std::uint8_t z) { return u16(x).u16(y).u8(z); }
    Wire& str(std::string_view s) {
        u16(std::uint16_t(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    Wire& raw(const Bytes& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); return *this; }
    Bytes bytes() const { return m_bytes; }
    operator Bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Item ids of the fixture table: below 100 placeholders (50 carries a stray stackable flag, which a
// placeholder must not honour); 100 a plain ground; 101 stackable; 102 a fluid
// container; 103 a splash; 104 chargeable. The table ends at 105.
namespace item {
inline constexpr std::uint16_t placeholder = 50;
inline constexpr std::uint16_t ground = 100;
inline constexpr std::uint16_t stackable = 101;
inline constexpr std::uint16_t fluid = 102;
inline constexpr std::uint16_t splash = 103;
inline constexpr std::uint16_t chargeable = 104;
inline constexpr std::uint16_t past_table = 105;
}  // namespace item

inline dat::Things tiny_things() {
    dat::Things things;
    auto& items = things.lists[std::size_t(dat::ThingCategory::Item)];
    for (std::uint16_t id = 0; id < item::past_table; ++id) {
        dat::ThingType t;
        t.id = id;
        t.placeholder = id < 100;
        items.push_back(t);
    }
    items[item::placeholder].flags = std::uint64_t{1} << dat::flag::stackable;
    items[item::ground].flags = std::uint64_t{1} << dat::flag::ground;
    items[item::stackable].flags = std::uint64_t{1} << dat::flag::stackable;
    items[item::fluid].flags = std::uint64_t{1} << dat::flag::fluid_container;
    items[item::splash].flags = std::uint64_t{1} << dat::flag::splash;
    items[item::chargeable].flags = std::uint64_t{1} << dat::flag::chargeable;
    return things;
}

}  // namespace kemu::game::testing
