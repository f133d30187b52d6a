#pragma once
// Where each tab's page plugs into the cyclopedia window: the page of a Ready tab is built from its part of the
// window key, and may add items to the window's footer (left of the spacer, and right of it before Back). A page
// whose own work has not arrived yet stands in with its caption and the size of the list it would show, and adds
// no footer item (a button that would do nothing is left out). UI thread.

#include <vector>

#include "client/app/cyclopedia/cyclopedia_art.hpp"
#include "client/app/cyclopedia/key.hpp"
#include "ui/tree.hpp"

namespace vandel::app::cyclopedia {

// Each a 688 x 434 column named after its tab ("items", "archive", ...); the items, archive and charms pages are
// items::items_page, spells::archive_page and charms::charms_page.
kemu::ui::tree::Element bestiary_page(const BestiaryKey& key,
                                      const CyclopediaArt& art);
kemu::ui::tree::Element houses_page(const HousesKey& key);

// The footer items of the current tab's page, left and right of the spacer.
std::vector<kemu::ui::tree::Element> footer_start(const CycKey& key);
std::vector<kemu::ui::tree::Element> footer_end(const CycKey& key);

}  // namespace vandel::app::cyclopedia
