// The crosshair root follows the pending use-with or trade-with and the pointer.

#include "client/app/client_app.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/windows/crosshair/crosshair_root.hpp"
#include "client/app/map_pick/crosshair_feature.hpp"
#include "ui/strings.hpp"
#include "ui/tree.hpp"

namespace vandel {

void ClientApp::sync_crosshair_root() {
    namespace ch = windows::crosshair;
    // 1.-2. The hint, none while the quit dialog or the death dialog stands.
    std::optional<std::string> hint;
    if (!quit_dialog.mode && !dead) {
        if (hotkeys->windows.select_pick) {
            // The hotkey editor waits for the object its line will use.
            hint = std::string(kemu::ui::strings::en(285));
        } else if (pending_crosshair.kind == app::map_pick::crosshair_use_with) {
            hint = "Use with";
        } else if (pending_crosshair.kind == app::map_pick::crosshair_trade_with) {
            hint = "Trade with";
        }
    }
    if (!hint && ui.state != ui_host::UiSlot::State::Ready) {
        crosshair_memo.reset();
        return;
    }
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        // 3. No hint: the root goes.
        if (!hint) {
            tree.close(ch::root_name);
            app.crosshair_memo.reset();
            return;
        }
        // 4. Rebuilt at the pointer when the pointer or the hint changed.
        auto memo = std::pair{app.pointer, *hint};
        if (app.crosshair_memo == memo && tree.is_open(ch::root_name)) return;
        tree.close(ch::root_name);
        tree.open(ch::crosshair_root(app.pointer.first, app.pointer.second, *hint, tree.metrics));
        tree.frame_root(ch::root_name, kemu::ui::AppRef(std::as_const(app)), app.clock.now());
        app.crosshair_memo = std::move(memo);
    });
}

}  // namespace vandel

// The crosshair's part in the core's loops: its own hint stands where the world tooltip would.

namespace vandel::app {

namespace {

class CrosshairFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass&) override { client.sync_crosshair_root(); }
    bool covers_world(float, float) override { return client.pending_crosshair.kind != map_pick::crosshair_none; }
};

}  // namespace

std::unique_ptr<Feature> map_pick::make_crosshair_feature(ClientApp& app) { return std::make_unique<CrosshairFeature>(app); }

}  // namespace vandel::app
