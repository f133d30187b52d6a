#pragma once
// The items page and its parts, built from its key and bound to the application (page.cpp); the window plugs
// the page in with the others (pages.hpp). UI thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/cyclopedia/page_keys.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "game/cyclopedia/detail.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {
class Core;
}

namespace vandel::app::cyclopedia::items {

// The Items tab's page: a 688 x 434 column named "items".
kemu::ui::tree::Element items_page(const cyclopedia::ItemsKey& key);
// The selected item's own value in decimal, or the empty text.
std::string own_value_text(const app::Core& core);
// The category list's slice in view and its rows.
cyclopedia::Shown<std::size_t> category_view(const app::Core& core);
kemu::ui::tree::Element category_rows(const app::Core& core);
// The item list's slice in view and its rows.
cyclopedia::Shown<std::pair<std::uint16_t, std::string>> item_view(const app::Core& core);
kemu::ui::tree::Element item_rows(const app::Core& core);
// One merchant table of `height`: its header, then the offers (none without a detail), or the empty text.
kemu::ui::tree::Element offer_table(std::string_view key, const std::vector<kemu::game::cyclopedia::Offer>* offers,
                                    kemu::ui::strings::Str empty_text, float height);
// The footer's "Manage Containers" on the Items tab.
std::vector<kemu::ui::tree::Element> items_footer();

}  // namespace vandel::app::cyclopedia::items
