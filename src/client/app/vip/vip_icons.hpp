#pragma once
// The markers a player can give the names of the VIP list: eleven 12 x 12 pictures side by side in
// "viplist/icons.png" (index 0 is "no marker" and has none).

#include <array>
#include <filesystem>
#include <optional>

#include "client/chrome/pixel_art.hpp"

namespace vandel::app::vip {

inline constexpr std::uint32_t vip_icon_side = 12;

using VipIcons = std::array<std::optional<chrome::PixelArt>, 11>;

// Picture i is the cell at (12 i, 0); all are missing when the file cannot be read, and a cell that does
// not decode is missing on its own.
VipIcons load_vip_icons(const std::filesystem::path& assets);

}  // namespace vandel::app::vip
