// The crosshair of a use-with or trade-with: started by an item, a cell or a menu row, its root follows the
// pending pick and the pointer.

#include <utility>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/map_pick/crosshair_root.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::map_pick {

void MapPickFeature::start_crosshair(Position source, std::uint8_t stack, std::uint16_t item, CrosshairKind kind) {
    crosshair = {source, item, stack, kind};
    spdlog::info("crosshair: started item={} kind={}", item, std::to_underlying(kind));
}

void MapPickFeature::sync_crosshair_root() {
    // 1.-2. The hint, none while the quit dialog or the death dialog stands.
    std::optional<std::string> hint;
    if (!core.quit_dialog.mode && !core.dead) {
        if (core.feature<hotkeys::HotkeysFeature>().windows.select_pick) {
            // The hotkey editor waits for the object its line will use.
            hint = std::string(kemu::ui::strings::en(285));
        } else if (crosshair.kind == CrosshairKind::UseWith) {
            hint = "Use with";
        } else if (crosshair.kind == CrosshairKind::TradeWith) {
            hint = "Trade with";
        }
    }
    if (!hint && core.ui.state != ui_bridge::UiSlot::State::Ready) {
        crosshair_memo.reset();
        return;
    }
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        // 3. No hint: the root goes.
        if (!hint) {
            tree.close(map_pick::root_name);
            crosshair_memo.reset();
            return;
        }
        // 4. Rebuilt at the pointer when the pointer or the hint changed.
        auto memo = std::pair{core.pointer, *hint};
        if (crosshair_memo == memo && tree.is_open(map_pick::root_name)) return;
        tree.close(map_pick::root_name);
        tree.open(map_pick::crosshair_root(core.pointer.first, core.pointer.second, *hint, tree.metrics));
        tree.frame_root(map_pick::root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        crosshair_memo = std::move(memo);
    });
}

void MapPickFeature::sync_roots(const SyncPass& pass) {
    sync_crosshair_root();
    // Keys and typed text pass the hint: the routing's own Escape drops the crosshair.
    app::set_root_inert(core, map_pick::root_name, pass.keyboard);
}

bool MapPickFeature::covers_world(float, float) { return crosshair.kind != CrosshairKind::None; }

}  // namespace vandel::app::map_pick
