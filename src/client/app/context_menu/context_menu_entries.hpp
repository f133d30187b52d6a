#pragma once
// ClientApp's names for the entries of the context menu, with the click on an open menu. The record inherits
// them; each forwards to the feature method of the same name (context_menu_feature.hpp), which the feature host
// owns. UI thread only.

#include <cstddef>
#include <vector>

#include "client/app/context_menu/context_action.hpp"
#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace vandel::app::context_menu {

class ContextMenuEntries : public EntriesBase {
public:
    void open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y);
    void sync_context_menu_root();
    void perform_context_action(const ContextAction& action);
};

}  // namespace vandel::app::context_menu
