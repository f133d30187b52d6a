// ClientApp's character-list entries, each forwarded to the feature. UI thread only.

#include "client/app/charlist/charlist_entries.hpp"

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::charlist {

void CharListEntries::play_selected() { entries_core().feature<CharListFeature>().play_selected(); }

void CharListEntries::char_list_escape() { entries_core().feature<CharListFeature>().char_list_escape(); }

void CharListEntries::back_to_char_list() { entries_core().feature<CharListFeature>().back_to_char_list(); }

void CharListEntries::open_char_window() { entries_core().feature<CharListFeature>().open_char_window(); }

}  // namespace vandel::app::charlist
