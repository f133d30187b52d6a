#pragma once
// Where each tab's page plugs into the cyclopedia window: the page of a Ready tab is built from its part of the
// window key, and may add items to the window's footer (left of the spacer, and right of it before Back). A page
// whose own work has not arrived yet stands in with its caption and the size of the list it would show, and adds
// no footer item (a button that would do nothing is left out). UI thread.

#include <vector>

#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::cyclopedia {

// Each page is a 688 x 434 column named after its tab ("items", "archive", ...), built in its tab's folder:
// items::items_page, bestiary::bestiary_page, spells::archive_page, charms::charms_page, houses::houses_page.

// The footer items of the current tab's page, left and right of the spacer.
std::vector<kemu::ui::tree::Element> footer_start(const CycKey& key);
std::vector<kemu::ui::tree::Element> footer_end(const CycKey& key);

}  // namespace vandel::app::cyclopedia
