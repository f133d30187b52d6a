// ClientApp's context menu entries, each forwarded to the feature. UI thread only.

#include "client/app/context_menu/context_menu_entries.hpp"

#include <utility>

#include "client/app/context_menu/context_menu_feature.hpp"

namespace vandel::app::context_menu {

namespace cm = windows::context_menu;

void ContextMenuEntries::open_context_menu(float x, float y) { context_menus->open_context_menu(x, y); }

cm::Rows ContextMenuEntries::player_target_rows(std::uint32_t creature, std::uint8_t shield, std::string_view name,
                                                std::uint8_t own_shield) const {
    return context_menus->player_target_rows(creature, shield, name, own_shield);
}

void ContextMenuEntries::open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y) {
    context_menus->open_action_slot_menu(bar, slot, x, y);
}

std::vector<cm::ContextRow> ContextMenuEntries::context_menu_rows() const { return context_menus->context_menu_rows(); }

void ContextMenuEntries::sync_context_menu_root() { context_menus->sync_context_menu_root(); }

void ContextMenuEntries::close_context_menu() { context_menus->close_context_menu(); }

void ContextMenuEntries::perform_context_action(const cm::ContextAction& action) {
    context_menus->perform_context_action(action);
}

bool ContextMenuEntries::open_vip_menu(float x, float y) { return context_menus->open_vip_menu(x, y); }

void ContextMenuEntries::open_context_menu_rows(cm::Rows rows, float x, float y) {
    context_menus->open_context_menu_rows(std::move(rows), x, y);
}

bool ContextMenuEntries::click_context_menu(float x, float y) { return context_menus->click_context_menu(x, y); }

void ContextMenuEntries::toggle_attack(std::uint32_t creature) { context_menus->toggle_attack(creature); }

void ContextMenuEntries::toggle_follow(std::uint32_t creature) { context_menus->toggle_follow(creature); }

}  // namespace vandel::app::context_menu
