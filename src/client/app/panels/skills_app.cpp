// The skills panel on the application side: its body built from the shape of this frame's rows, and the
// memo value that rebuilds it when that shape changes. UI thread only.

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/panels/skills_panel.hpp"
#include "client/chrome/dock_panel/keys.hpp"
#include "game/game_state.hpp"

namespace vandel::app::panels {

namespace {

// FNV-1a over the bytes of the rows' shapes: a row added or dropped, a bar shown or hidden.
std::uint64_t shape_hash(const std::vector<RowShape>& shapes) {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const auto& s : shapes) {
        mix(s.id.packed());
        mix(s.tone ? static_cast<std::uint64_t>(*s.tone) + 1 : 0);
        mix(s.bar ? 1 : 0);
        mix(s.label);
    }
    mix(shapes.size());
    return h;
}

}  // namespace

std::uint64_t PanelsFeature::skills_content_key() const {
    // The rows' height at the text size in use is part of their shape: a new text size builds them again.
    const auto metrics = app::panels::RowMetrics::of(core.ui.tree.get());
    return shape_hash(app::panels::row_shapes(skill_rows, hidden_skill_bars)) ^ static_cast<std::uint64_t>(metrics.text);
}

kemu::ui::tree::Element PanelsFeature::skills_body(const chrome::dock_panel::PanelKey& key) const {
    return app::panels::skills_body(app::panels::row_shapes(skill_rows, hidden_skill_bars), key.frame.w, key.frame.h,
                                    key.scroll, [](kemu::ui::AppRef app, app::panels::SkillRowId id) {
                                        const auto& rows = app.get<PanelsFeature>().skill_rows;
                                        const auto row = std::ranges::find(rows, id, &app::panels::SkillRow::id);
                                        return row == rows.end() ? std::nullopt : std::optional(*row);
                                    },
                                    app::panels::RowMetrics::of(core.ui.tree.get()));
}

void PanelsFeature::fit_skill_rows(kemu::base::SteadyTime) {
    const auto& game = core.game;
    skill_rows = game && game->player_id != 0 ? app::panels::rows_for(*game, exp_tracker)
                                              : std::vector<app::panels::SkillRow>{};
    auto& dock = core.feature<dock::DockFeature>();
    if (const auto frame = dock.dock_item_frame(dock_model::skills_kind)) {
        auto item = std::ranges::find(dock.dock.items, dock_model::skills_kind, &dock_model::DockItem::kind);
        if (item != dock.dock.items.end() && !item->collapsed) {
            const float available = std::max(0.0f, frame->frame.h - 22.0f - 2.0f);
            const float content = app::panels::content_height(skill_rows, hidden_skill_bars,
                                                              app::panels::RowMetrics::of(core.ui.tree.get()));
            item->scroll = std::min(std::max(item->scroll, 0.0f), std::max(content - available, 0.0f));
            item->content_height = content;
        }
    }
}

void PanelsFeature::sample_experience(frame::FrameCtx&, kemu::base::SteadyTime now) {
    const auto& game = core.game;
    if (game && game->player_id != 0 && game->stats) exp_tracker.sample(game->player_id, game->stats->experience, now);
    poll_space_chase(now);
}

}  // namespace vandel::app::panels
