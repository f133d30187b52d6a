#pragma once
// ClientApp's names for the entries of the character list. The record inherits them; each forwards to the
// feature method of the same name (charlist_feature.hpp), which the feature host owns. UI thread only.

#include <optional>
#include <string>

#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace vandel::app::charlist {

class CharListEntries : public EntriesBase {
public:
    void play_selected();
    void char_list_escape();
    void back_to_char_list();
    void open_char_window();
};

}  // namespace vandel::app::charlist
