#pragma once
// ClientApp's names for the entries of the context menu, with the click on an open menu and the attack and follow
// toggles its rows share with the mouse. The record inherits them; each forwards to the feature
// (context_menu_feature.hpp), which the feature host owns. UI thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/windows/context_menu/context_action.hpp"

namespace vandel::windows::context_menu {
struct ContextRow;
}

namespace vandel::app::context_menu {

class ContextMenuFeature;

class ContextMenuEntries {
public:
    void open_context_menu(float x, float y);
    windows::context_menu::Rows player_target_rows(std::uint32_t creature, std::uint8_t shield, std::string_view name,
                                                   std::uint8_t own_shield) const;
    void open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y);
    std::vector<windows::context_menu::ContextRow> context_menu_rows() const;
    void sync_context_menu_root();
    void close_context_menu();
    void perform_context_action(const windows::context_menu::ContextAction& action);
    bool open_vip_menu(float x, float y);
    void open_context_menu_rows(windows::context_menu::Rows rows, float x, float y);
    // With a context menu open: closes it and performs the row under the point; false when none was open.
    bool click_context_menu(float x, float y);
    // The attack or follow toggle on a creature: the same creature again stops (0); ids from 0x80000000 on
    // cannot be attacked; the other target and the auto-walk end.
    void toggle_attack(std::uint32_t creature);
    void toggle_follow(std::uint32_t creature);

    // Set once when the features are declared.
    ContextMenuFeature* context_menus = nullptr;
};

}  // namespace vandel::app::context_menu
