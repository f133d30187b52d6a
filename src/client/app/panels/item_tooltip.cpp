/*
 * Builds an item's tooltip from its record in the type table: a name line with the count, the
 * traits its flags give, and the id. Without a record the traits are left out and the number
 * stands in for the name.
 */
#include "client/app/panels/item_tooltip.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "dat/things.hpp"

namespace vandel::app::panels {

std::string item_tooltip_text(const kemu::dat::Things& things, std::uint16_t id, std::uint8_t count) {
    namespace flag = kemu::dat::flag;
    const auto* type = things.get(kemu::dat::ThingCategory::Item, id);
    // The type's own name (its market name); a type the table lacks, or one without a name, shows its number.
    const std::string name = type && type->market_name && !type->market_name->empty() ? *type->market_name
                                                                                        : fmt::format("Item #{}", id);
    std::string out = count >= 2 ? fmt::format("{} ({})", name, count) : name;
    if (type) {
        std::vector<std::string> traits;
        if (type->has_flag(flag::container)) traits.emplace_back("container");
        if (type->has_flag(flag::stackable)) traits.emplace_back("stackable");
        // Either flag gives the one word, so it cannot appear twice.
        if (type->has_flag(flag::fluid_container) || type->has_flag(flag::splash)) traits.emplace_back("fluid");
        if (type->has_flag(flag::light)) traits.emplace_back("light");
        if (type->has_flag(flag::blocks_walking)) traits.emplace_back("blocks");
        if (!traits.empty()) {
            // Capitalises the first trait that applies, as in "Stackable, light". The arithmetic
            // relies on each trait starting with a lowercase ASCII letter.
            traits.front()[0] = static_cast<char>(traits.front()[0] - 'a' + 'A');
            out += fmt::format("\n{}", fmt::join(traits, ", "));
        }
    }
    return out + fmt::format("\nID {}", id);
}

}  // namespace vandel::app::panels
