#pragma once
// ClientApp's names for the entries of the character list. The record inherits them; each forwards to the
// feature method of the same name (charlist_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace vandel::app::charlist {

class CharListEntries : public EntriesBase {
public:
    void play_selected();
    void char_list_escape();
    // The list's keys that no window took.
    void char_list_keys(const kemu::platform::InputEvent& event);
};

}  // namespace vandel::app::charlist
