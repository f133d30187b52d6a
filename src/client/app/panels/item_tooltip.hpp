#pragma once
// What the pointer's tooltip says about an item.

#include <cstdint>
#include <string>

namespace kemu::dat {
struct Things;
}

namespace vandel::app::panels {

// The name line (the type's market name; "Item #<id>" for an id the table lacks, an empty placeholder or a
// type without a name; "<name> (<count>)" from a count of 2), a line of the type's traits when it has any,
// and "ID <id>".
std::string item_tooltip_text(const kemu::dat::Things& things, std::uint16_t id, std::uint8_t count);

}  // namespace vandel::app::panels
