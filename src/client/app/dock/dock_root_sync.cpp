// The dock's UI root "hud/dock" kept in step with its key: rebuilt only when the window, the columns, the
// panels' grips or the column counts change, and left alone while a dock drag runs so that its grips and
// drop zones stay put for the whole drag; and its paint, which the HUD pass asks for over the side panels.
// UI thread only.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/dock_model/dock_root.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::dock {

namespace {

using kemu::graphics::Rect;

constexpr float button_width = 12;

Rect scaled(const Rect& r, float s) { return {r.x / s, r.y / s, r.w / s, r.h / s}; }

// Floating panels keep a grip only when they are one of the dock's own side panels.
bool floating_grip(std::uint64_t panel) {
    return panel <= dock_model::vitals_panel && panel != dock_model::trade_panel && panel != dock_model::quest_tracker_panel &&
           panel != dock_model::bestiary_tracker_panel;
}

}  // namespace

float DockFeature::dock_ui_scale() const {
    const float s = core.ui.tree ? core.ui.tree->scale : 1.0f;
    return s > 0 ? s : 1.0f;
}

std::optional<dock_model::DockKey> DockFeature::dock_key() const {
    if (core.screen != Screen::InGame || !core.in_world || !core.renderer) return std::nullopt;
    const float s = dock_ui_scale();
    const auto [w, h] = core.window_size();
    dock_model::DockKey key;
    key.width = w / s;
    key.height = h / s;
    const auto [rects, tops] = canonical_cols();
    for (const auto& r : rects) key.columns.push_back(scaled(r, s));

    // Grips of the shown panels, the docked ones first.
    std::vector<std::pair<std::uint64_t, Rect>> docked, floating;
    for (const auto& item : dock.items) {
        if (item.kind.is_container() || !dock_kind_visible(item.kind)) continue;
        const auto n = item.kind.number;
        if (item.floating ? !floating_grip(n) : n == dock_model::bestiary_tracker_panel) continue;
        if (const auto grip = dock_grip_rect(n)) (item.floating ? floating : docked).emplace_back(n, scaled(*grip, s));
    }
    key.grips = std::move(docked);
    key.grips.insert(key.grips.end(), floating.begin(), floating.end());

    // A 12 px button centred in the gap between the game view and each side's innermost column.
    const auto layout = core.feature<hud_frame::HudFrameFeature>().hud(w, h);
    const auto& m = layout.map;
    const auto inner_left = layout.left_column(dock.left == 0 ? 0 : dock.left - 1);
    const auto inner_right = layout.right_column(dock.right == 0 ? 0 : dock.right - 1);
    const float left_x = (inner_left.x + inner_left.w + m.x) / 2 - button_width / 2;
    const float right_x = (m.x + m.w + inner_right.x) / 2 - button_width / 2;
    key.left_button = {scaled({left_x, m.y, button_width, m.h}, s), dock.left >= 2};
    key.right_button = {scaled({right_x, m.y, button_width, m.h}, s), dock.right >= 2};
    return key;
}

void DockFeature::sync_dock_root(kemu::ui::tree::Ui& tree) {
    // 1. Frozen while a dock drag runs.
    if (!dock.drag) {
        // 2. No key: no root; a new key: built again.
        auto key = dock_key();
        if (!key) {
            tree.close("hud/dock");
            dock_root_key.reset();
        } else if (!dock_root_key || *dock_root_key != *key || !tree.is_open("hud/dock")) {
            auto element = dock_model::dock_root(
                *key, [](kemu::ui::AppRef app) { return app.get<DockFeature>().dock_drop_slot_logical(); },
                [](kemu::ui::AppRef app) { return app.get<DockFeature>().dock.drag.has_value(); });
            chrome::dock_panel::open_panel_root(tree, kemu::ui::AppRef(std::as_const(core)), "hud/dock",
                                             std::move(element), {0, 0, key->width, key->height}, core.clock.now());
            dock_root_key = std::move(key);
            // Where the column buttons landed (whoever drives the client from outside looks there).
            const auto placed = [&](std::string_view path) {
                const auto r = tree.rect(path);
                return r ? fmt::format("{},{},{},{}", r->x, r->y, r->w, r->h) : std::string("-");
            };
            spdlog::info("dock: root built left_column={} right_column={}", placed("hud/dock/left_column"),
                         placed("hud/dock/right_column"));
        }
    }
    // 3. Above the panel roots and trackers.
    if (tree.is_open("hud/dock")) tree.raise("hud/dock");
}

void DockFeature::paint_dock_root(kemu::ui::tree::Ui& tree, kemu::ui::paint::Canvas& canvas) const {
    kemu::ui::paint::NoSprites no_pictures;
    tree.paint_root_in("hud/dock", floating_panel_layer(), 1.0f, canvas, no_pictures);
}

}  // namespace vandel::app::dock
