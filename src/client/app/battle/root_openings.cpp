// How the battle list's panel opens: with the character in the world, no creature in view yet. UI thread only.

#include "client/app/battle/battle_feature.hpp"

namespace vandel::app::battle {

void BattleFeature::window_roots(std::vector<RootOpening>& roots) { roots.push_back({"hud/battle", "", false, [] {}}); }

}  // namespace vandel::app::battle
