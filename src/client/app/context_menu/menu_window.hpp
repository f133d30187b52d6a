#pragma once
// The context menu window's root "context_menu", built from its memo key; row i of the menu is the element
// "context_menu/i".

#include <string_view>

#include "client/app/context_menu/context_menu.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::context_menu {

inline constexpr std::string_view root_name = "context_menu";

// The overlay root at (x, y - 2); choosing row i sends the dialog message carrying i and its label.
kemu::ui::tree::RootSpec context_menu_root(const ContextMenuKey& key);

}  // namespace vandel::app::context_menu
