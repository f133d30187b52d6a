// The dock's geometry as the layout engine is fed it: the column rectangles and tops of the window's HUD,
// the Big Slot of each side, which items are shown, and the laid-out copy of the items resolved through
// the memo. UI thread only.

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/minimap/mapview_root.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::dock {

namespace {

// Turns the dock's stored state, the settings and the window size into what the layout engine
// takes in. Columns come from the HUD's layout, and a side's Big Slot pushes down the tops of that
// side's columns. The items are copied, and those not shown are flattened to height 0 in the copy,
// so stored heights outlast a hidden panel. dock_layout gathers columns, tops, items and both Big
// Slots anew on each call and passes them to the memo. Without a renderer there are neither
// columns nor slots.
constexpr float big_slot_min = 120, column_left_below_big_slot = 160, big_slot_gap = 8;

bool paged(const kemu::game::ContainerState& c) { return c.capacity < c.total; }

// Whether the player wants the kind shown (its panel switched on, its content there), placed or not.
bool kind_wanted(const Core& core, dock_model::DockKind kind) {
    const auto& game = core.game;
    if (kind.is_container()) return core.live_panels.containers;
    const auto& p = core.live_panels;
    switch (kind.number) {
        case dock_model::skills_panel: return p.skills;
        case dock_model::vip_panel: return p.vip;
        case dock_model::battle_panel: return p.battle;
        case dock_model::party_panel: {
            // The game is tested here because the lines below dereference it. The panel needs
            // content as well as its switch: a member, an invitation sent by the party, or one
            // addressed to the player.
            if (!p.party || !game) return false;
            const auto* party = game->party();
            return (party && (!party->members.empty() || !party->invitations.empty())) ||
                   !game->invitations_to(game->player_id).empty();
        }
        case dock_model::trade_panel: return game && (game->trade->own_trade || game->trade->counter_trade);
        // No switch in live_panels governs the tracker: closing it sets tracker.hidden, and an
        // empty list hides it too.
        case dock_model::quest_tracker_panel: {
            const auto& tracker = core.feature<quests::QuestsFeature>().tracker;
            return !tracker.tracked.empty() && !tracker.hidden;
        }
        case dock_model::map_view_panel: return p.minimap;
        case dock_model::equipment_panel: return p.equipment;
        case dock_model::loot_panel: return p.loot;
        case dock_model::bestiary_tracker_panel: return p.bestiary_tracker;
        case dock_model::vitals_panel: return p.vitals;
        default: return true;
    }
}

}  // namespace

std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> DockFeature::canonical_cols() const {
    std::pair<std::vector<kemu::graphics::Rect>, std::vector<float>> out;
    if (!core.renderer) return out;
    const auto [w, h] = core.window_size();
    const auto layout = core.feature<hud_frame::HudFrameFeature>().hud(w, h);
    const auto left_slot = extra_big_side_rect(true), right_slot = extra_big_side_rect(false);
    // Left columns come first, then the right ones: with two left and one right, index 2 is
    // right_column(0). Item columns index this list, so the order must hold.
    for (std::uint64_t i = 0; i < dock.left + dock.right; ++i) {
        const bool left_side = i < dock.left;
        const auto rect = left_side ? layout.left_column(i) : layout.right_column(i - dock.left);
        const auto& slot = left_side ? left_slot : right_slot;
        out.first.push_back(rect);
        // Only the top moves; the rectangle keeps its full height. A slot at y 100 with height 300
        // gives a top of 408 for each column of its side.
        out.second.push_back(slot ? slot->y + slot->h + big_slot_gap : rect.y);
    }
    return out;
}

std::optional<kemu::graphics::Rect> DockFeature::extra_big_side_rect(bool left_side) const {
    // Bit 1 of extra_big switches on the left slot and bit 2 the right one, so 3 shows both.
    if (!core.renderer || !(core.settings.extra_big & (left_side ? 1 : 2))) return std::nullopt;
    const auto [w, h] = core.window_size();
    const auto layout = core.feature<hud_frame::HudFrameFeature>().hud(w, h);
    const std::uint64_t count = left_side ? dock.left : dock.right;
    // The count is unsigned, so 0 must not be decremented. A side without columns still gets a
    // slot as wide as its column 0.
    const std::uint64_t n = count == 0 ? 0 : count - 1;
    const auto c0 = left_side ? layout.left_column(0) : layout.right_column(0);
    const auto cn = left_side ? layout.left_column(n) : layout.right_column(n);
    const float x = std::min(c0.x, cn.x);
    const float setting = left_side ? core.settings.extra_big_left_h : core.settings.extra_big_h;
    // A slot that holds the Map View is never lower than the Map View's own buttons need.
    float least = big_slot_min;
    if (const auto map = dock_index_of(dock_model::minimap_kind)) {
        const auto& item = dock.items[*map];
        // The comparison with left_big_slot_first tells only the side; ordinary columns also lie
        // below it, hence the in_big_slot test that follows.
        const bool here = left_side ? item.column >= dock_model::left_big_slot_first : item.column < dock_model::left_big_slot_first;
        if (!item.floating && dock_model::in_big_slot(item.column) && here && kind_wanted(core, item.kind)) {
            least = std::max(least, dock_min_height(item));
        }
    }
    // The upper bound is raised to the lower one so that the two cannot cross. With a least height
    // of 120, a column 700 high caps a setting of 900 at 540, while one 200 high gives 120 instead
    // of 40.
    const float most = std::max(c0.h - column_left_below_big_slot, least);
    return kemu::graphics::Rect{x, c0.y, std::max(c0.x + c0.w, cn.x + cn.w) - x, std::max(least, std::min(setting, most))};
}

std::optional<std::size_t> DockFeature::dock_index_of(dock_model::DockKind kind) const { return dock_model::index_of(dock, kind); }

bool DockFeature::dock_kind_visible(dock_model::DockKind kind) const {
    const auto index = dock_index_of(kind);
    // A kind with no item in the dock passes this test and is judged by kind_wanted alone.
    if (index && dock.items[*index].column >= dock_model::unplaced_column) return false;
    return kind_wanted(core, kind);
}


float DockFeature::dock_min_height(const dock_model::DockItem& item) const {
    if (item.kind == dock_model::minimap_kind) return app::minimap::mapview_min_frame_height();
    if (!item.kind.is_container()) return dock_model::panel_minimum_height(item.kind.number);
    if (core.game) {
        for (const auto& c : core.game->windows->containers) {
            // A container showing fewer slots than it holds in total needs 80 rather than 58.
            if (c.id == item.kind.number && paged(c)) return 80;
        }
    }
    return 58;
}

std::vector<dock_model::DockItem> DockFeature::laid_out_dock_items() const {
    std::vector<dock_model::DockItem> items = dock.items;
    for (auto& item : items) {
        // The item is at hand: its column says whether it is placed, without looking its kind up again.
        if (item.column >= dock_model::unplaced_column || !kind_wanted(core, item.kind)) {
            item.height = 0;
            // A collapsed item counts with the collapsed height instead of its own, so the flag
            // must go for the 0 to take effect.
            item.collapsed = false;
        } else if (item.kind == dock_model::minimap_kind && dock_model::in_big_slot(item.column)) {
            // In a Big Slot the Map View is laid out expanded, whatever its stored flag says; the
            // flag applies again once it leaves.
            item.collapsed = false;
            item.sized_by_user = false;
        }
    }
    return items;
}

const dock_model::DockLayout& DockFeature::dock_layout() const {
    auto [rects, tops] = canonical_cols();
    // The left slot comes first in the pair.
    return dock_memo.resolve(laid_out_dock_items(), std::move(rects), std::move(tops),
                             {extra_big_side_rect(true), extra_big_side_rect(false)});
}

}  // namespace vandel::app::dock
