#pragma once
// ClientApp's names for the entries of the VIP list and its add and edit dialogs. The record inherits them; each
// forwards to the feature (vip_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>


namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::hud::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::vip {

class VipFeature;

class VipEntries {
public:
    void ensure_vip_prefs();
    void save_vip_prefs();
    void set_vip_sort(std::uint8_t sort);
    void set_vip_hide_offline(bool hide);
    // Run each frame before the panel roots.
    void refresh_vip_rows();
    std::uint64_t vip_content_key() const;
    kemu::ui::tree::Element vip_body(const hud::dock_panel::PanelKey& key) const;
    void decorate_vip_frame(hud::dock_panel::DockPanel& frame) const;
    void refresh_vip_hits(const kemu::ui::tree::Ui& tree);
    std::optional<std::string> vip_tooltip_at(float x, float y) const;
    void set_vip_marker(std::uint32_t id, std::string_view description, std::uint8_t icon);
    void remove_vip(std::uint32_t id);
    void remove_vip_row(std::uint32_t id);
    void open_vip_conversation(std::uint32_t id);
    bool click_vip_row(float x, float y);

    bool add_vip(std::string_view name);
    void commit_vip_add();
    void cancel_vip_add();
    void open_vip_edit_dialog(std::uint32_t id);
    void commit_vip_edit();
    void sync_vip_add_root();
    void sync_vip_edit_root();

    // Set once when the features are declared.
    VipFeature* vip = nullptr;
};

}  // namespace vandel::app::vip
