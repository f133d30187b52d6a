// What the band tooltip asks of the skills, equipment, vitals and loot panels: the text under the pointer
// and whether the pointer rests the longer before it shows. UI thread only.

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/panels/condition_strip.hpp"
#include "client/app/panels/item_tooltip.hpp"
#include "client/app/panels/loot_panel.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/panels/skills_panel.hpp"
#include "client/app/panels/vitals_panel.hpp"
#include "game/catalog.hpp"
#include "game/game_state.hpp"

namespace vandel::app::panels {

namespace {

bool inside(const kemu::graphics::Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

// The panels' roots, as the dock opens them.
constexpr std::string_view skills_root = "hud/skills", equipment_root = "hud/equipment", vitals_root = "hud/vitals",
                           loot_root = "hud/loot";

// The tooltip of the skill row under the point, when its bar shows.
std::optional<std::string> skills_tooltip(const PanelsFeature& panels, const Core& core, float x, float y) {
    const auto& docked = core.feature<dock::DockFeature>();
    const auto frame = panels.shown_panel_frame(dock_model::skills_panel);
    const auto index = docked.dock_index_of(dock_model::skills_kind);
    if (!frame || !index || docked.dock.items[*index].collapsed || !core.game || !core.game->world) {
        return std::nullopt;
    }
    const kemu::graphics::Rect band{frame->x + 2, frame->y + 22, std::max(0.0f, frame->w - 4), std::max(0.0f, frame->h - 24)};
    if (!inside(band, x, y)) return std::nullopt;
    const float scroll = docked.dock.items[*index].scroll;
    const auto rects = panels::row_rects(
        panels::row_layout(panels.skill_rows, panels.hidden_skill_bars, band.x, band.y - scroll, band.w,
                                RowMetrics::of(core.ui.tree.get())),
        band.y, band.y + band.h);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].h <= 0 || !inside(rects[i], x, y)) continue;
        const auto& row = panels.skill_rows[i];
        if (!panels::bar_shown(row, panels.hidden_skill_bars)) return std::nullopt;
        return row.tooltip;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PanelsFeature::panel_tooltip_at(float x, float y) const {
    // Each panel answers only where it shows: a panel floating over it hides its tooltips with the rest.
    const auto shows = [&](std::string_view root) { return core.ui_uncovered_at(root, x, y); };
    if (auto text = skills_tooltip(*this, core, x, y); text && shows(skills_root)) return text;
    const auto& game = core.game;
    // The equipment panel's conditions, then the vitals bars.
    if (const auto frame = shown_panel_frame(dock_model::equipment_panel); frame && shows(equipment_root)) {
        if (const auto text = app::panels::condition_text_at(*frame, condition_bits(), x, y)) return std::string(*text);
    }
    if (const auto frame = shown_panel_frame(dock_model::vitals_panel); frame && game && game->stats && shows(vitals_root)) {
        if (auto text = app::panels::vitals_tooltip_at(*frame, *game->stats, x, y, vitals_bars(frame->h))) return text;
    }
    if (const auto category = loot_drop_category(x, y); category && game && shows(loot_root)) {
        return app::panels::pouch_tooltip(*game, *category, &kemu::game::catalog::name);
    }
    return std::nullopt;
}

bool PanelsFeature::slow_tooltip_at(float x, float y) const {
    const auto frame = shown_panel_frame(dock_model::equipment_panel);
    return frame && app::panels::condition_text_at(*frame, condition_bits(), x, y);
}

bool PanelsFeature::panel_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    return answer_tooltip(panel_tooltip_at(x, y), tooltip);
}

bool PanelsFeature::equipment_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const {
    if (!core.things) return true;
    const auto slot = equipment_slot_at(x, y);
    if (!slot || !core.game || !core.ui_uncovered_at(equipment_root, x, y)) return false;
    for (const auto& entry : core.game->belongings->inventory) {
        if (entry.slot == *slot && entry.item) {
            tooltip.emplace(app::panels::item_tooltip_text(*core.things, entry.item->id, entry.item->count), true);
            return true;
        }
    }
    return false;
}

}  // namespace vandel::app::panels
