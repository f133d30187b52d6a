#pragma once
// The VIP list as a feature of the application: the list (`State`, vip.hpp): the records "vip" and "vipinfo" of
// the character in play, the rows and last-seen times of each frame, the panel's body, frame, hits and
// tooltips, and marking, removing and talking to VIPs; and its add and edit dialogs: the dialogs' state, the
// addition sent and kept for a refusal (which reopens the add dialog with the server's reason), the windows
// "vip_add" and "vip_edit" kept in step, and their keys and messages. Commands go out only while connected;
// offline nothing changes and the player is told. The core reaches the feature through the feature host;
// ClientApp's VIP entries forward here; the list's context menus use this interface. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/app/feature.hpp"
#include "client/app/vip/vip.hpp"
#include "client/app/vip/vip_dialog_msg.hpp"
#include "client/app/vip/vip_msg.hpp"

namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::vip {

class VipFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The add and edit dialogs's messages (vip_dialog_msg.hpp) and the list's add button (app/vip/vip_msg.hpp)
    // come here.
    void routes(MessageRoutes& routes) override;
    // A refused addition reopens the add dialog with the server's reason, within 3 s of sending it.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    void sync_roots(const SyncPass& pass) override;
    // Either dialog is modal.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The online flags and last-seen times belong to the session, and so do the dialogs and an addition
    // still awaiting its answer.
    void leave_game() override;
    // The panel, the add dialog, refused or not, and the edit dialog (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // Reads the records "vip" and "vipinfo" once per character.
    void ensure_vip_prefs();
    void save_prefs();
    void set_vip_sort(std::uint8_t sort);
    void set_hide_offline(bool hide);
    // Each frame before the panel roots: online changes, the rows in order, the scroll kept inside them.
    void refresh_vip_rows();
    std::uint64_t content_key() const;
    kemu::ui::tree::Element body(const chrome::dock_panel::PanelKey& key) const;
    // The title count and the add button of the panel's frame.
    void decorate_frame(chrome::dock_panel::DockPanel& frame) const;
    void refresh_hits(const kemu::ui::tree::Ui& tree);
    // The marker's description, else the online status or how long ago the VIP left.
    std::optional<std::string> tooltip_at(float x, float y) const;
    // Its place among the application tooltip's sources (app/features.cpp): the row under the point.
    bool vip_row_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    // The edit dialog's save: an empty description with no icon removes the marker; "vipinfo" is saved.
    void set_marker(std::uint32_t id, std::string_view description, std::uint8_t icon);
    // Sends the removal, drops the row at once and offers the undo; offline nothing changes.
    void remove(std::uint32_t id);
    void remove_vip_row(std::uint32_t id);
    void open_vip_conversation(std::uint32_t id);
    // A left click on a VIP row; the second on one VIP within 399 ms opens the conversation.
    bool click_row(float x, float y);
    // Its step in the left click's route (app/features.cpp).
    bool click_on_row(kemu::platform::Modifiers modifiers, float x, float y);

    // The add dialog opens empty.
    void open_add();
    // Sends the trimmed name and remembers it for a refusal; offline nothing is sent or remembered and the
    // player is told. False when nothing was sent.
    bool add(std::string_view name);
    // The add dialog closes; its name goes to the server (trimmed, when not blank and connected).
    void commit_vip_add();
    void cancel_vip_add();
    // Fills the edit dialog from the listed VIP and its stored marker; nothing while one is open.
    void open_edit(std::uint32_t id);
    // Stores the dialog's description and marker for its VIP and closes it.
    void commit_vip_edit();
    void sync_vip_add_root();
    void sync_vip_edit_root();
    // The add dialog's keys: its field edits the name. The edit dialog's keys edit the description; they
    // come later among the windows' keys, after the Ignore List's and the map-mark dialog's.
    input_model::TakerResult add_keys(const kemu::platform::InputEvent& event);
    input_model::TakerResult edit_keys(const kemu::platform::InputEvent& event);
    void apply(const VipAddMsg& msg);
    void apply(const VipEditMsg& msg);
    void apply(const OpenVipAdd& msg);

    State list;
    std::optional<PendingVipAdd> pending_add;
    std::optional<VipAddDialog> add_dialog;
    std::optional<VipEditDialog> edit_dialog;
    // What the dialog windows were built from: whether the add dialog shows a refusal; the edited VIP.
    std::optional<bool> add_root_key;
    std::optional<std::pair<std::string, std::uint32_t>> edit_root_key;
};

}  // namespace vandel::app::vip
