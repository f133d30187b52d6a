#pragma once
// The spells archive's controller: a click on a row (a second one within 400 ms says the spell's words, as the
// built-in table has them), the shown rows and the archive's own messages (tags 22 to 29 but the assign, which
// belongs to the application). A row is dragged to an action bar by the toolkit's drag and drop, and by the
// archive's own drag armed from the hit map. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/app/cyclopedia/cyclopedia.hpp"
#include "client/app/cyclopedia/page_env.hpp"

namespace vandel::app {
class Core;
}
namespace vandel::app::cyclopedia {
struct CyclopediaMsg;
}

namespace vandel::app::cyclopedia::spells {

void refresh_spells(ArchiveUi& archive, const kemu::game::cyclopedia::CyclopediaCache& cache);
// The built-in table's row of a cached spell's words; none when the list, the row or the words are missing.
std::optional<std::size_t> spell_index(const kemu::game::cyclopedia::CyclopediaCache& cache, std::uint16_t id);
void click_spell_row(CyclopediaUi& ui, const PageEnv& env, std::uint16_t id);
// Why the footer's assign cannot act: no spell selected, or one whose words the built-in table does not hold;
// none when it can.
std::optional<std::string_view> assign_refusal(const ArchiveUi& archive, const kemu::game::cyclopedia::CyclopediaCache& cache);
// False for the messages that are not the archive's own.
bool apply_archive_msg(CyclopediaUi& ui, const PageEnv& env, const cyclopedia::CyclopediaMsg& msg);

// The archive's own spell drag (spell_drag.cpp). A left press at (x, y) on a row of the hit map, while the
// window shows its list and nothing else claims the pointer, carries that row's built-in spell when its words
// are in the table; the next left release, at (x, y), binds it to the action-bar cell there (unless another
// window is open, the bars are hidden or locked, or a container window covers the point) and ends it.
void arm_spell_drag(app::Core& core, float x, float y);
void drop_spell_drag(app::Core& core, float x, float y);

}  // namespace vandel::app::cyclopedia::spells
