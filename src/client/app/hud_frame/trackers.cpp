// The HUD pass's two tracker steps: each tracker's root is rebuilt only when its key (rows, frame, collapsed
// flag, scroll) changed, laid out and painted under its clip, and its scroll written back to its dock item.
// UI thread only.

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/bestiary/controller.hpp"
#include "client/app/cyclopedia/bestiary/tracker_rows.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/hud_frame/quest_missions.hpp"
#include "client/app/hud_frame/tracker_roots.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hud_frame {

namespace {

constexpr std::string_view quest_root = "hud/quest_tracker", bestiary_root = "hud/bestiary_tracker";

// Opens the root again from `build` unless the stored key equals the fresh one and the root is open; true when
// it did.
template <typename Key, typename Build>
bool keep_tracker_root(kemu::ui::tree::Ui& tree, std::string_view id, const Key& fresh, std::optional<Key>& stored,
                       Build&& build) {
    if (stored && *stored == fresh && tree.is_open(id)) return false;
    // Opened over the old tree: a press on a row held while the tracker changes still clicks.
    tree.open(kemu::ui::tree::RootSpec{.element = build(fresh),
                                       .backdrop = std::nullopt,
                                       .kind = kemu::ui::tree::RootKind::base(),
                                       .on_close = std::nullopt,
                                       .enter_target = std::nullopt,
                                       .owner = "hud",
                                       .placement = kemu::ui::layout::RootPlacement::at(fresh.frame),
                                       .host_painted = true});
    stored = fresh;
    return true;
}

float clamp_scroll(float scroll, float content, float body) {
    return std::max(0.0f, std::min(scroll, std::max(content - body, 0.0f)));
}

// The tracker panel's dock item and its frame while it is shown and placed. Like every panel of the dock it
// stands on the game screen only: the character list opened over the live session closes them all.
std::optional<std::pair<std::size_t, dock_model::ItemFrame>> shown_tracker(const Core& core,
                                                                      const dock::DockFeature& docking,
                                                                      std::uint64_t panel) {
    if (core.screen != Screen::InGame) return std::nullopt;
    const auto kind = dock_model::DockKind::panel(panel);
    const auto index = docking.dock_index_of(kind);
    if (!index || !docking.dock_kind_visible(kind)) return std::nullopt;
    const auto frame = docking.dock_item_frame(kind);
    if (!frame) return std::nullopt;
    return std::pair{*index, *frame};
}

// Pushes the tracker's clip, paints its root, pops.
void paint_tracker(Core& core, kemu::ui::tree::Ui& tree, std::string_view id, const kemu::graphics::Rect& clip) {
    if (!core.renderer) return;
    kemu::ui::paint::NoSprites no_sprites;
    kemu::ui::paint::RendererCanvas canvas(*core.renderer);
    core.renderer->push_clip(clip);
    tree.paint_root(id, canvas, no_sprites);
    core.renderer->pop_clip();
}

}  // namespace

// The tracked missions with texts, each description as one line until the HUD pass wraps it.
std::vector<app::hud_frame::TrackedMission> HudFrameFeature::quest_tracker_rows() const {
    std::vector<app::hud_frame::TrackedMission> rows;
    for (auto& m : core.feature<quests::QuestsFeature>().tracker.rows()) rows.push_back({std::move(m.title), {std::move(m.description)}});
    return rows;
}

std::vector<app::hud_frame::TrackerRow> HudFrameFeature::tracker_rows() const {
    const auto& cyclopedia = core.feature<cyclopedia::CyclopediaFeature>();
    return cyclopedia::bestiary::tracker_rows(cyclopedia.ui.bestiary, cyclopedia.cache);
}

void HudFrameFeature::close_tracker_root(std::string_view id) {
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        if (tree.is_open(id)) tree.close(id);
    });
}

void HudFrameFeature::draw_quest_tracker(kemu::base::SteadyTime now) {
    auto& quests = core.feature<quests::QuestsFeature>();
    quests.ensure_quest_tracker();
    quests.sync_quest_tracker_dock();
    auto& docking = core.feature<dock::DockFeature>();
    const auto shown = shown_tracker(core, docking, dock_model::quest_tracker_panel);
    if (!shown) {
        if (quest_tracker_key) spdlog::info("quests: tracker hidden");
        close_tracker_root(quest_root);
        quest_tracker_key.reset();
        bestiary_row_hits.clear();
        return;
    }
    const auto& frame = shown->second;
    auto& item = docking.dock.items[shown->first];
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        app::hud_frame::QuestTrackerKey key{quest_tracker_rows(), frame.frame, item.collapsed, 0};
        const float wrap = app::hud_frame::description_wrap_width(frame.frame.w);
        std::vector<std::size_t> counts;
        for (auto& mission : key.missions) {
            mission.lines = tree.metrics.wrap(mission.lines.front(), kemu::ui::scale::TextSize{10}.px(), wrap);
            counts.push_back(mission.lines.size());
        }
        const float content = app::quests::quest_tracker_layout(counts).second;
        const float body = std::max(frame.frame.h - 22.0f - 2.0f, 0.0f);
        key.scroll = clamp_scroll(item.scroll, content, body);
        if (keep_tracker_root(tree, quest_root, key, quest_tracker_key, app::hud_frame::quest_tracker_root)) {
            // Where its panel stands (the close button in its top right corner), for whoever drives the client
            // from outside.
            spdlog::info("quests: tracker shown rows={} x={} y={} w={} h={}", key.missions.size(), frame.frame.x,
                         frame.frame.y, frame.frame.w, frame.frame.h);
        }
        tree.frame_root(quest_root, kemu::ui::AppRef(std::as_const(core)), now);
        paint_tracker(core, tree, quest_root, frame.clip);
        if (!item.collapsed) {
            item.scroll = key.scroll;
            item.content_height = content;
        }
    });
    bestiary_row_hits.clear();
}

void HudFrameFeature::draw_bestiary_tracker(kemu::base::SteadyTime now) {
    bestiary_row_hits.clear();
    auto& docking = core.feature<dock::DockFeature>();
    const auto shown = shown_tracker(core, docking, dock_model::bestiary_tracker_panel);
    if (!shown) {
        close_tracker_root(bestiary_root);
        bestiary_tracker_key.reset();
        return;
    }
    // The tracked creatures, and once their progress (it comes with the bestiary list) when none arrived.
    auto& cyclopedia = core.feature<cyclopedia::CyclopediaFeature>();
    cyclopedia.ensure_bestiary_tracked();
    auto& bestiary = cyclopedia.ui.bestiary;
    if (!bestiary.tracked.empty() && !bestiary.progress_seen && !bestiary.progress_asked && core.net) {
        bestiary.progress_asked = true;
        cyclopedia.request_cyclopedia_list(kemu::game::cyclopedia::Catalog::Bestiary);
    }
    const auto& frame = shown->second;
    auto& item = docking.dock.items[shown->first];
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        app::hud_frame::BestiaryTrackerKey key{tracker_rows(), frame.frame, item.collapsed, 0};
        const float content = app::hud_frame::row_height * static_cast<float>(key.rows.size());
        const float body = std::max(frame.frame.h - 22.0f - 2.0f, 0.0f);
        key.scroll = clamp_scroll(item.scroll, content, body);
        const bool rebuilt = !(bestiary_tracker_key && *bestiary_tracker_key == key && tree.is_open(bestiary_root));
        keep_tracker_root(tree, bestiary_root, key, bestiary_tracker_key,
                          app::hud_frame::bestiary_tracker_root);
        if (rebuilt) {
            // Where the panel stands and what its rows count, for whoever drives the client from outside.
            std::string counts;
            for (const auto& row : key.rows) counts += fmt::format("{}{}:{}/{}", counts.empty() ? "" : ",", row.id, row.kills, row.next);
            spdlog::info("bestiary: tracker shown frame={},{},{},{} rows={} counts={}", frame.frame.x, frame.frame.y,
                         frame.frame.w, frame.frame.h, key.rows.size(), counts.empty() ? "-" : counts);
        }
        tree.frame_root(bestiary_root, kemu::ui::AppRef(std::as_const(core)), now);
        if (core.renderer) {
            app::cyclopedia::bestiary::TrackerPainter painter;
            painter.rows = key.rows;
            painter.things = core.things ? &*core.things : nullptr;
            painter.sprites = core.sprites ? &*core.sprites : nullptr;
            painter.done_icon = &app::cyclopedia::bestiary::done_icon();
            kemu::ui::paint::RendererCanvas canvas(*core.renderer);
            core.renderer->push_clip(frame.clip);
            tree.paint_root(bestiary_root, canvas, painter);
            core.renderer->pop_clip();
        }
        if (item.collapsed) return;
        // The visible rows, for the tracker's pointer handlers.
        const auto list = tree.rect(std::string(bestiary_root) + "/rows");
        for (std::size_t i = 0; i < key.rows.size() && list; ++i) {
            const auto row = tree.rect(std::string(bestiary_root) + "/rows/" + std::to_string(i));
            if (!row) continue;
            const auto hit = kemu::graphics::intersect_clip(kemu::graphics::intersect_clip(*row, *list), frame.clip);
            if (hit.w > 0 && hit.h > 0) bestiary_row_hits.emplace_back(hit, key.rows[i].id);
        }
        item.scroll = key.scroll;
        item.content_height = content;
    });
}

}  // namespace vandel::app::hud_frame
