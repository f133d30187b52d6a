// ClientApp's character-list entries, each forwarded to the feature. UI thread only.

#include "client/app/charlist/charlist_entries.hpp"

#include "client/app/charlist/charlist_feature.hpp"

namespace vandel::app::charlist {

void CharListEntries::play_selected() { charlist->play_selected(); }

void CharListEntries::char_list_escape() { charlist->escape(); }

void CharListEntries::char_row_clicked(std::size_t index) { charlist->row_clicked(index); }

void CharListEntries::scroll_char_list(std::int32_t delta) { charlist->scroll(delta); }

void CharListEntries::keep_selection_visible() { charlist->keep_selection_visible(); }

void CharListEntries::tick_waiting_list() { charlist->tick_waiting_list(); }

}  // namespace vandel::app::charlist
