#pragma once
// The spells archive's page and its parts, built from its key and bound to the application (page.cpp); the
// window plugs the page in with the others (pages.hpp). UI thread.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/app/cyclopedia/key.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::cyclopedia {
class CyclopediaFeature;
}

namespace vandel::app::cyclopedia::spells {

// The Archive tab's page: a 688 x 434 column named "archive".
kemu::ui::tree::Element archive_page(const cyclopedia::ArchiveKey& key);
// The spell list's slice in view and its rows.
cyclopedia::Shown<std::tuple<std::uint16_t, std::string, std::uint8_t>> spell_view(const CyclopediaFeature& cyclopedia);
kemu::ui::tree::Element spell_rows(const CyclopediaFeature& cyclopedia);
// The footer's "Assign Spell to Action Bar" on the Archive tab.
std::vector<kemu::ui::tree::Element> archive_footer();

}  // namespace vandel::app::cyclopedia::spells
