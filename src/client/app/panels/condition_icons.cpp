/*
 * Fills one icon slot per condition row, so a slot's index is also its index in condition_rows; a
 * failed read skips only that row.
 */
#include "client/app/panels/condition_icons.hpp"

#include "dat/read_file.hpp"
#include "graphics/image.hpp"

namespace vandel::app::panels {

ConditionIcons load_condition_icons(const std::filesystem::path& assets) {
    ConditionIcons icons;
    for (std::size_t row = 0; row < condition_rows.size(); ++row) {
        const auto bytes = kemu::dat::read_whole_file(assets / "states" / condition_rows[row].icon_file);
        if (bytes) icons[row] = kemu::graphics::decode_png_to_cell(*bytes);
    }
    return icons;
}

}  // namespace vandel::app::panels
