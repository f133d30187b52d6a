// The action bars on screen: the root "hud/actionbars" kept in step with the shown bars, the face every cell
// reads each frame, where a drop may land, and the messages the cells send (fire, menu, drops, the lock).

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "base/overloaded.hpp"
#include "client/app/containers/containers.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/bars_root.hpp"
#include "client/app/hotkeys/cell_face.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/input/left_release.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "game/item_types.hpp"
#include "graphics/renderer.hpp"
#include "ui/dnd.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hotkeys {

namespace {

using kemu::graphics::Rect;
constexpr std::string_view kRoot = kActionBarsRoot;

Rect scaled(const Rect& r, float s) { return {r.x / s, r.y / s, r.w / s, r.h / s}; }

bool within(const Rect& r, float x, float y) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; }

// The bar and cell a dragged action-bar payload names: a cell of the bars directly, or a hotkey-bar cell by
// its widget path. Not range-checked.
std::optional<std::pair<std::size_t, std::size_t>> dragged_cell(const kemu::ui::dnd::Payload& payload) {
    if (const auto* cell = std::get_if<kemu::ui::dnd::Payload::BarCell>(&payload.value)) {
        return std::pair<std::size_t, std::size_t>{cell->bar, cell->cell};
    }
    const auto* named = std::get_if<kemu::ui::dnd::Payload::Named>(&payload.value);
    if (!named) return std::nullopt;
    const auto cell = parse_action_cell(named->text);
    if (!cell) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{cell->first, cell->second};
}

}  // namespace

std::optional<BarsKey> HotkeysFeature::action_bars_key() const {
    const auto& hud_frame = core.feature<app::hud_frame::HudFrameFeature>();
    // The bars stand with the live session: the character list opened over it shows them, taking no input.
    if (!core.in_world || !hud_frame.top_menu_action_bars) return std::nullopt;
    // The full map covers the whole window: the bars wait beneath it, neither drawn over it nor clicked.
    if (core.feature<app::minimap::MinimapFeature>().view.fullmap_open) return std::nullopt;
    const float s = core.feature<app::dock::DockFeature>().dock_ui_scale();
    const auto [w, h] = core.window_size();
    const auto layout = hud_frame.hud(w, h);
    BarsKey key{{}, w / s, h / s, core.settings.action_bars_locked};
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        const auto& strip = layout.bars[bar];
        if (!strip || !layout.bar_cells[bar] || !layout.bar_buttons[bar]) continue;
        key.bars.push_back({scaled(*strip, s), scaled(*layout.bar_buttons[bar], s), scaled(*layout.bar_cells[bar], s), bar});
    }
    return key;
}

void HotkeysFeature::sync_action_bars_root() {
    auto key = action_bars_key();
    if (!key && core.ui.state != ui_bridge::UiSlot::State::Ready) {
        state.bars_root_key.reset();
        return;
    }
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        auto& memo = state.bars_root_key;
        if (!key) {
            tree.close(kRoot);
            memo.reset();
            return;
        }
        // On the character list the bars are only seen: the list takes the pointer and the keys.
        const bool inert = core.screen != Screen::InGame;
        if (memo == key && tree.is_open(kRoot)) {
            tree.set_inert(kRoot, inert);
            return;
        }
        tree.close(kRoot);
        BarsHooks hooks{
            .face = [](kemu::ui::AppRef a, std::uint64_t bar, std::uint64_t cell) {
                return a.get<HotkeysFeature>().action_cell_face(bar, cell);
            },
            .draggable = [](kemu::ui::AppRef a, std::uint64_t bar, std::uint64_t cell) {
                return bar < kBars && cell < actionbar::kCells && !a.get<app::Core>().settings.action_bars_locked &&
                       a.get<HotkeysFeature>().state.bar(bar).cells[cell].has_value();
            },
            .held_by_lock = [](kemu::ui::AppRef a, std::uint64_t bar, std::uint64_t cell) {
                return bar < kBars && cell < actionbar::kCells && a.get<app::Core>().settings.action_bars_locked &&
                       a.get<HotkeysFeature>().state.bar(bar).cells[cell].has_value();
            },
            .drop_open = [](kemu::ui::AppRef a) {
                const auto& pointer = a.get<app::Core>().routing.pointer_pos;
                const float s = a.get<app::dock::DockFeature>().dock_ui_scale();
                return a.get<HotkeysFeature>().action_cell_open_at(pointer.x / s, pointer.y / s);
            },
        };
        tree.open(actionbars_root(*key, std::move(hooks)));
        tree.set_inert(kRoot, inert);
        tree.frame_root(kRoot, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
        memo = std::move(key);
        // Where the first bar's first cell and its lock button landed, for whoever drives the bars from outside.
        if (const auto r = tree.rect(fmt::format("{}/0/0", kRoot))) {
            const auto lock = tree.rect(fmt::format("{}/0/lock", kRoot)).value_or(kemu::graphics::Rect{-1, -1, 0, 0});
            spdlog::info("action bars: shown first_cell={},{},{},{} lock={},{},{},{}", r->x, r->y, r->w, r->h, lock.x, lock.y,
                         lock.w, lock.h);
        }
    });
}

CellFace HotkeysFeature::action_cell_face(std::uint64_t bar, std::uint64_t cell) const {
    if (bar >= kBars || cell >= actionbar::kCells) return {};
    const auto& cfg = state.bar(bar);
    const auto& binding = cfg.cells[cell];
    bool counts = false;
    if (binding && core.things) {
        if (const auto* item = std::get_if<actionbar::ItemSlot>(&binding->slot)) {
            counts = kemu::game::item_has_flag(*core.things, item->id, kemu::dat::flag::stackable) ||
                     kemu::game::item_has_flag(*core.things, item->id, kemu::dat::flag::chargeable);
        }
    }
    CellFace face = cell_face(cfg, cell, counts);
    // The fired second, read against the frame's clock; a battle cell never shows it.
    const auto& cooldowns = state.cooldown_until[bar];
    if (const auto until = cooldowns.find(cell);
        until != cooldowns.end() && !(binding && std::holds_alternative<actionbar::BattleSlot>(binding->slot))) {
        const auto left = std::chrono::duration<float>(until->second - core.clock.now()).count();
        face.fired = std::clamp(left, 0.0f, 1.0f);
    }
    face.drop_target = state.action_drop_cell == CellRef{bar, cell};
    return face;
}

bool HotkeysFeature::action_cell_open_at(float x, float y) const {
    if (!core.in_world) return false;
    const float s = core.feature<app::dock::DockFeature>().dock_ui_scale();
    const float px = x * s, py = y * s;
    if (app::containers::point_in_any(core.feature<app::containers::ContainersFeature>().windows, px, py)) return false;
    if (!core.renderer) return true;
    // A fill of the modal band covers the point; one with an inner rectangle only inside it.
    for (const auto& fill : core.renderer->queued_modal_fills()) {
        if (within(fill.area, px, py) && (!fill.clip || within(*fill.clip, px, py))) return false;
    }
    return true;
}

void HotkeysFeature::apply_action_bar_message(const ActionBarMsg& msg) {
    using Msg = ActionBarMsg;
    using kemu::ui::dnd::Payload;
    const auto valid = [](std::uint64_t bar, std::uint64_t cell) { return bar < kBars && cell < actionbar::kCells; };
    std::visit(
        kemu::base::Overloaded{
            [&](const Msg::FireSlot& m) {
                if (valid(m.bar, m.slot)) fire_bar_slot(m.bar, m.slot);
            },
            [&](const Msg::SlotMenu& m) {
                if (!valid(m.bar, m.slot)) return;
                const auto& pointer = core.routing.pointer_pos;
                core.feature<app::context_menu::ContextMenuFeature>().open_action_slot_menu(m.bar, m.slot, pointer.x, pointer.y);
            },
            [&](const Msg::DropOnCell& m) {
                if (!valid(m.bar, m.slot)) return;
                ensure_action_bars();
                if (const auto* from = std::get_if<Payload::BarCell>(&m.what.value)) {
                    // Bars and cells past the nine and the twelve do nothing, whichever side names them.
                    if (!valid(from->bar, from->cell) || bars_locked_notice()) return;
                    if (from->bar == m.bar) {
                        auto cfg = state.bar(m.bar);
                        actionbar::swap_slots(cfg, from->cell, m.slot);
                        set_action_bar_cfg(m.bar, std::move(cfg));
                        return;
                    }
                    // Across bars only the actions move; each cell keeps its key.
                    auto source = state.bar(from->bar);
                    auto target = state.bar(m.bar);
                    auto moving = source.cells[from->cell];
                    auto staying = target.cells[m.slot];
                    actionbar::clear_slot(source, from->cell);
                    actionbar::clear_slot(target, m.slot);
                    source.put_payload(from->cell, std::move(staying));
                    target.put_payload(m.slot, std::move(moving));
                    set_action_bar_cfg(from->bar, std::move(source));
                    set_action_bar_cfg(m.bar, std::move(target));
                } else if (const auto* spell = std::get_if<Payload::Spell>(&m.what.value)) {
                    // A press on a row also armed the archive's own drag of that spell: its release, right
                    // after this drop, binds it once.
                    if (core.spell_drag == spell->index) return;
                    drop_spell_on_cell(m.bar, m.slot, spell->index);
                }
            },
            [&](const Msg::DropOffBars& m) {
                const auto* from = std::get_if<Payload::BarCell>(&m.what.value);
                if (!from || !valid(from->bar, from->cell) || bars_locked_notice()) return;
                ensure_action_bars();
                auto cfg = state.bar(from->bar);
                actionbar::clear_slot(cfg, from->cell);
                set_action_bar_cfg(from->bar, std::move(cfg));
            },
            [&](const Msg::LockedCellDragged&) { bars_locked_notice(); },
            [&](const Msg::ToggleBarLock&) {
                core.settings.action_bars_locked = !core.settings.action_bars_locked;
                core.save_settings();
            },
        },
        msg.value);
}

void HotkeysFeature::drop_item_on_cell(std::size_t bar, std::size_t cell, std::uint16_t id, std::uint8_t count) {
    if (bar >= kBars || cell >= actionbar::kCells) return;
    if (!item_selector_model::hotkey_item_allowed(id)) {
        core.status_message(item_not_for_bars_text);
        spdlog::info("action bars: drop refused item={} why={}", id, item_not_for_bars_text);
        return;
    }
    if (bars_locked_notice()) return;
    const kemu::dat::ThingType* type = core.things ? kemu::game::item_type(*core.things, id) : nullptr;
    const bool fluid = type != nullptr && (type->has_flag(kemu::dat::flag::fluid_container) || type->has_flag(kemu::dat::flag::splash));
    ensure_action_bars();
    auto cfg = state.bar(bar);
    actionbar::set_payload(cfg, cell, actionbar::ItemSlot{id, fluid ? count : item_selector_model::clamp_count(id, count)});
    set_action_bar_cfg(bar, std::move(cfg));
}

bool HotkeysFeature::drop_on_cell(LeftRelease& release) {
    const auto cell = cell_under(release.x, release.y);
    if (!cell) return false;
    drop_item_on_cell(cell->bar, cell->cell, release.carried->item_id, release.carried->count);
    return true;
}

void HotkeysFeature::drop_spell_on_cell(std::size_t bar, std::size_t cell, std::size_t row) {
    // Spells are carried out of the cyclopedia's archive, which stays open under the drag: only another window
    // standing over it refuses the drop.
    if (bar >= kBars || cell >= actionbar::kCells) return;
    if (core.modal_open_except(ToggleId::Cyclopedia)) {
        core.status_message(close_window_for_spell_text);
        spdlog::info("action bars: drop refused spell={} why={}", row, close_window_for_spell_text);
        return;
    }
    edit_bar(bar, cell, AssignSpell{row});
}

void HotkeysFeature::hand_over_bars(frame::FrameCtx&, kemu::base::SteadyTime) {
    ensure_action_bars();
    refresh_action_drop();
    sync_action_bars_root();
}

std::optional<app::DragGhost> HotkeysFeature::drag_ghost(const kemu::ui::dnd::Payload& payload) const {
    const auto cell = dragged_cell(payload);
    if (!cell || cell->first >= kBars || cell->second >= actionbar::kCells) return std::nullopt;
    const auto& binding = state.bar(cell->first).cells[cell->second];
    if (!binding) return std::nullopt;
    if (const auto* item = std::get_if<actionbar::ItemSlot>(&binding->slot)) return DragGhost{item->id, item->count, {}};
    return DragGhost{0, 0, actionbar::slot_label(binding->slot)};
}

}  // namespace vandel::app::hotkeys
