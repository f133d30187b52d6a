// ClientApp's context menu entries, each forwarded to the feature. UI thread only.

#include "client/app/context_menu/context_menu_entries.hpp"

#include <utility>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"

namespace vandel::app::context_menu {


void ContextMenuEntries::open_context_menu(float x, float y) {
    entries_core().feature<ContextMenuFeature>().open_context_menu(x, y);
}

void ContextMenuEntries::open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y) {
    entries_core().feature<ContextMenuFeature>().open_action_slot_menu(bar, slot, x, y);
}

std::vector<context_menu::ContextRow> ContextMenuEntries::context_menu_rows() const {
    return entries_core().feature<ContextMenuFeature>().context_menu_rows();
}

void ContextMenuEntries::sync_context_menu_root() {
    entries_core().feature<ContextMenuFeature>().sync_context_menu_root();
}

void ContextMenuEntries::perform_context_action(const context_menu::ContextAction& action) {
    entries_core().feature<ContextMenuFeature>().perform_context_action(action);
}

bool ContextMenuEntries::click_context_menu(float x, float y) {
    return entries_core().feature<ContextMenuFeature>().click_context_menu(x, y);
}

bool ContextMenuEntries::click_alt_attack(kemu::platform::Modifiers modifiers, float x, float y) {
    return entries_core().feature<ContextMenuFeature>().click_alt_attack(modifiers, x, y);
}

}  // namespace vandel::app::context_menu
