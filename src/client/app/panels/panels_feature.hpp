#pragma once
// The HUD panels as a feature of the application: the equipment, vitals, skills and loot panels' bodies with
// their bound values, their tooltips and the points they answer for (a slot, a pouch), the skills panel's rows
// with the experience tracker behind them and the bars the player hid, the condition icons the HUD draws, and what
// the panels' buttons and messages do (the combat modes, Stop, the outfit and the store). The combat modes
// themselves are the world merge's, held by the core. It reaches the core, the dock and the other features
// through their own types; ClientApp's panel entries forward here (panels_entries.hpp). UI thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/panels/condition_icons.hpp"
#include "client/app/panels/skills.hpp"
#include "client/app/panels/vitals_panel.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "graphics/color.hpp"

namespace kemu::ui::tree {
class Element;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::panels {

class PanelsFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The side panels' messages (chrome/dock_panel/panel_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;

    // ---- Equipment and vitals (equipment_app.cpp)
    // The screen frame of a shown panel, none while it is switched off or not laid out.
    std::optional<kemu::graphics::Rect> shown_panel_frame(std::uint64_t panel) const;
    // The slot number under a screen point of the shown equipment panel.
    std::optional<std::uint8_t> equipment_slot_at(float x, float y) const;
    // The player's condition bits while its stats are known, else 0.
    std::uint16_t condition_bits() const;
    // The panel bodies inside their frames.
    kemu::ui::tree::Element equipment_body(const chrome::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element vitals_body(const chrome::dock_panel::PanelKey& key) const;
    // Where the vitals bars stand in a frame that high, at the text size in use, and what of it rebuilds the body.
    VitalsBars vitals_bars(float frame_height) const;
    std::uint64_t vitals_content_key() const;

    // ---- Skills (skills_app.cpp): the body, and what rebuilds it besides the frame (the shape of the rows).
    kemu::ui::tree::Element skills_body(const chrome::dock_panel::PanelKey& key) const;
    std::uint64_t skills_content_key() const;
    // The frame's housekeeping: this frame's rows, and the panel's scroll kept inside their content.
    void fit_skill_rows(kemu::base::SteadyTime now);
    // The frame's hand-over to the UI: the experience rate's sample of this frame, and the chase that holding
    // Space starts.
    void sample_experience(frame::FrameCtx& ctx, kemu::base::SteadyTime now);

    // ---- Loot (loot_app.cpp)
    kemu::ui::tree::Element loot_body(const chrome::dock_panel::PanelKey& key) const;
    // 1 once the game's loot is there to show, else 0: the panel's root is rebuilt when it arrives.
    std::uint64_t loot_content_key() const;
    // The loot panel's title count and help button.
    void decorate_loot_frame(chrome::dock_panel::DockPanel& panel) const;
    // The loot-drop category under a screen point, none off the pouches.
    std::optional<std::uint8_t> loot_drop_category(float x, float y) const;
    // The frame's housekeeping: a container item dragged from a slot can be dropped on a loot category row.
    void offer_loot_drop(kemu::base::SteadyTime now);
    // A click on a loot pouch asks the server to open its container; true when a pouch was under the point.
    bool click_loot_pouch(bool right, float x, float y);
    // ---- Its steps in the mouse routes (app/features.cpp; loot_app.cpp, equipment_app.cpp)
    // A loot pouch takes a click, whether or not it sends anything; a right click opens its container.
    bool click_on_loot_pouch(kemu::platform::Modifiers modifiers, float x, float y);
    bool right_click_on_loot_pouch(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on an equipment slot holding an item uses it, or starts the crosshair for one used with a
    // target.
    bool right_click_uses_equipment(kemu::platform::Modifiers modifiers, float x, float y);
    // A dragged item released over a quick-loot category makes it that category's loot container, when it is
    // a container taken from a container window or an equipment slot and quick loot is on; over an equipment
    // slot it moves there.
    bool drop_on_loot_category(LeftRelease& release);
    bool drop_on_equipment(LeftRelease& release);
    // Where a drag from the point would start: an equipment slot there decides, by the item it holds or by
    // nothing.
    bool drag_origin_in_slot(bool ctrl, float x, float y, std::optional<drag::ItemDragOrigin>& origin) const;

    // ---- Tooltips (panel_tooltips.cpp)
    // The tooltips of the skills, condition, vitals and loot panels under a point, in that order, and how
    // long the pointer rests before one shows.
    std::optional<std::string> panel_tooltip_at(float x, float y) const;
    // The condition icons' tooltips wait the longer rest.
    bool slow_tooltip_at(float x, float y) const override;
    // The equipment, vitals, skills and loot panels (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // The same as the application tooltip's sources; then the item in the equipment slot under the point,
    // which, as every later source, needs the item types.
    bool panel_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    bool equipment_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;

    // ---- Messages (panel_msgs.cpp)
    // The side panels' messages (collapse, close, scroll, their buttons and rows).
    void apply_panel_message(const chrome::dock_panel::PanelMsg& msg);

    // ---- Combat modes (combat_app.cpp)
    // A button of the equipment panel (0-2 fight, 3 chase, 4 secure; beyond 4 nothing), the two shortcuts.
    // Offline nothing changes and the player is told nothing was sent.
    void press_combat_button(std::uint64_t index);
    void cycle_fight_mode();
    void toggle_chase_mode();
    // Holding Space for 700 ms starts chasing the attack target; polled on every redraw.
    void poll_space_chase(kemu::base::SteadyTime now);
    // Forgets the attack and follow targets and tells the server to stop.
    void stop_actions();
    // The mapper's stop key: stop_actions. True when the action was the stop key's.
    bool stop_key(const kemu::input::Action& action);

    // The skills panel: the experience tracker, this frame's rows and the rows whose bar the player hid (for
    // the run, never saved).
    ExpTracker exp_tracker;
    std::vector<SkillRow> skill_rows;
    HiddenBars hidden_skill_bars;
    // The condition pictures of the equipment panel's strip and the top bar; loaded with the renderer on every
    // resume.
    ConditionIcons condition_icons;
};

}  // namespace vandel::app::panels
