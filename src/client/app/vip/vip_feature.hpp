#pragma once
// The VIP list's add and edit dialogs as a feature of the application: the dialogs' state, the addition sent
// and kept for a refusal (which reopens the add dialog with the server's reason), the windows "vip_add" and
// "vip_edit" kept in step, and their keys and messages. The list itself (rows, markers, preferences) stays in
// the application's `vip`; leaving the game forgets it here with the dialogs. The core reaches the feature
// through the feature host; ClientApp's VIP dialog entries forward here. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/app/feature.hpp"
#include "client/app/vip/vip.hpp"
#include "client/ui_host/msg.hpp"

namespace vandel::app::vip {

class VipFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    // A refused addition reopens the add dialog with the server's reason, within 3 s of sending it.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    void sync_roots(const SyncPass& pass) override;
    // Either dialog is modal.
    bool modal_open(std::uint8_t except_toggle) const override;
    // The online flags and last-seen times belong to the session, and so do the dialogs and an addition
    // still awaiting its answer.
    void leave_game() override;

    // The add dialog opens empty.
    void open_add();
    // Sends the trimmed name and remembers it for a refusal; offline nothing is sent or remembered and the
    // player is told. False when nothing was sent.
    bool add(std::string_view name);
    // The add dialog closes; its name goes to the server (trimmed, when not blank and connected).
    void commit_add();
    void cancel_add();
    // Fills the edit dialog from the listed VIP and its stored marker; nothing while one is open.
    void open_edit(std::uint32_t id);
    // Stores the dialog's description and marker for its VIP and closes it.
    void commit_edit();
    void sync_add_root();
    void sync_edit_root();
    // The keys of the open dialog: the add dialog's field edits the name, the edit dialog's the description.
    ::vandel::input::TakerResult keys(const kemu::platform::InputEvent& event);
    void apply(const ::vandel::ui_host::DialogMsg::VipAdd& msg);
    void apply(const ::vandel::ui_host::DialogMsg::VipEdit& msg);

    std::optional<PendingVipAdd> pending_add;
    std::optional<VipAddDialog> add_dialog;
    std::optional<VipEditDialog> edit_dialog;
    // What the dialog windows were built from: whether the add dialog shows a refusal; the edited VIP.
    std::optional<bool> add_root_key;
    std::optional<std::pair<std::string, std::uint32_t>> edit_root_key;
};

}  // namespace vandel::app::vip
