#pragma once
// ClientApp's names for the entries of the character list. The record inherits them; each forwards to the
// feature method of the same name (charlist_feature.hpp), which the feature host owns. UI thread only.

#include <optional>
#include <string>

#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace kemu::protocol::login {
struct CharacterList;
}

namespace vandel::app::charlist {

class CharListEntries : public EntriesBase {
public:
    std::optional<std::string> on_char_list_with(kemu::protocol::login::CharacterList list);
    void play_selected();
    void char_list_escape();
    void finish_pending_logout();
    void back_to_char_list();
    void open_char_window();
};

}  // namespace vandel::app::charlist
