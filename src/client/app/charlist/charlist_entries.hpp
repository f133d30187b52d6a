#pragma once
// ClientApp's names for the entries of the character list. The record inherits them; each forwards to the
// feature (charlist_feature.hpp), which the feature host owns. UI thread only.

#include <cstddef>
#include <cstdint>

namespace vandel::app::charlist {

class CharListFeature;

class CharListEntries {
public:
    void play_selected();
    void char_list_escape();
    void char_row_clicked(std::size_t index);
    void scroll_char_list(std::int32_t delta);
    void keep_selection_visible();
    void tick_waiting_list();

    // Set once when the features are declared.
    CharListFeature* charlist = nullptr;
};

}  // namespace vandel::app::charlist
