// The side-panel roots: each shown panel of the dock is a UI root wrapped in the common frame, kept in
// step with its memo key every frame; floating ones draw above the dock, the panel being dragged at 0.8
// opacity. Each panel's body inside the frame comes from the feature that fills it, as app/features.cpp declares
// (declare_dock_panels). UI thread only.

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::dock {

namespace {

namespace ku = kemu::ui;
using chrome::dock_panel::PanelKey;
using chrome::dock_panel::panel_root_order;

struct PanelRoot {
    std::uint64_t panel;
    std::string_view key;  // the root is "hud/" and this
    std::string_view id;
    ku::strings::Str title;
};

// The frame settings of the eight roots, in the order they are synchronised and raised.
constexpr PanelRoot panel_roots[] = {
    {dock_model::map_view_panel, "mapview", "hud/mapview", 105}, {dock_model::skills_panel, "skills", "hud/skills", 101},
    {dock_model::vitals_panel, "vitals", "hud/vitals", 102},     {dock_model::equipment_panel, "equipment", "hud/equipment", 103},
    {dock_model::loot_panel, "loot", "hud/loot", 104},           {dock_model::vip_panel, "vip", "hud/vip", 108},
    {dock_model::battle_panel, "battle", "hud/battle", 107},     {dock_model::party_panel, "party", "hud/party", 109},
};
static_assert(std::size(panel_roots) == panel_root_order.size());

ku::Msg panel_msg(chrome::dock_panel::PanelMsg::Kind kind, std::uint64_t panel) {
    return ui_bridge::UiMsg{chrome::dock_panel::PanelMsg{kind, panel}};
}

bool has_grip(std::uint64_t panel, bool in_big_slot) {
    switch (panel) {
        case dock_model::vitals_panel:
        case dock_model::equipment_panel:
        case dock_model::loot_panel: return false;
        case dock_model::map_view_panel: return !in_big_slot;
        default: return true;
    }
}

}  // namespace

void DockFeature::sync_panel_roots(kemu::ui::tree::Ui& tree) {
    const float s = dock_ui_scale();
    // The bodies come from the panels' own features; their bindings find their feature through the core.
    const ku::AppRef app(std::as_const(core));
    bool changed = false;
    core.dock_panels.refreshes.run();

    // 1. Each root follows its key: present while the panel is shown with a frame of some height.
    for (std::size_t i = 0; i < std::size(panel_roots); ++i) {
        const auto& root = panel_roots[i];
        const auto kind = dock_model::DockKind::panel(root.panel);
        std::optional<PanelKey> key;
        const auto index = dock_index_of(kind);
        if (core.screen == Screen::InGame && core.in_world && index && dock_kind_visible(kind)) {
            const auto frame = dock_item_frame(kind);
            if (frame && frame->frame.h > 0) {
                const auto& item = dock.items[*index];
                const bool big = dock_model::in_big_slot(item.column) && !item.floating;
                const auto& f = frame->frame;
                key = PanelKey{root.panel, {f.x / s, f.y / s, f.w / s, f.h / s}, item.collapsed && !big,
                               has_grip(root.panel, big), root.panel == dock_model::map_view_panel && big, item.scroll,
                               core.dock_panels.content_key(root.panel)};
            }
        }
        const bool rebuilt = chrome::dock_panel::sync_root(
            tree, app, root.id, key, panels_built.keys[i],
            [&](const PanelKey& k) {
                chrome::dock_panel::DockPanel panel;
                panel.title = ku::strings::Text(root.title);
                panel.on_collapse = panel_msg(chrome::dock_panel::PanelMsg::Kind::TogglePanelCollapsed, k.panel);
                panel.on_close = panel_msg(chrome::dock_panel::PanelMsg::Kind::ClosePanel, k.panel);
                panel.kind = dock_model::DockKind::panel(k.panel);
                panel.key = root.key;
                panel.frame = k.frame;
                panel.collapsed = k.collapsed;
                panel.grip = k.grip;
                panel.no_collapse = k.no_collapse;
                panel.body = core.dock_panels.body(k);
                spdlog::info("hud: panel built panel={} frame={},{},{},{} content={}", k.panel, k.frame.x, k.frame.y,
                             k.frame.w, k.frame.h, k.content);
                core.dock_panels.decorate(k.panel, panel);
                panel.grip_active = [kind = panel.kind](ku::AppRef a) {
                    const auto& feature = a.get<DockFeature>();
                    const auto& pointer = a.get<Core>().pointer;
                    return feature.dock.resize == kind || feature.dock_resize_at(pointer.first, pointer.second) == kind;
                };
                return std::pair{std::move(panel).element(), k.frame};
            },
            core.clock.now());
        // Where a panel landed, once per rebuild (the live tests find panels by it).
        if (rebuilt && key) {
            const auto& f = key->frame;
            spdlog::info("dock: panel shown root={} frame={},{},{},{}", root.id, f.x * s, f.y * s, f.w * s, f.h * s);
        }
        changed |= rebuilt;
    }

    // 2. A rebuilt panel goes above the dock root: the dock root is raised back over it.
    if (changed && tree.is_open("hud/dock")) tree.raise("hud/dock");
    // 3. Floating panels draw and take hits above the docked ones, in the same order.
    for (const auto& root : panel_roots) {
        if (tree.is_open(root.id) && panel_root_band(root.id)) tree.raise(root.id);
    }
    for (const std::string_view tracker : {"hud/quest_tracker", "hud/bestiary_tracker"}) {
        if (tree.is_open(tracker)) tree.raise(tracker);
    }
}

kemu::graphics::Layer floating_panel_layer() { return kemu::graphics::Layer::base1(); }

std::optional<std::pair<kemu::graphics::Layer, float>> DockFeature::panel_root_band(std::string_view root) const {
    const auto found = std::ranges::find(panel_roots, root, &PanelRoot::id);
    if (found == std::end(panel_roots)) return std::nullopt;
    const auto kind = dock_model::DockKind::panel(found->panel);
    const auto index = dock_index_of(kind);
    if (!index || !dock.items[*index].floating) return std::nullopt;
    return std::pair{floating_panel_layer(), dock.drag == kind ? 0.8f : 1.0f};
}

std::vector<std::pair<std::string_view, std::optional<std::pair<kemu::graphics::Layer, float>>>>
DockFeature::paint_panel_roots() const {
    std::vector<std::pair<std::string_view, std::optional<std::pair<kemu::graphics::Layer, float>>>> out;
    for (const auto& root : panel_roots) out.emplace_back(root.id, panel_root_band(root.id));
    return out;
}

void DockFeature::refresh_panel_hits() {
    // The battle, VIP and party rows and Join buttons as laid out; none while the tree is not there. The
    // battle rows are compared with the last frame's (their log line is written on a change only).
    const bool laid_out = core.with_ui([&](kemu::ui::tree::Ui& tree) { core.dock_panels.hits.run(tree); });
    if (!laid_out) {
        battle_row_hits.clear();
        vip_row_hits.clear();
        party_invite_hits.clear();
        party_rows_rect.reset();
    }
    core.panel_hits = battle_row_hits;
}

void DockFeature::scroll_dock_panel(std::uint64_t panel, float delta) {
    if (const auto index = dock_index_of(dock_model::DockKind::panel(panel))) {
        dock.items[*index].scroll -= delta * chrome::dock_panel::scroll_step(panel);
    }
}

}  // namespace vandel::app::dock
