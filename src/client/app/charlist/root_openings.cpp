// How the character list opens: the login server's list of an account with characters in two worlds and
// premium days left, full-screen after a login and as a window over the game. UI thread only.

#include "client/app/charlist/charlist_feature.hpp"
#include "protocol/login.hpp"

namespace vandel::app::charlist {

namespace {

kemu::protocol::login::CharacterList account_list() {
    kemu::protocol::login::CharacterList list;
    list.characters = {{"Aldric", "Velmora", std::nullopt, 1, 7172},
                       {"Brisa", "Velmora", std::nullopt, 1, 7172},
                       {"Marcus Aurelianus", "Stonecrest", std::nullopt, 1, 7172}};
    list.premium_days = 5;
    return list;
}

}  // namespace

void CharListFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"charlist", "full screen", true, [this] { character_list(account_list()); }});
    roots.push_back({"charlist", "window", false, [this] {
                         characters = account_list().characters;
                         premium_days = 5;
                         open_char_window();
                     }});
}

}  // namespace vandel::app::charlist
