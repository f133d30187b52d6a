/*
 * Reads each listed icon file under `states` and decodes it into the cell with the same index; a
 * failed read skips only that row.
 */
#include "client/hud/condition_icons.hpp"

#include "dat/read_file.hpp"
#include "graphics/image.hpp"

namespace vandel::hud::equipment {

ConditionIcons load_condition_icons(const std::filesystem::path& assets) {
    ConditionIcons icons;
    for (std::size_t row = 0; row < condition_icon_files.size(); ++row) {
        const auto bytes = kemu::dat::read_whole_file(assets / "states" / condition_icon_files[row]);
        if (bytes) icons[row] = kemu::graphics::decode_png_to_cell(*bytes);
    }
    return icons;
}

}  // namespace vandel::hud::equipment
