#pragma once
// The bestiary tab's element trees: the page, and the creature page that takes the card grid's place, built from
// its key and the art, and the reads its bound parts make of the application every frame. UI thread.

#include "client/app/cyclopedia/page_keys.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel::app {
class Core;
}
namespace vandel::app::cyclopedia {
struct CyclopediaArt;
}

namespace vandel::app::cyclopedia::bestiary {

// The tab's page, a 688 x 434 column named after the tab.
kemu::ui::tree::Element bestiary_page(const cyclopedia::BestiaryKey& key, const cyclopedia::CyclopediaArt& art);

// `base` with the summary box, the loot caption and the loot well appended.
kemu::ui::widgets::flex::Column creature_page(kemu::ui::widgets::flex::Column base,
                                              const cyclopedia::CreatureKey& key,
                                              const cyclopedia::CyclopediaArt& art);

// Logs where the creature page's summary and its tracker and charm buttons stand, for whoever drives the
// window from outside.
void log_creature_parts(const kemu::ui::tree::Ui& tree);

// The effective offsets of the loot and locations lists: the stored offset within the shown creature's range.
float loot_scroll(const app::Core& core);
float locations_scroll(const app::Core& core);

}  // namespace vandel::app::cyclopedia::bestiary
