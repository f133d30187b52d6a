#pragma once
// The application: the core (core.hpp) with every feature's names over it (each feature's entries, one-line
// forwards to the feature's own type), the steps only the whole application takes (input routing, the frame
// build, the session's life, the UI host) and the platform layer's lifecycle handler. Features reach the core
// and one another through app::Core, not through this header. Everything here runs on the UI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/app/battle/battle_entries.hpp"
#include "client/app/charlist/charlist_entries.hpp"
#include "client/app/chat/chat_entries.hpp"
#include "client/app/containers/containers_entries.hpp"
#include "client/app/context_menu/context_menu_entries.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_entries.hpp"
#include "client/app/dialogs/dialogs_entries.hpp"
#include "client/app/dock/dock_entries.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/app/hotkeys/hotkeys_entries.hpp"
#include "client/app/hud_frame/hud_frame_entries.hpp"
#include "client/app/item_selector/item_selector_entries.hpp"
#include "client/app/login/login_entries.hpp"
#include "client/app/map_pick/map_pick_entries.hpp"
#include "client/app/market/market_entries.hpp"
#include "client/app/minimap/minimap_entries.hpp"
#include "client/app/options/options_entries.hpp"
#include "client/app/outfit/outfit_entries.hpp"
#include "client/app/panels/panels_entries.hpp"
#include "client/app/quests/quests_entries.hpp"
#include "client/app/reports/reports_entries.hpp"
#include "client/app/session/quit.hpp"
#include "client/app/store/store_entries.hpp"
#include "client/app/update_gate/update_gate_entries.hpp"
#include "client/app/vip/vip_entries.hpp"
#include "client/app/walk/walk_entries.hpp"
#include "client/app/world_merge/world_merge.hpp"
#include "client/ui_bridge/ui_msg.hpp"
#include "game/game_state.hpp"
#include "platform/app_handler.hpp"

namespace kemu::graphics {
class DevicePreparation;
}
namespace kemu::ui::input {
struct BandRange;
}
namespace vandel::frame {
class SpriteTarget;
class OverlayTarget;
struct FrameCtx;
}  // namespace vandel::frame

namespace vandel {

// The application: the core with every feature's names over it, and the platform's handler of its window.
class ClientApp final : public kemu::platform::AppHandler,
                        public app::Core,
                        public app::battle::BattleEntries,
                        public app::charlist::CharListEntries,
                        public app::chat::ChatEntries,
                        public app::containers::ContainersEntries,
                        public app::context_menu::ContextMenuEntries,
                        public app::cyclopedia::CyclopediaEntries,
                        public app::dialogs::DialogsEntries,
                        public app::dock::DockEntries,
                        public app::hotkeys::HotkeysEntries,
                        public app::hud_frame::HudFrameEntries,
                        public app::item_selector::ItemSelectorEntries,
                        public app::login::LoginEntries,
                        public app::map_pick::MapPickEntries,
                        public app::market::MarketEntries,
                        public app::minimap::MinimapEntries,
                        public app::options::OptionsEntries,
                        public app::outfit::OutfitEntries,
                        public app::panels::PanelsEntries,
                        public app::quests::QuestsEntries,
                        public app::reports::ReportsEntries,
                        public app::store::StoreEntries,
                        public app::update_gate::UpdateGateEntries,
                        public app::vip::VipEntries,
                        public app::walk::WalkEntries {
public:
    // Every sub-state at its starting value, with the settings loaded at start; the minimap saver's thread
    // starts here; the login form reads its files. Tests pass a manual clock and their own services.
    explicit ClientApp(settings::Settings loaded,
                       const kemu::base::Clock& clock = kemu::base::SystemClock::instance(),
                       app::Services services = app::default_services());
    ~ClientApp() override;
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // ---- Lifecycle: start, resume and close (app/lifecycle.cpp)
    void start(std::shared_ptr<kemu::platform::Waker> waker) override;
    void resumed(std::shared_ptr<kemu::platform::Window> window) override;
    void woken() override;
    bool close_requested() override;
    // A termination signal (app/session/quit.cpp): what leaving the world saves is saved, then the run ends.
    void terminated() override;
    void save_window_geometry(const kemu::platform::WindowGeometry& geometry) override;
    void resized(std::uint32_t width, std::uint32_t height) override;
    std::optional<std::string> saved_window_geometry() override;
    bool fullscreen_wanted() override;
    // Only a player who chose OpenGL gets a window made for it from the start: the automatic choice and Vulkan
    // open Vulkan first, and loading the GL driver for a window that Vulkan draws costs start-up time and memory.
    bool window_for_opengl() override;

    // ---- Frame loop (app/frame_loop.cpp)
    void redraw() override;
    std::optional<std::chrono::nanoseconds> frame_budget() override;

    // ---- Input routing (input/input.cpp, input/map_keys.cpp, input/modal_keys.cpp)
    // Every input event of the window: a fixed bookkeeping step, then the takers of the current screen in
    // their fixed order until one takes it. True when the client must end.
    bool input(const kemu::platform::InputEvent& event) override;
    bool route_input(const kemu::platform::InputEvent& event);
    // Ends every mouse gesture at once (focus loss).
    void cancel_drags();
    // ---- Mouse routes (input/mouse_press.cpp, input/mouse_click.cpp): the finished gestures of the mapper
    // on what the client draws itself. None ends the run.
    void route_left_down(kemu::platform::Modifiers modifiers, float x, float y);
    void route_left_drag(float x, float y, float dy);
    void route_left_up();
    void route_click(kemu::platform::Modifiers modifiers, float x, float y);
    void route_right_click(kemu::platform::Modifiers modifiers, float x, float y);
    void route_both_buttons(float x, float y);
    // The item a drag from the point would carry, and where from (app/drag/item_drag_origin.cpp).
    std::optional<app::drag::ItemDragOrigin> item_drag_origin(bool ctrl, float x, float y) const;

    // The keys of open windows and dialogs with the Ctrl shortcuts: the steps app/features.cpp declares, in
    // their order.
    input_model::TakerResult modal_keys(const kemu::platform::InputEvent& event);
    // What each Ctrl shortcut does (app/features.cpp): the modal keys' "Ctrl shortcuts" step fires them.
    app::CtrlShortcuts ctrl_shortcuts{features, *this};
    // What the client does with a walking, turning or stop key the mapper reports; steps themselves come
    // from the redraw's poll. Never asks to end the run.
    input_model::TakerResult map_key_action(const kemu::input::Action& action);

    // ---- Entering the world (app/session/world_entry.cpp); the screen, leaving and the session reset are the
    //      core's (core.hpp)
    // The character is in the world: its identity is adopted and its files and records are loaded, in the
    // declared order (`world_entry_steps`); a re-entry after a reconnect only re-opens its channels and sends
    // its modes.
    void on_entered_world(std::uint32_t id, bool can_report_bugs, bool is_gm);

    // ---- World update merge (app/world_merge/world_merge.cpp)
    // Merges one snapshot from the network thread; it then becomes the UI-side copy of the game state. The
    // features take their parts at the merge's stages (app/feature.hpp); the record "combat_modes" is written
    // by `save_combat_modes`.
    void on_world(std::unique_ptr<kemu::game::GameState> snapshot);

    // ---- Quit dialog (app/session/quit.cpp; its answers are the quit feature's, app/quit)
    // The server's information text: shown in the quit dialog at once, or after the question it asks now.
    void show_information(const std::string& text);

    // ---- Login roots: which login-side windows and entry dialogs are open (app/ui_host/login_roots.cpp)
    // The entry dialogs wanted now, as (root name, memo key) pairs in their fixed opening order.
    std::vector<std::pair<std::string, std::string>> entry_modals_wanted() const;
    // The same with the way each dialog's root is built (`entry_dialog_steps`).
    std::vector<app::EntryDialog> entry_dialogs_wanted() const;

    // ---- Network events (app/session/net_events.cpp)
    // Applies every event queued now, in arrival order, then the steps declared to follow a batch
    // (`net_batch_end_steps`); never blocks. What the login side makes of the login server's answers is the
    // features' (Feature::character_list, login_failed, waiting_list).
    void drain_net_events();
    void on_reconnecting(std::uint32_t attempt);
    void on_reconnect_failed(const std::string& reason);
    void on_session_end(const std::string& reason);

    // ---- UI host: the widget tree's slot, the frame pass, input and painting (ui_host/host.cpp) and the one
    // dispatcher of UI messages (ui_host/dispatch.cpp)
    // Core::with_ui with the record handed to the operation beside the tree: `operation(app, ui)`.
    template <class F>
    auto with_ui(F&& operation) {
        return Core::with_ui([&](kemu::ui::tree::Ui& tree) { return operation(*this, tree); });
    }
    // The per-frame UI pass: roots synchronised, widgets ticked and their messages applied, every root bound
    // and laid out for this frame's viewport.
    void frame_ui(kemu::base::SteadyTime now);
    // Offers one input event to the roots inside `bands`.
    ui_bridge::UiAnswer ui_input(const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands);
    // frame_ui, then the tree paints into the renderer.
    void render_ui(kemu::base::SteadyTime now);
    // Applies one message a widget sent; never fails outward.
    void apply_ui_message(ui_bridge::UiMsg msg);
    // Brings the login-side roots (login window, character list, reconnect banner, entry dialogs) in line with
    // the state; a frame in which nothing changed builds nothing (app/ui_host/login_roots.cpp).
    void sync_login_roots();
    // The in-game roots: the dock's panel roots and its own root, kept in step with their keys (closed outside
    // the game world).
    void sync_hud_roots();

    // ---- World scene: the frame build (app/render/frame_build.cpp, housekeeping.cpp, world_pass.cpp,
    // overlay.cpp). One frame of the game view at `now`, drawn into the renderer's queues (or into
    // `world_target`): setup, world pass, overlay passes, then the hand-over to the UI.
    void build_frame(kemu::base::SteadyTime now);
    // Housekeeping of the HUD and panels, then the view of this frame; none when the world cannot be drawn.
    std::optional<frame::FrameCtx> frame_setup(kemu::base::SteadyTime now);
    // The first ten steps of frame_setup; they run also on frames that draw no world.
    void frame_housekeeping(kemu::base::SteadyTime now);
    void render_world(frame::FrameCtx& ctx, kemu::base::SteadyTime now, frame::SpriteTarget& target);
    void hand_over_to_ui(frame::FrameCtx& ctx, kemu::base::SteadyTime now);

    // ---- The frame's and the UI host's declared lists (app/features.cpp), filled once the features are.
    app::HousekeepingSteps housekeeping_steps{features, *this};
    app::DrawSteps ui_hand_over{features, *this};
    app::HudRootSteps hud_root_steps{features, *this};
    app::AfterUiInput after_ui_input{features, *this};
    app::TooltipSources tooltip_sources{features, *this};
    // The login-side lists of sync_login_roots.
    app::Steps<void()> login_side_state{features};
    app::EntryDialogs entry_dialog_steps{features, *this};
    app::LoginSideRoots login_side_roots{features, *this};

    // ---- Modal band: what lies above every window (ui_host/band.cpp)
    // The last application step of a world frame, after the HUD pass and before render_ui: the store's
    // replies, the roots that need a painter of their own, the full map, the application tooltip, the ghost
    // of what is dragged and the overlay messages, all queued in the renderer's first window layer, whose
    // fills block clicks to the world; the first base layer is current again when it returns.
    void render_modal_band(kemu::base::SteadyTime now);
    // The application tooltip under a window point, and whether its first line is drawn as a lead line.
    std::optional<std::pair<std::string, bool>> band_tooltip(float x, float y) const;
    // Tests record the band's drawing here instead of the renderer.
    frame::OverlayTarget* band_target = nullptr;

    // ---- Overlay passes (app/render/overlay.cpp)
    // After the world pass: names, bars and marks; animated texts; speech; bars on top when asked for; the
    // light map; the health and mana circles. The `_on` forms draw into any target (tests record them).
    void overlay_passes(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    void overlay_passes_on(frame::OverlayTarget& target, frame::FrameCtx& ctx,
                           kemu::base::SteadyTime now);
    void overhead_pass_on(frame::OverlayTarget& target, const frame::FrameCtx& ctx,
                          kemu::base::SteadyTime now, bool second);
    // The "Clear map texts" shortcut: animated texts, speech and the single on-screen messages go; effects stay.
    void clear_map_texts();
    // The health and mana circles of the frame when they are on and the player's stats are known; their masks
    // are made first when the drawn size changed.
    void health_mana_circles_on(frame::OverlayTarget& target, const frame::FrameCtx& ctx);
    // Tests record the overlays here; without one the frame build queues them into the renderer.
    frame::OverlayTarget* overlay_target = nullptr;

    // ---- State
    // The device's opening, begun at start so that it runs while the window is made; the first resume takes it.
    std::unique_ptr<kemu::graphics::DevicePreparation> device_preparation;
    app::MarkerCountdown marker_countdown;

    app::world_merge::MilestoneLog milestones;
    // What the first world update after entering does with the server's combat modes.
    app::world_merge::CombatReconcile combat_reconcile = app::world_merge::CombatReconcile::Settled;
    // Shields that blink flash on this clock, started by the first overhead pass.
    std::optional<kemu::base::SteadyTime> overhead_blink_start;

private:
    // What every entries base reaches its feature through.
    app::Core& entries_core() override { return *this; }
    const app::Core& entries_core() const override { return *this; }
    // The routing of the game world, after the shared bookkeeping.
    input_model::TakerResult route_in_game(const kemu::platform::InputEvent& event);
    // The mapper's mouse gestures to their routes (input/input.cpp).
    input_model::TakerResult route_mouse_action(const kemu::input::Action& mapped);

    // The steps of modal_keys and of the game world's takers after the window roots, declared once the
    // features are.
    app::KeySteps modal_key_steps{features, *this};
    app::WorldTakers world_takers{features, *this};
    // The steps of the login side's keys, and of the mapper's walking, turning and stop keys.
    app::LoginSideKeys login_side_keys{features, *this};
    app::MapKeyRoute map_key_route{features, *this};
    // The steps of item_drag_origin and of cancel_drags.
    app::DragOrigins drag_origins{features, *this};
    app::DragEnds drag_ends{features, *this};
    // What stops when a world update says the character died (on_world).
    app::Steps<void()> death_steps{features};
    // The steps of the mapper's finished mouse gestures: a click, a right click, both buttons, and a left press,
    // the drag after it and its release.
    app::MouseRoute click_route{features, *this};
    app::MouseRoute right_click_route{features, *this};
    app::BothButtonsRoute both_buttons_route{features, *this};
    app::MouseRoute left_down_route{features, *this};
    app::LeftDragRoute left_drag_route{features, *this};
    app::LeftUpRoute left_up_route{features, *this};
};

}  // namespace vandel
