#pragma once
// ClientApp's names for the entries of the battle list. The record inherits them; each forwards to the feature
// (battle_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::hud::battle {
struct BattleEntry;
enum class BattleSort : std::uint8_t;
}
namespace vandel::hud::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::battle {

class BattleFeature;
struct ListSource;
struct State;

class BattleEntries {
public:
    void ensure_battle_prefs();
    void edit_battle_prefs(const std::function<void(State&)>& change);
    void set_battle_sort(hud::battle::BattleSort sort);
    void set_battle_order(std::uint8_t order);
    std::vector<hud::battle::BattleEntry> battle_list_now();
    std::optional<ListSource> battle_list_source();
    std::vector<hud::battle::BattleEntry> battle_list_from(const ListSource& source);
    // Run each frame before the panel roots.
    void refresh_battle_list();
    // The monsters the battle keys step through, in battle-list order.
    std::vector<std::uint32_t> battle_monster_ids();
    bool greet_npc(std::uint32_t creature);
    void open_battle_sort_menu();
    std::uint64_t battle_content_key() const;
    kemu::ui::tree::Element battle_body(const hud::dock_panel::PanelKey& key) const;
    void decorate_battle_frame(hud::dock_panel::DockPanel& frame) const;
    void refresh_battle_hits(const kemu::ui::tree::Ui& tree);

    // Set once when the features are declared.
    BattleFeature* battle = nullptr;
};

}  // namespace vandel::app::battle
