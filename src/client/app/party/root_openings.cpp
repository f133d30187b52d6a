// How the party panel opens: the character in a party it leads, with a member and an invited player. UI thread
// only.

#include "client/app/core.hpp"
#include "client/app/party/party_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::party {

void PartyFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"hud/party", "", false, [this] {
                         core.change_ui_game([](kemu::game::GameState& s) {
                             kemu::game::PartyState party;
                             party.key = 1;
                             kemu::game::PartyMember self;
                             self.id = s.player_id;
                             self.name = "Aldric";
                             self.leader = true;
                             self.self_mark = true;
                             kemu::game::PartyMember member;
                             member.id = 0x10000007;
                             member.name = "Marcus Aurelianus";
                             party.members = {self, member};
                             party.invitations = {{0x10000008, "Brisa"}};
                             s.social.edit().parties[1] = party;
                         });
                     }});
}

}  // namespace vandel::app::party
