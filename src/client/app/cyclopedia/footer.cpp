// The window's footer: the items page's and the archive's own buttons at its start; nothing at its end.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/items/page.hpp"
#include "client/app/cyclopedia/pages.hpp"
#include "client/app/cyclopedia/spells/page.hpp"
#include "client/windows/cyclopedia/cyclopedia.hpp"

namespace vandel::app::cyclopedia {

namespace wc = windows::cyclopedia;

std::vector<kemu::ui::tree::Element> footer_start(const wc::CycKey& key) {
    if (key.tab == wc::CyclopediaTab::Items) return items_footer();
    if (key.tab == wc::CyclopediaTab::Archive) return archive_footer();
    return {};
}
std::vector<kemu::ui::tree::Element> footer_end(const wc::CycKey&) { return {}; }

}  // namespace vandel::app::cyclopedia
