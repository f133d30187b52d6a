// The dock under the player's mouse: a left press on a Big Slot's strip, a close or collapse button, a
// resize strip or a title strip; moves while something is dragged; the release that drops a dragged item
// into a Big Slot, a column or a free place; and the loss of the pointer, which cancels every drag.
// The input path calls the four entry points and the dock's steps among the game world's takers; the dock
// root's messages land here too. Where a panel the HUD draws floats, the docked panels beneath it take no
// pointer. UI thread only.

#include <algorithm>
#include <cmath>

#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/dock_model/dock_msg.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/dnd.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::dock {

namespace {

using kemu::graphics::Rect;

constexpr float min_drag_height = 60, big_slot_reserve = 68, big_slot_lo = 120, big_slot_hi = 1400;

// The Big Slot's bottom strip: from 5 px above to 1 px below its bottom edge.
bool on_big_slot_strip(const std::optional<Rect>& slot, float x, float y) {
    if (!slot) return false;
    const float bottom = slot->y + slot->h;
    return slot->x <= x && x <= slot->x + slot->w && bottom - 5 <= y && y <= bottom + 1;
}

// The panels the HUD pass draws itself rather than the UI: the trade and the two trackers. The UI's panels
// take the pointer in their roots, or pass it on where the mouse routes act on them (equipment slots, the
// Map View's well, the loot pouches).
bool drawn_by_hud(std::uint64_t panel) {
    return panel == trade_panel || panel == quest_tracker_panel || panel == bestiary_tracker_panel;
}

std::string_view refusal_for(dock_model::DockKind kind) {
    if (kind.is_container()) return "The Big Slot holds the Map View or up to 3 backpacks.";
    if (kind == dock_model::minimap_kind) return "The Big Slot must be empty for the Map View.";
    return "Only the Map View or backpacks go in the Big Slot.";
}

}  // namespace

void DockFeature::toggle_collapsed(dock_model::DockKind kind) {
    const auto index = dock_index_of(kind);
    if (!index) return;
    auto& item = dock.items[*index];
    item.collapsed = !item.collapsed;
    if (!item.collapsed) fit_docked_in(kind, true);
    persist_dock();
}

void DockFeature::close_dock_panel(std::uint64_t panel) {
    auto& p = core.live_panels;
    bool* flag = nullptr;
    switch (panel) {
        case dock_model::skills_panel: flag = &p.skills; break;
        case dock_model::vip_panel: flag = &p.vip; break;
        case dock_model::battle_panel: flag = &p.battle; break;
        case dock_model::party_panel: flag = &p.party; break;
        case dock_model::map_view_panel: flag = &p.minimap; break;
        case dock_model::equipment_panel: flag = &p.equipment; break;
        case dock_model::loot_panel: flag = &p.loot; break;
        case dock_model::bestiary_tracker_panel: flag = &p.bestiary_tracker; break;
        case dock_model::vitals_panel: flag = &p.vitals; break;
        case dock_model::trade_panel:
            if (core.game && (core.game->trade->own_trade || core.game->trade->counter_trade)) {
                core.send_game_command(net::cmd::RejectTrade{});
            }
            return;
        case dock_model::quest_tracker_panel: core.feature<quests::QuestsFeature>().tracker.hidden = true; return;
        default: return;
    }
    // A close only ever switches a panel off.
    if (!*flag) return;
    *flag = false;
    core.settings.panels = core.live_panels;
    core.save_settings();
}

bool DockFeature::dock_left_press(float x, float y) {
    // 1. A Big Slot's bottom strip.
    for (const bool left_side : {true, false}) {
        if (on_big_slot_strip(extra_big_side_rect(left_side), x, y)) {
            dock.big_slot_resize = left_side;
            return true;
        }
    }
    // 2. A close button: a container window closes, a panel switches off.
    if (const auto kind = dock_close_at(x, y)) {
        if (kind->is_container()) {
            core.send_game_command(net::cmd::CloseContainer{static_cast<std::uint8_t>(kind->number)});
            if (const auto index = dock_index_of(*kind)) dock.items.erase(dock.items.begin() + *index);
            persist_dock();
        } else {
            close_dock_panel(kind->number);
        }
        return true;
    }
    // 3. A collapse button.
    if (const auto kind = dock_collapse_at(x, y)) {
        toggle_collapsed(*kind);
        return true;
    }
    // 4. A resize strip.
    if (const auto kind = dock_resize_at(x, y)) {
        dock.resize = *kind;
        return true;
    }
    // 5-6. A title strip: the item leaves its column at once and follows the pointer. A button of the
    //      strip (the battle list's sort, the VIP list's add, the loot help) keeps its press.
    if (const auto kind = dock_item_at_title(x, y)) {
        bool on_button = false;
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            const auto path = tree.hit(x, y);
            on_button = path && path->text().starts_with("hud/") && std::ranges::count(path->text(), '/') == 2;
        });
        if (on_button) return false;
        const auto frame = dock_item_frame(*kind);
        const auto index = dock_index_of(*kind);
        if (!frame || !index) return true;
        dock.drag = *kind;
        dock.drag_origin = dock.items[*index].floating;
        dock.drag_offset = {x - frame->frame.x, y - frame->frame.y};
        core.drag_pointer = {x, y};
        dock.items[*index].floating = std::pair{frame->frame.x, frame->frame.y};
        return true;
    }
    // 7. A floating panel keeps the press from the game view below it.
    return floating_panel_at(x, y).has_value();
}

bool DockFeature::dock_left_move(float x, float y) {
    if (!dock.drag && !dock.resize && !dock.big_slot_resize) return false;
    core.drag_pointer = {x, y};

    // 1. The dragged item follows the pointer.
    if (dock.drag) {
        if (const auto index = dock_index_of(*dock.drag)) {
            dock.items[*index].floating = std::pair{x - dock.drag_offset.first, y - dock.drag_offset.second};
        }
        return true;
    }

    // 2. A Big Slot's height follows the pointer, within 120 to 1400.
    if (dock.big_slot_resize) {
        const bool left_side = *dock.big_slot_resize;
        if (const auto slot = extra_big_side_rect(left_side)) {
            const float height = std::round(std::max(big_slot_lo, std::min(y - slot->y, big_slot_hi)));
            (left_side ? core.settings.extra_big_left_h : core.settings.extra_big_h) =
                static_cast<std::uint16_t>(height);
        }
        return true;
    }

    // 3. An item's height follows the pointer, within what its column or Big Slot leaves it.
    const auto kind = *dock.resize;
    const auto index = dock_index_of(kind);
    const auto frame = dock_item_frame(kind);
    if (!index || !frame) return true;
    const auto& item = dock.items[*index];
    const float fy = frame->frame.y;
    const auto [rects, tops] = canonical_cols();
    std::optional<float> limit;
    if (!rects.empty()) {
        const std::size_t c = std::min<std::uint64_t>(item.column, rects.size() - 1);
        limit = std::max(rects[c].y + rects[c].h - fy, min_drag_height);
        const bool left_slot = item.column >= dock_model::left_big_slot_first;
        const auto slot = dock_model::in_big_slot(item.column) ? extra_big_side_rect(left_slot) : std::nullopt;
        if (item.floating) {
            // The column's bottom alone limits a floating item.
        } else if (slot) {
            // Room stays below it for every item of its Big Slot that stands lower.
            std::size_t lower = 0;
            for (const auto& other : dock.items) {
                if (other.kind != kind && !other.floating && other.order > item.order &&
                    dock_model::in_big_slot(other.column) && (other.column >= dock_model::left_big_slot_first) == left_slot) {
                    ++lower;
                }
            }
            limit = std::max(slot->y + slot->h - big_slot_reserve * static_cast<float>(lower) - fy, min_drag_height);
        } else if (!dock_model::in_big_slot(item.column)) {
            const auto items = laid_out_dock_items();
            const float own = items[*index].collapsed ? dock_model::collapsed_height() : items[*index].height;
            const float free = dock_model::column_free_space(items, {rects, tops}, c);
            limit = std::max(std::min(*limit, free + own), min_drag_height);
        }
    }
    float height = std::max(y - fy, min_drag_height);
    if (limit) height = std::min(height, *limit);
    if (kind.is_container() && core.game) {
        for (const auto& c : core.game->windows->containers) {
            if (c.id == kind.number) {
                height = std::min(height, dock_model::natural_container_height(c.capacity, c.capacity < c.total));
            }
        }
    }
    // The player's height: nothing to give back to beyond it.
    dock.items[*index].height = height;
    dock.items[*index].full_height.reset();
    dock.items[*index].sized_by_user = true;
    return true;
}

void DockFeature::left_up_dock_drop() {
    // 1. A dragged item lands in a Big Slot, a column, or stays floating where it was let go.
    if (const auto kind = std::exchange(dock.drag, std::nullopt); kind && dock_index_of(*kind)) {
        const auto [px, py] = core.drag_pointer;
        std::optional<bool> side;
        for (const bool left_side : {true, false}) {
            if (const auto slot = extra_big_side_rect(left_side); slot && slot->contains(px, py)) {
                side = left_side;
                break;
            }
        }
        const auto index = *dock_index_of(*kind);
        // Where the player lets it go is its place from now on.
        dock.items[index].home.reset();
        const auto keep_floating_at_frame = [&] {
            if (const auto frame = dock_item_frame(*kind)) {
                dock.items[index].floating = std::pair{frame->frame.x, frame->frame.y};
            }
        };
        if (side && big_slot_accepts(*kind, *side)) {
            // Among the other items of the slot, before the first whose middle lies at or below the pointer.
            const auto layout = dock_layout();
            std::uint32_t slot = 0;
            for (const auto& placed : layout.placed) {
                const auto& other = dock.items[placed.item];
                const bool same_side = dock_model::in_big_slot(other.column) &&
                                       (other.column >= dock_model::left_big_slot_first) == *side && !other.floating;
                if (placed.item != index && same_side && placed.rect.y + placed.rect.h / 2 < py) ++slot;
            }
            dock_model::renumber_for_insert(dock.items, index, *side ? dock_model::left_big_slot : dock_model::right_big_slot, slot);
            dock.items[index].floating.reset();
            dock.items[index].sized_by_user = false;
        } else if (side) {
            core.status_message(refusal_for(*kind));
            keep_floating_at_frame();
        } else {
            const auto [rects, tops] = canonical_cols();
            const auto items = laid_out_dock_items();
            if (const auto target = dock_model::drop_target(px, py, dock_layout(), rects, items)) {
                dock_model::renumber_for_insert(dock.items, index, target->first, target->second);
                dock.items[index].floating.reset();
                fit_docked_in(*kind, false);
            } else {
                keep_floating_at_frame();
            }
        }
    }
    // 2. Every drag ends; a Big Slot's height is saved with the settings.
    dock.resize.reset();
    if (std::exchange(dock.big_slot_resize, std::nullopt)) core.save_settings();
    persist_dock();
}

bool DockFeature::dock_left_release(float x, float y) {
    if (!dock.drag && !dock.resize && !dock.big_slot_resize) return false;
    core.drag_pointer = {x, y};
    left_up_dock_drop();
    return true;
}

void DockFeature::cancel_dock_drags() {
    const bool running = dock.drag || dock.resize || dock.big_slot_resize;
    // A dragged item goes back where it came from: its column, or the place where it floated before.
    if (const auto kind = std::exchange(dock.drag, std::nullopt)) {
        if (const auto index = dock_index_of(*kind)) dock.items[*index].floating = dock.drag_origin;
    }
    dock.resize.reset();
    if (std::exchange(dock.big_slot_resize, std::nullopt)) core.save_settings();
    if (running) persist_dock();
}

bool DockFeature::covers_docked_panels(float x, float y) const {
    // Where no container window stands: a floating, shown panel of a kind the HUD pass draws rather than the
    // UI (trade, the two trackers).
    if (containers::topmost_window_at(core.feature<containers::ContainersFeature>().windows, x, y)) return false;
    for (const auto& item : dock.items) {
        if (!item.floating || item.kind.is_container() || !drawn_by_hud(item.kind.number)) continue;
        if (!dock_kind_visible(item.kind)) continue;
        if (const auto f = dock_item_frame(item.kind); f && f->frame.contains(x, y)) return true;
    }
    return false;
}

input_model::TakerResult DockFeature::dock_frames_pointer(input_model::GameEvent& game) {
    if (!game.reaches_docked_panels) return input_model::TakerResult::NotTaken;
    return route_dock_pointer(game.event);
}

bool DockFeature::hud_drawn_panel_floats_at(float x, float y) const {
    const auto panel = floating_panel_at(x, y);
    return panel && drawn_by_hud(*panel);
}

bool DockFeature::right_click_on_floating_panel(kemu::platform::Modifiers, float x, float y) {
    return hud_drawn_panel_floats_at(x, y);
}

bool DockFeature::both_buttons_on_floating_panel(float x, float y) { return hud_drawn_panel_floats_at(x, y); }

bool DockFeature::drop_on_floating_panel(LeftRelease& release) { return hud_drawn_panel_floats_at(release.x, release.y); }

input_model::TakerResult DockFeature::docked_panel_wheel(input_model::GameEvent& game) {
    const auto* wheel = std::get_if<kemu::platform::input::MouseWheel>(&game.event);
    if (!wheel || core.modal_open()) return input_model::TakerResult::NotTaken;
    const auto panel = docked_panel_body_at(core.routing.pointer_pos.x, core.routing.pointer_pos.y);
    if (!panel) return input_model::TakerResult::NotTaken;
    scroll_dock_panel(*panel, wheel->dy);
    return input_model::TakerResult::Taken;
}

input_model::TakerResult DockFeature::route_dock_pointer(const kemu::platform::InputEvent& event) {
    namespace in = kemu::platform::input;
    using input_model::TakerResult;
    // Without a world (a reconnect keeps the game screen) nothing is docked to press.
    if (!core.in_world) return TakerResult::NotTaken;
    const auto [x, y] = core.routing.pointer_pos;
    const auto dock_result = [&](bool taken) {
        if (!taken) return TakerResult::NotTaken;
        // A drag the dock root's grip carries leaves the event to the root as well.
        return core.routing.base_press ? TakerResult::NotTaken : TakerResult::Taken;
    };
    if (const auto* moved = std::get_if<in::MouseMoved>(&event)) {
        return dock_result(core.routing.left_held && dock_left_move(moved->x, moved->y));
    }
    const auto* button = std::get_if<in::MouseButton>(&event);
    if (!button || button->button.kind != kemu::platform::MouseButton::Kind::Left) return TakerResult::NotTaken;
    if (!button->pressed) return dock_result(dock_left_release(x, y));
    // A press on a grip of the dock root is the root's.
    if (dock_root_key) {
        const float s = dock_ui_scale();
        for (const auto& [panel, grip] : dock_root_key->grips) {
            if (Rect{grip.x * s, grip.y * s, grip.w * s, grip.h * s}.contains(x, y)) return TakerResult::NotTaken;
        }
    }
    return dock_left_press(x, y) ? TakerResult::Taken : TakerResult::NotTaken;
}

std::optional<Rect> DockFeature::dock_drop_slot_logical() const {
    if (!dock.drag) return std::nullopt;
    const auto index = dock_index_of(*dock.drag);
    if (!index || !dock.items[*index].floating) return std::nullopt;
    const auto [rects, tops] = canonical_cols();
    auto items = laid_out_dock_items();
    const auto target = dock_model::drop_target(core.pointer.first, core.pointer.second, dock_layout(), rects, items);
    if (!target) return std::nullopt;
    dock_model::renumber_for_insert(items, *index, target->first, target->second);
    items[*index].floating.reset();
    const auto layout = dock_model::resolve_layout_slot(items, {rects, tops}, {});
    const auto visible = std::ranges::find(layout.visible, *index, &dock_model::Placed::item);
    if (visible == layout.visible.end()) return std::nullopt;
    if (dock.drag->is_container() && std::ranges::find(layout.placed, *index, &dock_model::Placed::item) == layout.placed.end()) {
        return std::nullopt;
    }
    const float s = dock_ui_scale();
    return Rect{visible->rect.x / s, visible->rect.y / s, visible->rect.w / s, visible->rect.h / s};
}

void DockFeature::routes(MessageRoutes& routes) { routes.add(*this, &DockFeature::apply_dock_message); }

void DockFeature::apply_dock_message(const DockMsg& msg) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, DockMsg::ToggleSideColumn>) {
                const bool left_side = m.side == 1;
                adjust_cols(left_side, (left_side ? dock.left : dock.right) < 2);
            } else if constexpr (std::is_same_v<M, DockMsg::BeginPanelDrag>) {
                const auto kind = dock_model::DockKind::panel(m.panel);
                const auto frame = dock_item_frame(kind);
                if (dock.drag || !frame) return;
                const auto index = *dock_index_of(kind);
                dock.drag = kind;
                dock.drag_origin = dock.items[index].floating;
                dock.drag_offset = {core.pointer.first - frame->frame.x, core.pointer.second - frame->frame.y};
                dock.items[index].floating = std::pair{frame->frame.x, frame->frame.y};
            } else if constexpr (std::is_same_v<M, DockMsg::EndPanelDrag>) {
                if (const auto kind = std::exchange(dock.drag, std::nullopt)) {
                    if (const auto index = dock_index_of(*kind)) dock.items[*index].floating.reset();
                }
                persist_dock();
            } else {
                core.drag_pointer = core.pointer;
                left_up_dock_drop();
            }
        },
        msg.value);
}

bool DockFeature::follow_carried_panel(const kemu::platform::InputEvent& event) {
    const auto* moved = std::get_if<kemu::platform::input::MouseMoved>(&event);
    if (!moved || !dock.drag || core.ui.state != ui_bridge::UiSlot::State::Ready) return false;
    const auto& drag = core.ui.tree->input_state.drag;
    const auto* carry = drag ? std::get_if<kemu::ui::dnd::Drag::Carry>(&drag->value) : nullptr;
    if (carry && std::holds_alternative<kemu::ui::dnd::Payload::DockPanel>(carry->payload.value)) {
        dock_left_move(moved->x, moved->y);
    }
    return false;
}

}  // namespace vandel::app::dock
