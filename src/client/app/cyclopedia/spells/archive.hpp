#pragma once
// The spells archive's controller: a click on a row (a second one within 400 ms says the spell's words, as the
// built-in table has them), the shown rows and the archive's own messages (tags 22 to 29 but the assign, which
// belongs to the application). A row is dragged to an action bar by the toolkit's drag and drop. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "client/app/cyclopedia/cyclopedia.hpp"
#include "client/app/cyclopedia/page_env.hpp"

namespace vandel::ui_host {
struct CyclopediaMsg;
}

namespace vandel::app::cyclopedia {

void refresh_spells(ArchiveUi& archive, const kemu::game::cyclopedia::CyclopediaCache& cache);
// The built-in table's row of a cached spell's words; none when the list, the row or the words are missing.
std::optional<std::size_t> spell_index(const kemu::game::cyclopedia::CyclopediaCache& cache, std::uint16_t id);
void click_spell_row(CyclopediaUi& ui, const PageEnv& env, std::uint16_t id);
// False for the messages that are not the archive's own.
bool apply_archive_msg(CyclopediaUi& ui, const PageEnv& env, const ui_host::CyclopediaMsg& msg);

}  // namespace vandel::app::cyclopedia
