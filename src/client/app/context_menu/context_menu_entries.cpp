// ClientApp's context menu entries, each forwarded to the feature. UI thread only.

#include "client/app/context_menu/context_menu_entries.hpp"

#include <utility>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::context_menu {

// A ContextAction has a slot field but none for the bar, so the bar given here has to be
// remembered by the feature while the menu's rows are in use.
void ContextMenuEntries::open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y) {
    entries_core().feature<ContextMenuFeature>().open_action_slot_menu(bar, slot, x, y);
}

void ContextMenuEntries::sync_context_menu_root() {
    entries_core().feature<ContextMenuFeature>().sync_context_menu_root();
}

// Nothing is checked here; the feature decides whether the action can be carried out.
void ContextMenuEntries::perform_context_action(const context_menu::ContextAction& action) {
    entries_core().feature<ContextMenuFeature>().perform_context_action(action);
}

}  // namespace vandel::app::context_menu
