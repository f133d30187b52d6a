// The window's footer: the page's own items at its start (the items page's and the archive's buttons, the
// charm and house notices), and the charm and house buttons at its end, right of the spacer and left of Back.

#include "client/app/cyclopedia/charms/page.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/items/page.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/spells/page.hpp"
#include "client/app/cyclopedia/window_parts.hpp"

namespace vandel::app::cyclopedia {


std::vector<kemu::ui::tree::Element> footer_start(const cyclopedia::CycKey& key) {
    std::vector<kemu::ui::tree::Element> items;
    switch (key.tab) {
        case cyclopedia::CyclopediaTab::Items: return items::items_footer();
        case cyclopedia::CyclopediaTab::Archive: return spells::archive_footer();
        case cyclopedia::CyclopediaTab::Charms:
            if (key.charms) items.push_back(charms::notice_label());
            break;
        case cyclopedia::CyclopediaTab::Houses:
            if (key.houses) items.push_back(houses::house_notice_label());
            break;
        case cyclopedia::CyclopediaTab::Bestiary: break;
    }
    return items;
}

std::vector<kemu::ui::tree::Element> footer_end(const cyclopedia::CycKey& key) {
    if (key.charms) return charms::footer_buttons(*key.charms);
    if (key.houses) return houses::footer_buttons(*key.houses);
    return {};
}

}  // namespace vandel::app::cyclopedia
