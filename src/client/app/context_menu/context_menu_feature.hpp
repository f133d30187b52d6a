#pragma once
// The context menu as a feature of the application: the client's one open menu (the game view's menu at a point,
// the menus of lists and bars), the menu window's root kept in step with it, and carrying out a chosen row (the
// attack and follow toggles among the rows). The core reaches it through the feature host; ClientApp's context
// menu entries, the click on an open menu and the two toggles among them, forward here (context_menu_entries.hpp).
// A menu opened on something of the world closes when the player leaves it. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/app/context_menu/context_menu.hpp"
#include "client/app/context_menu/context_menu_msg.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::context_menu {

class ContextMenuFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The menu's messages (app/context_menu/context_menu_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // An open menu stands over the map: no world tooltip shows through it.
    bool covers_world(float x, float y) override;
    // While it is open the docked panels take no pointer.
    bool covers_docked_panels(float x, float y) const override;
    bool window_open() const override;
    void leave_game() override;
    // A square's menu (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // The game view's menu at a point: an action-bar cell, an equipment slot, a container window's cell, or a
    // map square with its items and creatures (open_menu.cpp). Nothing is sent or saved while a menu is built.
    void open_context_menu(float x, float y);
    // The rows of another player (message, private chat, VIP, ignore, party, report, copy name), from what the
    // console and the VIP list know of it.
    Rows player_target_rows(std::uint32_t creature, std::uint8_t shield, std::string_view name,
                                                   std::uint8_t own_shield) const;
    // An action-bar cell's menu; its rows address that bar until the next one opens.
    void open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y);
    // Replaces the open context menu with these rows at the point.
    void open_context_menu_rows(Rows rows, float x, float y);
    // A right click inside the VIP panel: a row's menu, else the list's (list_menus.cpp).
    bool open_vip_menu(float x, float y);

    // The open menu's rows as the window shows them, with the radio mark of the addressed cell's use mode.
    std::vector<ContextRow> context_menu_rows() const;
    // Opens, rebuilds or closes the root "context_menu" by its key (menu_root.cpp).
    void sync_context_menu_root();
    void close_context_menu();
    // With a menu open: closes it and performs the row under the point; false when none was open.
    bool click_context_menu(float x, float y);
    // A row chosen in the menu window: the menu closes, then the row's action is carried out.
    void apply_context_menu_msg(const ContextMenuMsg& msg);
    // Carries out a row (perform.cpp): the game-view actions send their command (or start the crosshair), the
    // list and bar actions change the client's own settings. The kinds that need the server do nothing offline
    // and say so.
    void perform_context_action(const ContextAction& action);
    // The attack or follow toggle on a creature (the rows "Attack" and "Follow", and the mouse's clicks): the same
    // creature again stops (0); ids from 0x80000000 on cannot be attacked; the other target and the auto-walk end.
    void toggle_attack(std::uint32_t creature);
    void toggle_follow(std::uint32_t creature);

    // ---- Its steps among the game world's takers (app/features.cpp; menu_input.cpp)
    // A right press inside the open menu closes it and goes no further.
    input_model::TakerResult right_press_on_menu(input_model::GameEvent& game);
    // The menu as it stands before the UI sees the event.
    input_model::TakerResult note_menu_before_ui(input_model::GameEvent& game);
    // Once the UI's windows took the event: a left release closes the menu they left as it was, and a press
    // over the top menu closes it.
    input_model::TakerResult close_after_windows(input_model::GameEvent& game);
    // Escape closes the open menu.
    input_model::TakerResult escape_closes_menu(input_model::GameEvent& game);

    // ---- Its steps in the mouse routes (app/features.cpp; menu_clicks.cpp)
    // A left click on the open menu performs the row under it and closes the menu.
    bool click_on_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // Ctrl on a left click opens the menu of the square under the point; nothing happens off the map.
    bool ctrl_click_opens_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // Alt on a click attacks the creature on the square under the point, else the one drawn there; an
    // Alt-click on nobody is still taken: it never walks.
    bool click_alt_attack(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click closes the open menu, and that is all.
    bool right_click_closes_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on a VIP row or the VIP panel: its menu.
    bool right_click_vip_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // Ctrl on a right click opens the menu at the point.
    bool ctrl_right_click_opens_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // A left press with the menu open starts nothing: the menu takes the click at the release.
    bool press_waits_for_menu(kemu::platform::Modifiers modifiers, float x, float y);
    // The release after a left drag closes the open menu, and goes on.
    bool release_closes_menu(LeftRelease& release);

    // The open context menu, and the key its root was built from.
    std::optional<ContextMenu> menu;
    std::optional<ContextMenuKey> menu_key;
    // The action bar the open menu's slot rows address.
    std::uint8_t menu_bar = 0;
    // The open menu as it stood before the UI saw the input event under way.
    std::optional<ContextMenu> menu_before_ui;
};

}  // namespace vandel::app::context_menu
