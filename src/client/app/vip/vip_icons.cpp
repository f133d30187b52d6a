/*
 * Cuts the marker strip into its slots: the file is read once and each slot decodes its own crop
 * of the same bytes, slot 2 starting at x = 24.
 */
#include "client/app/vip/vip_icons.hpp"

#include "dat/read_file.hpp"

namespace vandel::app::vip {

VipIcons load_vip_icons(const std::filesystem::path& assets) {
    VipIcons icons;
    const auto bytes = kemu::dat::read_whole_file(assets / "viplist" / "icons.png");
    if (!bytes) return icons;
    for (std::uint32_t i = 0; i < icons.size(); ++i) {
        icons[i] = chrome::PixelArt::decode(*bytes, kemu::graphics::ImageCrop{vip_icon_side * i, 0, vip_icon_side,
                                                                               vip_icon_side});
    }
    return icons;
}

}  // namespace vandel::app::vip
