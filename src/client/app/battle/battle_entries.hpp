#pragma once
// ClientApp's names for the entries of the battle list. The record inherits them; each forwards to the feature
// method of the same name (battle_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/app/entries.hpp"

namespace vandel::app::battle {
enum class BattleSort : std::uint8_t;
}

namespace vandel::app::battle {

class BattleEntries : public EntriesBase {
public:
    void ensure_battle_prefs();
    void set_battle_sort(BattleSort sort);
    // The monsters the battle keys step through, in battle-list order.
    std::vector<std::uint32_t> battle_monster_ids();
    bool greet_npc(std::uint32_t creature);
};

}  // namespace vandel::app::battle
