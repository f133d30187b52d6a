// The application's features in their one order. Every loop of the core follows it, so the order is
// behaviour:
// - the hotkeys' captures take a key before the market's focused field does;
// - the Options window's root opens before the item selector's, which is built differently over it;
// - the band paints the market, the cyclopedia, the store, the full map and the outfit window in this order,
//   each over the ones before;
// - a world update's cyclopedia results are merged before the console reads the update (the hook's stage).
// The window roots follow the state in an order of their own (below): the order in which two windows that open
// together are stacked, the later over the earlier.
// The keys of open windows and dialogs follow an order of their own (below), which is the priority between
// windows open together: it decides what Escape closes first. So do the game world's takers after the window
// roots, whose order decides which of the windows, the docked panels, the console, the hotkeys and the wheel's
// targets gets an event first, the ends of the mouse gestures, which save what each one held, and the mapper's
// finished mouse gestures (a click, a right click, both buttons, a left press, its drag and its release), whose
// order decides which of the menus, picks, panels, lists and the world a gesture acts on.
// The session's chains (a character's entry into the world, leaving it, the session reset, the end of a batch of
// network events) follow orders of their own (below): what a step saves or loads is what the steps after it find.
// The frame's housekeeping, its hand-over to the UI, the HUD's own roots, what follows an input event the
// interface was offered, the application tooltip's sources and the login side's entry dialogs and roots follow
// orders of their own too (below): what a step reads, an earlier one wrote, and what opens or draws later
// stands over the earlier.
// A new feature is a line here, its entries base in the record's list where the record has names for it, and a
// folder of its own: its messages, keys and world updates reach it through the host, and everything else calls
// its feature type, its one face.

#include "client/app/battle/battle_feature.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/death/death_feature.hpp"
#include "client/app/dialogs/loot_help/loot_help_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_root.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/input/ctrl_shortcuts.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/input/world_steps.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/quit/quit_feature.hpp"
#include "client/app/reconnect/reconnect_feature.hpp"
#include "client/app/render/frame_steps.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/session/session_steps.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/shop/shop_window.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/ui_host/host_steps.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/dock_model/dock.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/input_model/shortcuts.hpp"
#include "client/ui_bridge/roots.hpp"

namespace vandel::app {

void declare_features(ClientApp& app) {
    auto& host = app.features;
    host.add(std::make_unique<hotkeys::HotkeysFeature>(app));
    auto& options = host.add(std::make_unique<options::OptionsFeature>(app));
    auto& move_dialog = host.add(std::make_unique<dialogs::move_dialog::MoveDialogFeature>(app));
    auto& text_windows = host.add(std::make_unique<dialogs::text_windows::TextWindowsFeature>(app));
    auto& vip = host.add(std::make_unique<vip::VipFeature>(app));
    auto& map_mark = host.add(std::make_unique<dialogs::map_mark::MapMarkFeature>(app));
    auto& item_selector = host.add(std::make_unique<item_selector::ItemSelectorFeature>(app));
    auto& market = host.add(std::make_unique<market::MarketFeature>(app));
    auto& shop = host.add(std::make_unique<shop::ShopFeature>(app));
    auto& trade = host.add(std::make_unique<trade::TradeFeature>(app));
    auto& quests = host.add(std::make_unique<quests::QuestsFeature>(app));
    auto& reports = host.add(std::make_unique<reports::ReportsFeature>(app));
    auto& cyclopedia = host.add(std::make_unique<cyclopedia::CyclopediaFeature>(app));
    auto& store = host.add(std::make_unique<store::StoreFeature>(app));
    auto& minimap = host.add(std::make_unique<minimap::MinimapFeature>(app));
    auto& outfit = host.add(std::make_unique<outfit::OutfitFeature>(app));
    auto& modal_dialog = host.add(std::make_unique<dialogs::modal_dialog::ModalDialogFeature>(app));
    auto& undo = host.add(std::make_unique<dialogs::undo::UndoFeature>(app));
    auto& context_menus = host.add(std::make_unique<context_menu::ContextMenuFeature>(app));
    auto& map_pick = host.add(std::make_unique<map_pick::MapPickFeature>(app));
    auto& chat = host.add(std::make_unique<chat::ChatFeature>(app));
    host.add(std::make_unique<death::DeathFeature>(app));
    host.add(std::make_unique<quit::QuitFeature>(app));
    host.add(std::make_unique<reconnect::ReconnectFeature>(app));
    host.add(std::make_unique<dialogs::loot_help::LootHelpFeature>(app));
    host.add(std::make_unique<hud_frame::HudFrameFeature>(app));
    host.add(std::make_unique<battle::BattleFeature>(app));
    host.add(std::make_unique<party::PartyFeature>(app));
    host.add(std::make_unique<containers::ContainersFeature>(app));
    host.add(std::make_unique<walk::WalkFeature>(app));
    host.add(std::make_unique<panels::PanelsFeature>(app));
    host.add(std::make_unique<login::LoginFeature>(app));
    host.add(std::make_unique<charlist::CharListFeature>(app));
    host.add(std::make_unique<update_gate::UpdateGateFeature>(app));
    host.add(std::make_unique<dock::DockFeature>(app));

    // The window roots' order, at every frame and before each input event: the Options window, the outfit
    // window, the store, the market, the shop and the trade, the move dialog, the text windows, the cyclopedia,
    // the item selector, the VIP dialogs, the map-mark dialog, the channel picker with the Ignore List, the full
    // map, the quest windows, the report composers, the server's dialog, the undo banner, the context menu and
    // the crosshair.
    host.order_root_syncs({&options, &outfit, &store, &market, &shop, &trade,
                           &move_dialog, &text_windows, &cyclopedia, &item_selector,
                           &vip, &map_mark, &chat, &minimap, &quests, &reports,
                           &modal_dialog, &undo, &context_menus, &map_pick});
}

void declare_modal_keys(KeySteps& keys) {
    namespace roots = ui_bridge::roots;
    keys.step("action key capture", &hotkeys::HotkeysFeature::action_key_capture_input);
    keys.step("hotkey add capture", &hotkeys::HotkeysFeature::hotkey_add_capture_keys);
    keys.step("select-object pick", &hotkeys::HotkeysFeature::select_pick_keys);
    // While it has the focus.
    keys.window("merchant search field", {shop::root_name}, &shop::ShopFeature::search_keys);
    // Unless a window stands in the way.
    keys.step("Ctrl shortcuts", &input::ctrl_shortcut_keys);
    keys.window("Options window", {options::kRootName, options::kDefaultsRootName}, &options::OptionsFeature::options_keys);
    keys.window("VIP add dialog", {roots::vip_add}, &vip::VipFeature::add_keys);
    keys.window("ignore-list window", {roots::ignore_list}, &chat::ChatFeature::ignore_list_keys);
    keys.window("map-mark dialog", {roots::map_mark}, &dialogs::map_mark::MapMarkFeature::keys);
    keys.window("VIP edit dialog", {roots::vip_edit}, &vip::VipFeature::edit_keys);
    keys.window("outfit window", {roots::outfit}, &outfit::OutfitFeature::keys);
    keys.window("item picker", {roots::item_select}, &item_selector::ItemSelectorFeature::keys);
    keys.window("channel picker", {roots::channels}, &chat::ChatFeature::channel_picker_keys);
    keys.window("quest log", {roots::quest_log, roots::quest_line}, &quests::QuestsFeature::keys);
    // Drawn in the modal band, under every window root.
    keys.window("full map", {roots::fullmap}, &minimap::MinimapFeature::fullmap_keys);
    keys.window("hotkey assign window", {hotkeys::kAssignRoot}, &hotkeys::HotkeysFeature::hotkey_assign_keys);
    keys.window("rule-violation report dialog", {roots::rule_violation}, &reports::ReportsFeature::rule_violation_keys);
    // It keeps every key, typed character and wheel turn.
    keys.window("cyclopedia", {roots::cyclopedia, roots::cyc_charm_confirm, roots::cyc_house_confirm},
                &cyclopedia::CyclopediaFeature::keys);
    keys.window("market", {market::root_name}, &market::MarketFeature::market_keys);
    // The amount keys, Escape closing the shop and Ctrl+Enter trading.
    keys.window("merchant window", {shop::root_name}, &shop::ShopFeature::amount_keys);
    // Escape refuses the trade.
    keys.window("player trade", {roots::trade}, &trade::TradeFeature::escape_keys);
    keys.window("bug-report dialog", {roots::bug_report}, &reports::ReportsFeature::keys);
    keys.window("move dialog", {roots::move}, &dialogs::move_dialog::MoveDialogFeature::keys);
    keys.window("text window", {roots::text_window_owner}, &dialogs::text_windows::TextWindowsFeature::keys);
    // Every key it does not use is swallowed.
    keys.window("server modal dialog", {dialogs::modal_dialog::modal_root_name}, &dialogs::modal_dialog::ModalDialogFeature::keys);
}

void declare_ctrl_shortcuts(CtrlShortcuts& shortcuts, ClientApp& app) {
    using S = input_model::shortcuts::CtrlShortcut;
    using enum CtrlShortcuts::Repeats;
    // Logging out, the character list, the combat modes, the bug report and the zoom act on every press, the
    // platform's repeats included; the rest once per press.
    shortcuts.shortcut(S::Logout, Yes, &input::log_out);
    shortcuts.shortcut(S::CharacterList, Yes, &charlist::CharListFeature::open_char_window);
    shortcuts.shortcut(S::FightMode, Yes, &panels::PanelsFeature::cycle_fight_mode);
    shortcuts.shortcut(S::ChaseMode, Yes, &panels::PanelsFeature::toggle_chase_mode);
    shortcuts.shortcut(S::BugReport, Yes, &reports::ReportsFeature::open_bug);
    shortcuts.shortcut(S::ZoomIn, Yes, &input::zoom_in);
    shortcuts.shortcut(S::ZoomOut, Yes, &input::zoom_out);
    // The battle list, the VIP list, the Map View and the full map are the top menu's toggles.
    const auto& toggles = app.features.get<hud_frame::HudFrameFeature>().toggles;
    shortcuts.shortcut(S::BattleList, No, [&toggles] { toggles.apply(ToggleId::Battle); });
    shortcuts.shortcut(S::VipList, No, [&toggles] { toggles.apply(ToggleId::Vip); });
    shortcuts.shortcut(S::Minimap, No, [&toggles] { toggles.apply(ToggleId::MapView); });
    shortcuts.shortcut(S::FullMap, No, [&toggles] { toggles.apply(ToggleId::FullMap); });
    shortcuts.shortcut(S::Displays, No, &input::cycle_displays);
    shortcuts.shortcut(S::TopMenu, No, &hud_frame::HudFrameFeature::toggle_top_menu);
    shortcuts.shortcut(S::Fullscreen, No, &input::toggle_fullscreen);
    shortcuts.shortcut(S::ClearTexts, No, &input::clear_map_texts);
    shortcuts.shortcut(S::ChannelList, No, &chat::ChatFeature::open_channel_picker);
    shortcuts.shortcut(S::HelpChannel, No, &chat::ChatFeature::open_help_channel);
}

void declare_topmenu_toggles(hud_frame::TopMenuToggles& toggles) {
    // The panels are flags of the live settings, which the top menu itself keeps.
    for (const auto panel : {ToggleId::Skills, ToggleId::Battle, ToggleId::Party, ToggleId::Vip, ToggleId::Equipment,
                             ToggleId::Loot, ToggleId::Vitals, ToggleId::MapView, ToggleId::BestiaryTracker,
                             ToggleId::ActionBars, ToggleId::Chat}) {
        toggles.toggle(panel, &hud_frame::HudFrameFeature::panel_shown, &hud_frame::HudFrameFeature::toggle_panel);
    }
    // The windows are their own features': each says when it shows and opens or closes itself.
    toggles.toggle(ToggleId::MagicalArchive, &cyclopedia::CyclopediaFeature::magic_list_shown,
                   &cyclopedia::CyclopediaFeature::toggle_magic_list);
    toggles.toggle(ToggleId::QuestLog, &quests::QuestsFeature::open, &quests::QuestsFeature::toggle_log);
    toggles.toggle(ToggleId::FullMap, &minimap::MinimapFeature::fullmap_shown, &minimap::MinimapFeature::toggle_fullmap);
    toggles.toggle(ToggleId::Market, &market::MarketFeature::open, &market::MarketFeature::leave_from_menu);
    toggles.toggle(ToggleId::Cyclopedia, &cyclopedia::CyclopediaFeature::open,
                   &cyclopedia::CyclopediaFeature::toggle_cyclopedia);
}

void declare_world_takers(WorldTakers& takers) {
    // Before the UI sees a press: one inside the open context menu closes it, and the menu as it stands is kept
    // to compare with what the windows leave of it.
    takers.step("right press on the context menu", &context_menu::ContextMenuFeature::right_press_on_menu);
    takers.step("context menu before the UI", &context_menu::ContextMenuFeature::note_menu_before_ui);
    takers.step("mouse buttons", &input::mouse_buttons);
    // A left press takes the keyboard from the cyclopedia's search fields and may carry a spell from its list.
    takers.step("cyclopedia fields on a left press", &cyclopedia::CyclopediaFeature::left_press_fields);
    takers.step("spell drag start", &cyclopedia::CyclopediaFeature::start_spell_drag);
    // What the mouse routes carry over the action bars is theirs to drop there.
    takers.step("carried item over the action bars", &hotkeys::HotkeysFeature::carried_item_over_cells);
    takers.step("window bands", &input::window_bands);
    // After the windows, taken or not: a carried spell lands; what they took ends the routing once the
    // cyclopedia's menus and the context menu follow what the windows did.
    takers.step("spell drop", &cyclopedia::CyclopediaFeature::drop_spell);
    takers.step("cyclopedia menus after the UI", &cyclopedia::CyclopediaFeature::menus_after_windows);
    takers.step("context menu after the UI", &context_menu::ContextMenuFeature::close_after_windows);
    takers.step("window bands' answer", &input::window_answer);
    takers.step("modal keys", &input::open_window_keys);
    // The docked panels: keys, then the pointer where nothing stands over them, the dock's own frames first.
    takers.step("base band keys", &input::base_band_keys);
    takers.step("docked panels' cover", &input::docked_panels_cover);
    takers.step("dock frames", &dock::DockFeature::dock_frames_pointer);
    takers.step("base band pointer", &input::base_band_pointer);
    // The console's keys and its input line.
    takers.step("console keys", &chat::ChatFeature::console_keys);
    takers.step("invite field", &chat::ChatFeature::invite_field_keys);
    takers.step("chat line editing", &chat::ChatFeature::line_editing_keys);
    takers.step("sent-line history", &chat::ChatFeature::sent_history_keys);
    takers.step("chat line", &chat::ChatFeature::chat_line_keys);
    // Escape ends the crosshair and the context menu before the mapper could stop anything.
    takers.step("Escape on the crosshair", &map_pick::MapPickFeature::escape_drops_crosshair);
    takers.step("Escape on the context menu", &context_menu::ContextMenuFeature::escape_closes_menu);
    // Never take the event: held keys fire their hotkeys, and the letter keys walk or type.
    takers.step("hotkeys", &hotkeys::HotkeysFeature::held_key_press);
    takers.step("walking settings", &walk::WalkFeature::letter_key_walking);
    // The wheel over what the client draws itself, the top-most first; Alt and an arrow pan the Map View.
    takers.step("wheel over a container window", &containers::ContainersFeature::container_wheel);
    takers.step("wheel over the console", &chat::ChatFeature::console_wheel);
    takers.step("wheel over the Map View", &minimap::MinimapFeature::map_view_wheel);
    takers.step("wheel over a docked panel", &dock::DockFeature::docked_panel_wheel);
    takers.step("Alt+arrow pan", &minimap::MinimapFeature::alt_arrow_pan);
}

void declare_login_side_keys(LoginSideKeys& keys) {
    keys.step("login form", &login::LoginFeature::login_keys);
    keys.step("character list", &charlist::CharListFeature::char_list_keys);
}

void declare_map_key_route(MapKeyRoute& route) {
    // Stop ends every action; a turning key turns the player.
    route.step("stop", &panels::PanelsFeature::stop_key);
    route.step("turn", &walk::WalkFeature::key_turn);
}

void declare_drag_origins(DragOrigins& origins) {
    // The container window on top decides alone; then an equipment slot; then the map square's top movable thing.
    origins.step("container window", &containers::ContainersFeature::drag_origin_in_window);
    origins.step("equipment slot", &panels::PanelsFeature::drag_origin_in_slot);
    origins.step("map square", &map_pick::MapPickFeature::drag_origin_on_square);
}

void declare_drag_ends(DragEnds& ends) {
    // The item carried, and a slider held (its value is saved now, as its release would).
    ends.step("carried item", &input::end_item_drag);
    ends.step("options slider", &options::OptionsFeature::end_slider_drag);
    // The spell carried from the cyclopedia, the minimap's and the full map's drags, a crosshair's press.
    ends.step("carried spell", &input::end_spell_drag);
    ends.step("map drags", &minimap::MinimapFeature::end_map_drags);
    ends.step("crosshair press", &input::end_crosshair_press);
    // Panel moves and resizes (a moved panel goes back where it was), the console's top edge (its height is
    // saved) and the console's selection.
    ends.step("dock drags", &dock::DockFeature::cancel_dock_drags);
    ends.step("console drags", &chat::ChatFeature::end_console_drags);
    // What the dock looks like now is kept; the cursor follows.
    ends.step("dock kept, cursor", &input::keep_dock_and_cursor);
}

// A character's first entry into the world loads what belongs to it in this order. The interface layout comes
// first, so that the panels the dock restores and the chat height are the character's; bar 0 before bars 1 to 8,
// and the migrations only once all nine are read, since a key may move into a cell only when no bar holds it;
// the dock after the bars, the map marks after the minimap; the records last, the combat modes before the chat
// switch, and the entered character is remembered for the list once everything is in.
void declare_world_entry(Steps<void()>& steps, ClientApp& app) {
    steps.step("interface record", [&app] { app.enter_character_interface(); });
    steps.step("minimap", &minimap::MinimapFeature::load_minimap);
    steps.step("hotkeys", &hotkeys::HotkeysFeature::load_hotkeys);
    steps.step("action bar 0", &hotkeys::HotkeysFeature::load_bar0);
    steps.step("action bars 1 to 8", &hotkeys::HotkeysFeature::load_other_bars);
    steps.step("bar 0's migrations", &hotkeys::HotkeysFeature::migrate_bar0);
    steps.step("hotkey lines into free cells", &hotkeys::HotkeysFeature::move_hotkey_lines_to_cells);
    steps.step("dock", &dock::DockFeature::restore_dock);
    steps.step("map marks", &minimap::MinimapFeature::load_map_marks);
    steps.step("bar 0's cooldowns", &hotkeys::HotkeysFeature::clear_bar0_cooldowns);
    steps.step("ignore list", &chat::ChatFeature::load_ignore_list);
    steps.step("open channels", &chat::ChatFeature::reopen_saved_channels);
    steps.step("combat modes", [&app] { session::load_combat_modes(app); });
    steps.step("chat switch", &chat::ChatFeature::load_chat_switch);
    steps.step("remembered character", [&app] { session::remember_character(app); });
}

// Leaving the world, once the connection is dropped. Every gesture under way ends first, before anything is
// saved: a panel being dragged is saved where it came from, and nothing carried is dropped into the next session.
// The dock is saved before the reset empties the container windows it lists, and the minimap handed to its
// saver while its file is still known; the interface record is saved after the reset and before the client-wide
// layout returns; the identity goes last, since every record above is saved under it.
void declare_leaving(Steps<void()>& steps, ClientApp& app) {
    steps.step("drags under way", [&app] { app.cancel_drags(); });
    steps.step("dock", &dock::DockFeature::leave_dock);
    steps.step("minimap", &minimap::MinimapFeature::hand_off_minimap_now);
    steps.step("session reset", [&app] { app.reset_session_state(); });
    steps.step("interface record", [&app] { app.leave_character_interface(); });
    steps.step("identity", [&app] { app.character.reset(); });
}

// What leaving the world saves, in the same order, when the run ends in the world without leaving it (the quit
// dialog's exit, a termination signal).
void declare_leaving_saves(Steps<void()>& steps, ClientApp& app) {
    steps.step("dock", &dock::DockFeature::persist_dock_now);
    steps.step("minimap", &minimap::MinimapFeature::hand_off_minimap_now);
    steps.step("open channels record", &chat::ChatFeature::save_open_channels);
    steps.step("interface record", [&app] { app.save_interface_blob(); });
}

// The session reset returns what belonged to the character that left to its initial state. The open channels
// are saved before the console forgets them. Then the game state copy and what is drawn over it, client-side
// walking and a pending use-with; the texts over the map and on the game view; every in-game window, dialog and
// menu, each feature forgetting what belonged to the session (the server that asked their questions is gone);
// the connection's state; the console; targets and the map's animations; the default combat modes until the
// next character's record is read; last the map marks and the minimap views of the character that left.
void declare_session_reset(Steps<void()>& steps, ClientApp& app) {
    steps.step("open channels record", &chat::ChatFeature::save_open_channels);
    steps.step("game state copy", [&app] { session::drop_game_copy(app); });
    steps.step("walking", &walk::WalkFeature::forget_walking);
    steps.step("crosshair", &map_pick::MapPickFeature::forget_crosshair);
    steps.step("map texts", [&app] { session::clear_view_texts(app); });
    steps.step("emerging messages", &chat::ChatFeature::clear_emerging);
    steps.step("windows and dialogs", [&app] { app.features.leave_game(); });
    steps.step("connection state", [&app] { session::forget_connection_state(app); });
    steps.step("console", &chat::ChatFeature::forget_console);
    steps.step("targets and map animations", [&app] { session::forget_targets_and_animations(app); });
    steps.step("combat modes", [&app] { session::default_combat_modes(app); });
    steps.step("map marks and views", &minimap::MinimapFeature::forget_character_maps);
}

// After every batch of network events: the dock's container windows follow the open containers of the newest
// world copy at the batch's time, so the batch time ends after them; a character picked out of a fresh list is
// entered last, once every event of the batch is applied.
void declare_net_batch_end(Steps<void(const NetBatch&)>& steps, ClientApp& app) {
    steps.step("container panels", &containers::ContainersFeature::follow_net_batch);
    steps.step("batch time", [&app](const NetBatch&) { session::end_batch_time(app); });
    steps.step("character awaiting entry", &charlist::CharListFeature::enter_after_batch);
}

// ---- The frame and the UI host
void declare_housekeeping(HousekeepingSteps& steps) {
    // The per-frame values the HUD and window cells read when they are drawn.
    steps.step("item clock", &render::item_clock);
    steps.step("progress-bar art", &minimap::MinimapFeature::lend_progressbar_art);
    // A container item dragged from a slot can be dropped on a loot category row.
    steps.step("loot drop rows", &panels::PanelsFeature::offer_loot_drop);
    steps.step("no creatures to pick", &render::forget_creature_hits);
    // The dock keeps to the window before the window's minimum width is taken from the HUD it holds.
    steps.step("dock fitted to the window", &dock::DockFeature::fit_to_window);
    steps.step("window's minimum width", &hud_frame::HudFrameFeature::keep_window_min_width);
    steps.step("console's pending members and expired overlay texts", &chat::ChatFeature::sweep_expired);
    // The skills panel's rows of this frame, and its scroll inside the dock's frame just fitted.
    steps.step("skills panel rows", &panels::PanelsFeature::fit_skill_rows);
    steps.step("minimap view on the player", &minimap::MinimapFeature::follow_player);
}

void declare_ui_hand_over(DrawSteps& steps) {
    // What the HUD pass and the bars' root read of this frame.
    steps.step("top bar", &hud_frame::HudFrameFeature::place_topbar);
    steps.step("experience rate and Space chase", &panels::PanelsFeature::sample_experience);
    steps.step("action bars", &hotkeys::HotkeysFeature::hand_over_bars);
    // The HUD pass and the modal band see a tree reconciled and laid out for this frame; each draws over what
    // came before it.
    steps.step("UI pass", &render::ui_pass);
    steps.step("HUD pass", &hud_frame::HudFrameFeature::hud_pass);
    steps.step("modal band", &render::modal_band);
    steps.step("UI painted", &render::paint_ui);
}

void declare_hud_roots(HudRootSteps& steps) {
    // The dock's root is raised over the panel roots it docks.
    steps.step("top menu", &hud_frame::HudFrameFeature::sync_topmenu_root);
    steps.step("side panels", &dock::DockFeature::sync_panel_roots);
    steps.step("dock", &dock::DockFeature::sync_dock_root);
    steps.step("console", &chat::ChatFeature::sync_chat_root);
    steps.step("no tooltip off the game screen", &ui_host::drop_tooltip_off_game);
}

void declare_after_ui_input(AfterUiInput& steps) {
    // What the event moved follows it at once, not at the next frame: a release that comes before any frame
    // drops on the cell the pointer is over now.
    steps.step("action-bar drop cell", &hotkeys::HotkeysFeature::follow_drop_cell);
    steps.step("carried docked panel", &dock::DockFeature::follow_carried_panel);
    steps.step("top menu's overflow menu", &hud_frame::HudFrameFeature::note_more_menu);
    // A quit chosen during the event ends the run, whatever the tree did with it: nothing after it is saved.
    steps.step("quit chosen", &ui_host::quit_chosen);
    // A release ends slider and window drags: their settings are saved now, once.
    steps.step("slider saved", &options::OptionsFeature::save_after_slider);
    steps.step("window places saved", &ui_host::save_moved_windows);
}

void declare_tooltip_sources(TooltipSources& sources) {
    // The full map, while it is open, answers alone.
    sources.step("full map", &minimap::MinimapFeature::fullmap_tooltip);
    sources.step("Map View marks", &minimap::MinimapFeature::map_view_tooltip);
    sources.step("say-mode button", &chat::ChatFeature::say_mode_tooltip);
    sources.step("stay-on toggle", &chat::ChatFeature::chat_toggle_tooltip);
    sources.step("VIP rows", &vip::VipFeature::vip_row_tooltip);
    sources.step("skills, condition, vitals and loot panels", &panels::PanelsFeature::panel_tooltip);
    // Items in the equipment slots, then the top thing of the map square under the pointer.
    sources.step("equipment slots", &panels::PanelsFeature::equipment_tooltip);
    sources.step("map square", &map_pick::MapPickFeature::map_square_tooltip);
}

// ---- The dock's side panels
void declare_dock_panels(DockPanels& panels) {
    namespace d = dock_model;
    using panels::PanelsFeature;
    panels.panel(d::equipment_panel, &PanelsFeature::condition_bits, &PanelsFeature::equipment_body);
    panels.panel(d::vitals_panel, &PanelsFeature::vitals_content_key, &PanelsFeature::vitals_body);
    panels.panel(d::skills_panel, &PanelsFeature::skills_content_key, &PanelsFeature::skills_body);
    panels.panel(d::loot_panel, &PanelsFeature::loot_content_key, &PanelsFeature::loot_body,
                 &PanelsFeature::decorate_loot_frame);
    panels.panel(d::battle_panel, &battle::BattleFeature::content_key, &battle::BattleFeature::body,
                 &battle::BattleFeature::decorate_frame);
    panels.panel(d::map_view_panel, &minimap::MinimapFeature::mapview_body);
    panels.panel(d::vip_panel, &vip::VipFeature::content_key, &vip::VipFeature::body,
                 &vip::VipFeature::decorate_frame);
    panels.panel(d::party_panel, &party::PartyFeature::content_key, &party::PartyFeature::body,
                 &party::PartyFeature::decorate_frame);
    panels.refreshes.step("battle list", &battle::BattleFeature::refresh_in_world);
    panels.refreshes.step("VIP rows", &vip::VipFeature::refresh_vip_rows);
    panels.refreshes.step("party panel", &party::PartyFeature::refresh_panel);
    // The battle rows, then the VIP rows, then the party's rows and Join buttons.
    panels.hits.step("battle rows", &battle::BattleFeature::refresh_hits);
    panels.hits.step("VIP rows", &vip::VipFeature::refresh_hits);
    panels.hits.step("party rows", &party::PartyFeature::refresh_hits);
}

// ---- The login side
void declare_login_side_state(Steps<void()>& steps) {
    steps.step("character list's selection in view", &charlist::CharListFeature::keep_selection_visible);
}

// The entry dialogs open in this order, each over the ones before: the connect window, the login server's
// rejection, the waiting list and the asset error, the update gate, then death and the quit question.
void declare_entry_dialogs(EntryDialogs& dialogs) {
    dialogs.step("connect window", &login::LoginFeature::connect_dialog);
    dialogs.step("login rejected", &login::LoginFeature::rejection_dialog);
    dialogs.step("waiting list", &login::LoginFeature::waiting_dialog);
    dialogs.step("asset error", &login::LoginFeature::asset_error_dialog);
    dialogs.step("update gate", &update_gate::UpdateGateFeature::update_gate_dialog);
    dialogs.step("death", &death::DeathFeature::death_dialog);
    dialogs.step("quit question", &quit::QuitFeature::quit_question);
}

// The reconnect banner, the login window and the character list open under the entry dialogs, which open last.
void declare_login_side_roots(LoginSideRoots& roots) {
    roots.step("reconnect banner", &login::LoginFeature::sync_reconnect_banner);
    roots.step("login window", &login::LoginFeature::sync_login_window);
    roots.step("character list", &charlist::CharListFeature::sync_charlist_root);
    roots.step("entry dialogs", &login::LoginFeature::sync_entry_dialogs);
}

// The death dialog's arrival ends the action-slot key capture, if one is open, then every drag under way.
void declare_death_arrival(Steps<void()>& steps, ClientApp& app) {
    steps.step("action-slot key capture", &hotkeys::HotkeysFeature::abandon_action_key_capture);
    steps.step("drags under way", [&app] { app.cancel_drags(); });
}

// A world update that says the character died: once the core stopped the step under way and the player's glide,
// the auto-walk goes, with what it was to use on arrival.
void declare_death(Steps<void()>& steps) { steps.step("auto-walk", &walk::WalkFeature::forget_autowalk); }

void declare_click_route(MouseRoute& route) {
    // Every click ends every gesture and the invite field's typing, and drops the console's selections (a row's
    // stays for a click on a row). An object pick, then a crosshair, takes it; behind a modal nothing acts.
    route.step("gestures end", &input::click_ends_gestures);
    route.step("invite field closes", &chat::ChatFeature::click_closes_invite_field);
    route.step("console selections", &chat::ChatFeature::click_drops_selections);
    route.step("select-object pick", &hotkeys::HotkeysFeature::click_picks_object);
    route.step("crosshair", &map_pick::MapPickFeature::click_resolves_crosshair);
    route.step("behind a modal", &input::behind_a_modal);
    // An open menu performs the row under the point; behind the channel picker nothing.
    route.step("context menu", &context_menu::ContextMenuFeature::click_on_menu);
    route.step("behind the channel picker", &chat::ChatFeature::click_behind_channel_picker);
    // What the client draws itself, a container window over everything beneath it, the panels before the
    // lists' rows. (A floating panel took the press among the game world's takers: no click comes from it.)
    route.step("container window", &containers::ContainersFeature::click_on_window);
    route.step("bestiary tracker", &cyclopedia::CyclopediaFeature::click_on_tracker);
    route.step("console rows", &chat::ChatFeature::click_on_rows);
    route.step("loot pouch", &panels::PanelsFeature::click_on_loot_pouch);
    route.step("VIP row", &vip::VipFeature::click_on_row);
    route.step("party invitation", &party::PartyFeature::click_on_invitation);
    route.step("battle-list row", &battle::BattleFeature::click_on_row);
    route.step("Map View", &minimap::MinimapFeature::click_on_map_view);
    // The world: Shift looks, Ctrl opens the menu, Alt attacks; a Shift-click on nothing does nothing, and any
    // other click walks.
    route.step("Shift looks", &map_pick::MapPickFeature::shift_click_looks);
    route.step("Ctrl opens the menu", &context_menu::ContextMenuFeature::ctrl_click_opens_menu);
    route.step("Alt attacks", &context_menu::ContextMenuFeature::click_alt_attack);
    route.step("Shift on nothing", &input::shift_on_nothing);
    route.step("walk", &walk::WalkFeature::click_walks);
}

void declare_right_click_route(MouseRoute& route) {
    // A pending pick is cancelled and an open menu closes, and that is all; behind the cyclopedia nothing; a
    // pending crosshair is dropped.
    route.step("select-object pick cancelled", &hotkeys::HotkeysFeature::right_click_cancels_pick);
    route.step("context menu closes", &context_menu::ContextMenuFeature::right_click_closes_menu);
    route.step("behind the cyclopedia", &cyclopedia::CyclopediaFeature::right_click_behind);
    route.step("crosshair dropped", &map_pick::MapPickFeature::right_click_drops_crosshair);
    // The panels' and the lists' own right clicks and menus (the bestiary tracker stands over every container
    // window), and a floating panel keeps the rest from what lies beneath it.
    route.step("bestiary tracker", &cyclopedia::CyclopediaFeature::right_click_on_tracker);
    route.step("VIP menu", &context_menu::ContextMenuFeature::right_click_vip_menu);
    route.step("top bar menu", &hud_frame::HudFrameFeature::right_click_topbar_menu);
    route.step("console row menu", &chat::ChatFeature::right_click_on_rows);
    route.step("battle-list row menu", &battle::BattleFeature::right_click_on_row);
    route.step("floating panel", &dock::DockFeature::right_click_on_floating_panel);
    route.step("loot pouch", &panels::PanelsFeature::right_click_on_loot_pouch);
    // Ctrl opens the menu and Shift looks before a container window's cell is looted or used.
    route.step("Ctrl opens the menu", &context_menu::ContextMenuFeature::ctrl_right_click_opens_menu);
    route.step("Shift looks", &map_pick::MapPickFeature::shift_right_click_looks);
    route.step("quick loot", &containers::ContainersFeature::right_click_quick_loot);
    route.step("container window", &containers::ContainersFeature::right_click_on_window);
    // Behind a modal nothing else; then an equipment slot, the minimap's marks, Alt's attack and the map.
    route.step("behind a modal", &input::behind_a_modal);
    route.step("equipment slot", &panels::PanelsFeature::right_click_uses_equipment);
    route.step("map-mark menu", &minimap::MinimapFeature::right_click_mark_menu);
    route.step("Alt attacks", &context_menu::ContextMenuFeature::click_alt_attack);
    route.step("map", &map_pick::MapPickFeature::right_click_on_map);
}

void declare_both_buttons_route(BothButtonsRoute& route) {
    // Behind a modal nothing; the bestiary tracker, a battle-list row and a floating panel before the world is
    // looked at.
    route.step("behind a modal", &input::behind_a_modal);
    route.step("bestiary tracker", &cyclopedia::CyclopediaFeature::right_click_bestiary_tracker);
    route.step("battle-list row", &battle::BattleFeature::both_buttons_on_row);
    route.step("floating panel", &dock::DockFeature::both_buttons_on_floating_panel);
    route.step("look", &map_pick::MapPickFeature::look_at_point);
}

void declare_left_down_route(MouseRoute& route) {
    // No press lands on the bestiary tracker until its own test says so. An open menu takes the click at the
    // release; behind a modal nothing starts; with a crosshair up the release picks the target, over the
    // tracker as anywhere else.
    route.step("bestiary tracker released", &cyclopedia::CyclopediaFeature::press_clears_tracker);
    route.step("context menu open", &context_menu::ContextMenuFeature::press_waits_for_menu);
    route.step("behind a modal", &input::behind_a_modal);
    route.step("crosshair", &map_pick::MapPickFeature::press_under_crosshair);
    // The tracker's panel, the Map View's well (a drag pans the minimap, a click without one walks), the
    // console's top edge and its scrollbar's thumb. (The dock's frames, its Big Slots' edges and a floating
    // panel took their presses among the game world's takers.)
    route.step("bestiary tracker", &cyclopedia::CyclopediaFeature::press_on_tracker);
    route.step("Map View", &minimap::MinimapFeature::press_on_map_view);
    route.step("console top edge", &chat::ChatFeature::press_on_console_edge);
    route.step("console scrollbar thumb", &chat::ChatFeature::press_on_scrollbar);
    // A container window comes to the top: its header strip starts nothing here, its cells what a drag from
    // there would carry, and the console's rows beneath it no selection. Anywhere else, what a drag from here
    // would carry.
    route.step("container window", &containers::ContainersFeature::press_raises_window);
    route.step("console rows", &chat::ChatFeature::press_on_rows);
    route.step("item drag", &input::press_starts_item_drag);
}

void declare_left_drag_route(LeftDragRoute& route) {
    // The pointer moves; a Map View pan takes the drag; else the console's thumb and its selection follow, a
    // carried item is lifted and the console's height follows the pointer. (The dock's moves and resizes follow
    // it among the game world's takers.)
    route.step("pointer", &input::drag_moves_pointer);
    route.step("Map View pan", &minimap::MinimapFeature::drag_map_view);
    route.step("console scrollbar thumb", &chat::ChatFeature::drag_scrollbar_thumb);
    route.step("console selection", &chat::ChatFeature::drag_selects_rows);
    route.step("carried item lifted", &input::drag_lifts_item);
    route.step("console height", &chat::ChatFeature::drag_console_edge);
}

void declare_left_up_route(LeftUpRoute& route) {
    // The tracker's press is forgotten; an object pick, then the crosshair's press, picks its target. Else the
    // menu closes, the console's edge is saved where it was left, the Map View's pan, the console's thumb and
    // its selection end (panel drags and resizes end in the dock's own pointer route, a spell carried from the
    // cyclopedia after the UI).
    route.step("bestiary tracker released", &cyclopedia::CyclopediaFeature::release_clears_tracker);
    route.step("select-object pick", &hotkeys::HotkeysFeature::release_picks_object);
    route.step("crosshair press", &map_pick::MapPickFeature::release_resolves_crosshair);
    route.step("context menu closes", &context_menu::ContextMenuFeature::release_closes_menu);
    route.step("console edge saved", &chat::ChatFeature::release_console_edge);
    route.step("Map View pan ends", &minimap::MinimapFeature::release_ends_pan);
    route.step("console thumb and selection", &chat::ChatFeature::release_rows);
    // The dragged item: an action-bar cell takes it as an item use, a quick-loot category as a loot container,
    // a floating panel as nothing; else it moves, or asks its amount first, to a container window's cell, an
    // equipment slot or the map.
    route.step("carried item", &input::release_takes_carried_item);
    route.step("action-bar cell", &hotkeys::HotkeysFeature::drop_on_cell);
    route.step("quick-loot category", &panels::PanelsFeature::drop_on_loot_category);
    route.step("floating panel", &dock::DockFeature::drop_on_floating_panel);
    route.step("container window", &containers::ContainersFeature::drop_on_window);
    route.step("equipment slot", &panels::PanelsFeature::drop_on_equipment);
    route.step("map", &map_pick::MapPickFeature::drop_on_map);
}

}  // namespace vandel::app
