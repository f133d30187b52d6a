/*
 * Finds where a sprite cell sits within a type, tells a few item ids apart as fields, and turns
 * parse errors into readable text.
 */
#include "dat/things.hpp"
#include "base/assets_dir.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace kemu::dat {

std::size_t ThingType::sprite_index(std::size_t w, std::size_t h, std::size_t layer, std::size_t x, std::size_t y,
                                    std::size_t z, std::size_t phase) const {
    // Mixed-radix number with the phase most significant. With width 2, height 2 and one of the
    // rest, w 1, h 1, phase 1 gives (1 * 2 + 1) * 2 + 1 = 7.
    return ((((((phase * pattern_z + z) * pattern_y + y) * pattern_x + x) * layers + layer) * height + h) * width) + w;
}

bool ThingType::is_unflagged_field() const {
    static constexpr std::array<std::uint16_t, 8> field_ids{2118, 2119, 2121, 2122, 2123, 2124, 2126, 2127};
    // Each category numbers its types separately, so an outfit with id 2118 must not match.
    return category == ThingCategory::Item && std::ranges::find(field_ids, id) != field_ids.end();
}

std::string to_string(const DatError& error) {
    struct Text {
        std::string operator()(const DatError::Io& e) const { return fmt::format("io error: {}", e.message); }
        std::string operator()(const DatError::UnexpectedEnd& e) const {
            return fmt::format("unexpected end of dat data at offset {}", e.offset);
        }
        std::string operator()(const DatError::TooManySprites& e) const {
            return fmt::format("thing {} declares too many sprites ({})", e.id, e.count);
        }
        std::string operator()(const DatError::TrailingBytes& e) const {
            return fmt::format("{} trailing bytes after parse (desync)", e.left);
        }
    };
    // Text needs an overload for each alternative; a new one without it fails to compile.
    return std::visit(Text{}, error.value);
}

std::filesystem::path default_dat_path() { return base::asset_path("things/800/Velka.dat"); }

}  // namespace kemu::dat
