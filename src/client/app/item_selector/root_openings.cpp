// How the item picker opens: from the assign window's "Choose" on an action-bar cell. UI thread only.

#include "client/app/item_selector/item_selector_feature.hpp"

namespace vandel::app::item_selector {

void ItemSelectorFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"item_select", "", false, [this] { open_item_selector_on(0, 0); }});
}

}  // namespace vandel::app::item_selector
