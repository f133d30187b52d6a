// The cyclopedia's part of every frame: lists past their deadline are given up and logged; while its window is
// open, unanswered creature requests are forgotten after 5 s (and the creature shown is asked again), the window
// is kept in step, its roots are bound, laid out and painted in the modal band, and the spell rows' hit map is
// rebuilt from the layout. UI thread.

#include <chrono>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/bestiary/painter.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/houses/preview_well.hpp"
#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/app/cyclopedia/well.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/chrome/item_sprites.hpp"
#include "graphics/renderer.hpp"
#include "ui/layout.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::cyclopedia {

namespace {

using namespace std::chrono_literals;

// In painting order: a confirm dialog lies above the window.
constexpr auto painted_roots = cyclopedia_roots;
// How long a creature's detail request waits for its answer before it may be asked again.
constexpr auto creature_retry = 5s;

}  // namespace

void CyclopediaFeature::poll_cyclopedia(kemu::base::SteadyTime now) {
    auto& bestiary = ui.bestiary;
    // 1. Creature requests unanswered for 5 s are forgotten; the creature shown is asked again.
    std::erase_if(bestiary.requested, [&](const auto& asked) { return now - asked.second >= creature_retry; });
    if (ui.tab == CyclopediaTab::Bestiary && bestiary.selected && !bestiary.details.contains(*bestiary.selected) &&
        !bestiary.requested.contains(*bestiary.selected)) {
        open_bestiary_creature(*bestiary.selected);
    }
    // 2. The charm reply time-outs (the house controller's run in its upkeep). The lists' deadlines are the
    //    band's every frame, open or not (cyclopedia_band).
    {
        auto env = charm_env(now);
        charms::poll_charm_timeouts(ui.charms, env);
    }
    // 3.-4. The records and journals of the tab shown.
    if (ui.tab == CyclopediaTab::Houses) {
        ensure_house_journal();
        houses::keep_house_preview(core);
        houses::log_house_notice(core);
    }
    if (ui.tab == CyclopediaTab::Items && page_state(ui.tab, cache) == PageState::Ready) {
        ensure_cyclopedia_values();
        ensure_cyclopedia_tracked();
    }
    if (ui.tab == CyclopediaTab::Bestiary) ensure_bestiary_tracked();
    if (ui.tab == CyclopediaTab::Charms) ensure_charm_journal();
    // 5. The window follows.
    sync_cyclopedia_root(false);
}

void CyclopediaFeature::cyclopedia_band(kemu::base::SteadyTime now) {
    // Every frame, the window open or not: a list past its deadline is given up when it expires, so its tab is
    // unavailable (and the warning logged) then, not at the next opening.
    cache.poll_charms(now);
    for (const auto& missed : cache.poll(now)) {
        spdlog::warn("cyclopedia: list did not arrive in time catalog={}",
                     kemu::game::cyclopedia::catalog_name(missed.catalog));
    }
    if (!ui.open) return;
    poll_cyclopedia(now);
    const kemu::ui::AppRef app_ref(std::as_const(core));
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        for (const auto name : painted_roots) {
            if (tree.is_open(name)) tree.frame_root(name, app_ref, now);
        }
        if (!core.renderer) return;
        // The cyclopedia's painter of this frame: without the type table and the sprites it draws no picture.
        bestiary::CycPainter painter;
        const auto& b = ui.bestiary;
        if (const auto& list = cache.bestiary_list) painter.rows = list->rows;
        if (const auto id = b.view.creature()) {
            if (const auto it = b.details.find(*id); it != b.details.end()) painter.loot = it->second.loot;
        }
        if (core.things && core.sprites) {
            painter.things = core.things.get();
            painter.sprites = core.sprites.get();
            const auto view = houses::preview_view(ui.houses);
            if (view.scene) {
                painter.house = [this, view](kemu::ui::paint::Canvas& canvas, const kemu::graphics::Rect& rect) {
                    if (auto* renderer = canvas.renderer()) {
                        houses::paint_house_preview(*renderer, *core.things, *core.sprites, view, rect);
                    }
                };
            }
        }
        kemu::ui::paint::RendererCanvas canvas(*core.renderer);
        for (const auto name : painted_roots) {
            if (tree.is_open(name)) tree.paint_root(name, canvas, painter);
        }
    });
    refresh_cyclopedia_hits();
}

void CyclopediaFeature::refresh_cyclopedia_hits() {
    CyclopediaHits fresh;
    if (ui.open && ui.tab == CyclopediaTab::Archive && core.ui.state == ui_bridge::UiSlot::State::Ready) {
        const auto& tree = *core.ui.tree;
        const std::string list_path = fmt::format("cyclopedia/tabs/{}/list", page_name(CyclopediaTab::Archive));
        const auto physical = [&](const std::string& path) -> std::optional<kemu::graphics::Rect> {
            const auto r = tree.logical_rect(path);
            if (!r) return std::nullopt;
            return kemu::ui::layout::physical(*r, tree.scale);
        };
        const auto list = tree.is_open("cyclopedia") ? physical(list_path) : std::nullopt;
        if (list) {
            // Only the rows in view are mounted; each is cut to the list.
            std::vector<std::uint16_t> ids;
            for (const auto& row : ui.archive.shown) ids.push_back(std::get<0>(row));
            const auto shown = shown_rows<std::uint16_t>(ids, ui.archive.list_scroll, spells::spell_row_height,
                                                            spells::spell_view_height);
            for (const std::uint16_t id : shown.rows) {
                // The well mounts its rows in its column "rows", each keyed by its spell's id.
                const auto row = physical(fmt::format("{}/rows/{}", list_path, id));
                if (!row) continue;
                if (const auto cut = clip_to(*row, *list)) fresh.archive.rows.emplace_back(*cut, id);
            }
        }
    }
    hits = std::move(fresh);
}

void CyclopediaFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage == MergeStage::BeforeConsole) merge_cyclopedia_results(next);
}

void CyclopediaFeature::band_step(kemu::base::SteadyTime now) {
    house_upkeep(now);
    cyclopedia_band(now);
}

void CyclopediaFeature::sync_roots(const SyncPass& pass) { sync_cyclopedia_root(pass.keyboard); }

bool CyclopediaFeature::covers_world(float, float) { return ui.open; }

// Its own toggle leaves it out: the cyclopedia asks by it whether another window stands over it.
bool CyclopediaFeature::modal_open(std::optional<ToggleId> except_toggle) const { return ui.open && except_toggle != ToggleId::Cyclopedia; }

void CyclopediaFeature::leave_game() {
    ui = CyclopediaUi{};
    hits = {};
    cache.clear_session();
}

}  // namespace vandel::app::cyclopedia
