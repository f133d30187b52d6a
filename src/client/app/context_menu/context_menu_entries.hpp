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
struct ContextRow;
}

namespace vandel::app::context_menu {

class ContextMenuEntries : public EntriesBase {
public:
    void open_context_menu(float x, float y);
    void open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y);
    std::vector<ContextRow> context_menu_rows() const;
    void sync_context_menu_root();
    void perform_context_action(const ContextAction& action);
    // With a context menu open: closes it and performs the row under the point; false when none was open.
    bool click_context_menu(float x, float y);
    // Alt: attack the creature on the square under the point; never walks.
    bool click_alt_attack(kemu::platform::Modifiers modifiers, float x, float y);
};

}  // namespace vandel::app::context_menu
