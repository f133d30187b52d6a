#pragma once
// The battle list as a feature of the application: its filters and order as the record "battle" holds them for the
// character in play, the entries rebuilt each frame with their ages (`State`, battle.hpp), the panel's body, frame
// and messages, the rows' hits, the monster order of the next- and previous-target keys, and greeting a nearby
// NPC. The core reaches it through the feature host; ClientApp's battle list entries forward here; the Map View
// panel paints its entries. UI thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/app/battle/battle.hpp"
#include "client/app/battle/battle_msg.hpp"
#include "client/app/battle/outfit_bounds.hpp"
#include "client/app/feature.hpp"

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::battle {

class BattleFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The panel's messages (app/battle/battle_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The ages and numbers belong to the session; the record is read again on return.
    void leave_game() override;
    // The battle panel (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // Reads the record "battle" once per character.
    void ensure_battle_prefs();
    // The one save path of every change: loads the record first, changes, saves; a failed save is logged.
    void edit_battle_prefs(const std::function<void(State&)>& change);
    void set_battle_sort(BattleSort sort);
    void set_order(std::uint8_t order);
    // The list as the panel's filters and order give it now (ages advance); empty without a known map.
    std::vector<BattleEntry> list_now();
    // What the list would be made from now (the clock read once); none without a known map.
    std::optional<ListSource> list_source();
    // The list of that source; its ages advance to the source's millisecond.
    std::vector<BattleEntry> list_from(const ListSource& source);
    // Each frame before the panel roots: the entries, then the panel's scroll kept inside them.
    void refresh_list();
    // The same, while in the world: the dock's refresh before its panel roots.
    void refresh_in_world();
    // The monsters the battle keys step through, in battle-list order.
    std::vector<std::uint32_t> battle_monster_ids();
    // True exactly for an NPC id; greets it ("hi" in the NPCs channel) when it stands within 3 squares.
    bool greet_npc(std::uint32_t creature);
    // The panel's filter toggles, sort direction and sort menu.
    void apply(const BattleMsg& msg);
    void open_sort_menu();
    std::uint64_t content_key() const;
    kemu::ui::tree::Element body(const chrome::dock_panel::PanelKey& key) const;
    // The title count and the sort button of the panel's frame.
    void decorate_frame(chrome::dock_panel::DockPanel& frame) const;
    void refresh_hits(const kemu::ui::tree::Ui& tree);

    // ---- Its steps in the mouse routes (app/features.cpp; battle_app.cpp)
    // The creature of the last frame's row under the point.
    std::optional<std::uint32_t> row_creature_at(float x, float y) const;
    // A click on a row: Shift looks, Ctrl follows, else attacks.
    bool click_on_row(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on a row without Ctrl or Shift: an NPC is greeted when near, anyone else gets a menu.
    bool right_click_on_row(kemu::platform::Modifiers modifiers, float x, float y);
    // Both buttons on a row look at its creature.
    bool both_buttons_on_row(float x, float y);

    State list;
    // The rows' picture bounds, kept across frames for the panel painter.
    OutfitBounds outfit_bounds;
};

}  // namespace vandel::app::battle
