#pragma once
// ClientApp's names for the entries of the VIP list and its add and edit dialogs. The record inherits them; each
// forwards to the feature method of the same name (vip_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>

#include "client/app/entries.hpp"

namespace vandel::app::vip {

class VipEntries : public EntriesBase {
public:
    void ensure_vip_prefs();
    void set_vip_sort(std::uint8_t sort);
    // Run each frame before the panel roots.
    void refresh_vip_rows();

    void sync_vip_add_root();
    void sync_vip_edit_root();
};

}  // namespace vandel::app::vip
