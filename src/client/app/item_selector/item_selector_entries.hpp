#pragma once
// ClientApp's names for the entries of the item selector of an action-bar cell. The record inherits them; each
// forwards to the feature method of the same name (item_selector_feature.hpp), which the feature host owns. UI
// thread only.

#include <cstddef>

#include "client/app/entries.hpp"

namespace vandel::app::item_selector {

class ItemSelectorEntries : public EntriesBase {
public:
    void open_item_selector_on(std::size_t bar, std::size_t cell);
};

}  // namespace vandel::app::item_selector
