#pragma once
// ClientApp's names for the entries of the VIP add and edit dialogs. The record inherits them; each forwards to the
// feature (vip_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <string_view>

#include "client/input/routing.hpp"
#include "client/ui_host/msg.hpp"
#include "platform/keys.hpp"

namespace vandel::app::vip {

class VipFeature;

class VipEntries {
public:
    void open_vip_add_dialog();
    bool add_vip(std::string_view name);
    void commit_vip_add();
    void cancel_vip_add();
    void open_vip_edit_dialog(std::uint32_t id);
    void commit_vip_edit();
    void sync_vip_add_root();
    void sync_vip_edit_root();
    ::vandel::input::TakerResult vip_dialog_keys(const kemu::platform::InputEvent& event);

    // Set once when the features are declared.
    VipFeature* vip_dialogs = nullptr;
};

}  // namespace vandel::app::vip
