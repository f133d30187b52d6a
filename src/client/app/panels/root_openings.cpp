// How the panels' roots open: the equipment, vitals, skills and loot panels with the character in the world,
// its stats, skills, worn items and quick-loot pouches as the server reports them. UI thread only.

#include "client/app/core.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::panels {

void PanelsFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto character = [this] {
        core.change_ui_game([](kemu::game::GameState& s) {
            kemu::game::PlayerStats stats;
            stats.experience = 4'200'000;
            stats.level = 80;
            stats.level_percent = 30;
            stats.hp = 900;
            stats.max_hp = 1000;
            stats.mana = 300;
            stats.max_mana = 400;
            stats.soul = 100;
            stats.capacity = 1450;
            stats.magic_level = 30;
            stats.magic_level_percent = 40;
            s.stats = stats;
            std::array<kemu::game::SkillLevel, 7> skills{};
            for (std::uint8_t i = 0; i < 7; ++i) skills[i] = {static_cast<std::uint8_t>(60 + i), static_cast<std::uint8_t>(i * 10)};
            s.skills = skills;
            s.belongings.edit().inventory = {{1, kemu::game::InventoryItem{2457, 1}}, {3, kemu::game::InventoryItem{2854, 1}},
                                             {6, kemu::game::InventoryItem{2400, 1}}, {10, kemu::game::InventoryItem{2148, 87}}};
            kemu::game::LootContainers loot;
            loot.slots = {2854, std::nullopt, 1988, std::nullopt, 2854};
            loot.flag = true;
            s.quick_loot = loot;
        });
    };
    for (const char* root : {"hud/equipment", "hud/vitals", "hud/skills", "hud/loot"}) roots.push_back({root, "", false, character});
}

}  // namespace vandel::app::panels
