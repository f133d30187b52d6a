#pragma once
// The in-game frame as a feature of the application: the HUD pass that frames the in-game screen and paints the
// HUD's roots at their fixed places, the two trackers' roots, the top bar's rows of the character in play, and
// the top menu with its sixteen toggles and its overflow menu, which counts as an open window. ClientApp's HUD
// frame entries forward here (hud_frame_entries.hpp). UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/hud_frame/topbar.hpp"
#include "client/app/hud_frame/topmenu_key.hpp"
#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/app/hud_frame/topmenu_toggles.hpp"
#include "client/app/hud_frame/tracker_keys.hpp"
#include "client/persist/records.hpp"
#include "graphics/color.hpp"
#include "graphics/hud_layout.hpp"

namespace kemu::ui::tree {
class Ui;
}
namespace kemu::ui::tokens {
struct PanelStyle;
}
namespace vandel::frame {
struct FrameCtx;
}

namespace vandel::app::hud_frame {

class HudFrameFeature final : public CoreFeature {
public:
    explicit HudFrameFeature(Core& core);

    // The top menu's toggles (app/hud_frame/topmenu_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The HUD's area, the top menu and the trackers (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    bool window_open() const override { return more_menu_open; }

    // ---- The HUD's regions (layout.cpp)
    // The HUD's regions for a window of this size.
    kemu::graphics::HudLayout hud(float width, float height) const;
    // The strip settings of the HUD (action bars, top bar, top menu), shared by `hud` and the minimum width.
    kemu::graphics::HudStrips hud_strips() const;
    // The frame's housekeeping: the window never gets narrower than the HUD with one column on each side,
    // nor than 800 x 640.
    void keep_window_min_width(kemu::base::SteadyTime now);

    // ---- The HUD pass (render_hud.cpp)
    // The whole pass, once per in-game frame between the action bars and the modal band.
    void render_hud(frame::FrameCtx& ctx, const kemu::ui::tokens::PanelStyle& style, kemu::base::SteadyTime now);
    // The same, as the frame's hand-over to the UI takes it: with the panel style of the client's theme.
    void hud_pass(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    // The frame's hand-over to the UI: the top bar's rectangle of this frame, when it is on and the character
    // has its preferences.
    void place_topbar(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    // The side's Big Slot rectangle while no shown item sits in it.
    std::optional<kemu::graphics::Rect> empty_big_slot(bool left_side) const;
    // The eight side-panel roots, floating ones in their own band at their opacity.
    void paint_hud_panel_roots();
    void draw_party_invite_banner(const kemu::graphics::Rect& map_view);
    void draw_resize_grips();

    // ---- The trackers (trackers.cpp)
    void draw_quest_tracker(kemu::base::SteadyTime now);
    void draw_bestiary_tracker(kemu::base::SteadyTime now);
    void close_tracker_root(std::string_view id);
    // The trackers' rows: the tracked missions laid out, the tracked creatures. Empty until the quest log and
    // the cyclopedia bring them.
    std::vector<TrackedMission> quest_tracker_rows() const;
    std::vector<TrackerRow> tracker_rows() const;

    // ---- The top bar (topbar_prefs.cpp): its rows of the character in play, read once per character and
    //      cached; a failed save is retried on the next frame.
    void ensure_topbar_prefs();
    // Its step in the right click's route (app/features.cpp): the top bar's own menu, unless a modal or a
    // container window stands there.
    bool right_click_topbar_menu(kemu::platform::Modifiers modifiers, float x, float y);
    std::optional<TopbarPrefs> current_topbar_prefs() const;
    void toggle_topbar_row(std::size_t row);
    void save_topbar_prefs();

    // ---- The top menu (topmenu_app.cpp): its key, absent while the bar is not shown; the bar's and the in-game
    //      roots kept in step; the panels' toggles, its own among the toggles' owners.
    std::optional<TopMenuKey> topmenu_key() const;
    void sync_topmenu_root(kemu::ui::tree::Ui& tree);
    // After the interface took an event: whether the overflow menu is open now. Never ends the steps that
    // follow the interface.
    bool note_more_menu(const kemu::platform::InputEvent& event);
    // A panel's toggle: the live settings' flag of the panel, a docked panel fitted in again when it comes back.
    bool panel_shown(ToggleId id) const;
    void toggle_panel(ToggleId id);
    void apply(const TopMenuToggle& msg);
    // The rectangle of the top menu's root (or its overflow menu) holds the point.
    bool over_topmenu(float x, float y) const;

    // The top bar's rows, and the character they were read for; a save that failed waits for the next frame
    // and is logged once.
    std::optional<TopbarPrefs> topbar_prefs;
    std::optional<persist::CharacterKey> topbar_prefs_owner;
    bool topbar_save_pending = false;
    bool topbar_save_failed_logged = false;
    // The top bar's rectangle of the last frame, for right-click routing; none while it is off.
    std::optional<kemu::graphics::Rect> topbar_rect;
    // The keys the trackers' roots were last built from.
    std::optional<QuestTrackerKey> quest_tracker_key;
    std::optional<BestiaryTrackerKey> bestiary_tracker_key;
    // The bestiary tracker's visible rows and their creatures, for its pointer handlers.
    std::vector<std::pair<kemu::graphics::Rect, std::uint16_t>> bestiary_row_hits;
    // The key the top menu's root was last built from.
    std::optional<TopMenuKey> topmenu_root_key;
    // Each toggle's owner: what shows its button pressed and what a click on it does.
    TopMenuToggles toggles;
    // Whether the action bars show (the top menu's action bars toggle), and whether the top menu itself is hidden (its
    // shortcut; the map then shows the frame rate and ping labels itself).
    bool top_menu_action_bars = true;
    bool top_menu_hidden = false;
    // The top menu's shortcut: the menu hides, or shows again, its bar at once.
    void toggle_top_menu();
    // The top menu's overflow menu is open.
    bool more_menu_open = false;
    // The window's minimum width last applied.
    std::optional<std::uint32_t> min_width_applied;
};

}  // namespace vandel::app::hud_frame
