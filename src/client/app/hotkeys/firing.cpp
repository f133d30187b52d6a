// What a bound key press or a clicked cell does: the hotkey line, the action-bar cell or the battle key it
// fires, the item uses in their four modes and the say lines that wait for the player's delay.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/overloaded.hpp"
#include "client/actionbar/battle_pick.hpp"
#include "client/app/battle/battle_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/hotkey_model/firing.hpp"
#include "client/item_selector_model/item_rules.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::hotkeys {

namespace {

using kemu::base::Overloaded;
using kemu::platform::Modifiers;

// Stands in the item commands where a map position would go; the item itself is named by its id.
constexpr kemu::game::world::Position kCarried{0xFFFF, 0, 0};

Modifiers modifiers_of(const hotkey_model::KeyCombo& c) { return Modifiers{c.ctrl == 1, c.shift == 1, c.alt == 1}; }

// True only with item data loaded and a type that is no placeholder. The callers test it before
// they dereference `types`, so it has to stay first in their conditions.
bool real_type(const kemu::dat::Things* things, std::uint16_t id) {
    const auto* type = things ? kemu::game::item_type(*things, id) : nullptr;
    return type && !type->placeholder;
}

}  // namespace

// Bars are searched from 0 up and the first match wins, so a combo set on two shown bars fires the
// lower one. Hidden bars are skipped. The cell found may have a key but no binding.
std::optional<CellRef> HotkeysFeature::bar_slot_for_combo(kemu::platform::Key key, Modifiers flags) {
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        if (!bar_shown(bar)) continue;
        if (const auto cell = actionbar::slot_for_combo(state.bar(bar), key, flags)) {
            return CellRef{bar, *cell};
        }
    }
    return std::nullopt;
}

bool HotkeysFeature::bar_combo_fires_action(kemu::platform::Key key, Modifiers flags) {
    const auto at = bar_slot_for_combo(key, flags);
    return at && state.bar(at->bar).cells[at->cell].has_value();
}

// Fires at most one thing for a press, in this order: the line with exactly this combo, the bar
// cell, the line found without Ctrl, the plain battle key. True means the press was claimed, not
// that something was sent: offline, or on a keyed but empty cell, it is still true. held_say_text
// and combo_battle_key repeat this order without firing, so a change here has to be made there
// too.
bool HotkeysFeature::dispatch_bound_combo(const hotkey_model::KeyCombo& press) {
    ensure_action_bars();
    const auto& lines = state.hotkeys;
    if (const auto* line = hotkey_model::exact_line(lines, press)) {
        run_hotkey_line(*line);
        return true;
    }
    const auto cell = bar_slot_for_combo(press.key, modifiers_of(press));
    if (const auto* line = hotkey_model::ctrl_less_line(lines, press)) {
        // A cell keyed to the Ctrl form outranks the plain line.
        if (cell) {
            fire_bar_slot(cell->bar, cell->cell);
        } else {
            run_hotkey_line(*line);
        }
        return true;
    }
    // An empty cell claims the press as well: with Space keyed to one, the battle key below is not
    // reached.
    if (cell) {
        fire_bar_slot(cell->bar, cell->cell);
        return true;
    }
    if (const auto battle = combo_battle_key(press)) {
        battle_key(*battle);
        return true;
    }
    return false;
}

void HotkeysFeature::run_hotkey_line(const hotkey_model::Hotkey& line) {
    std::visit(Overloaded{
                   [&](const hotkey_model::Say& say) {
                       // A line's text goes through the delay queue, unlike a cell's text, which
                       // fire_bar_slot sends at once.
                       if (say.send) {
                           if (core.net) say_after_hotkey_delay(actionbar::say_text(say.text));
                       } else {
                           core.feature<app::chat::ChatFeature>().state.input.set_buffer(actionbar::say_text(say.text));
                       }
                   },
                   [&](const hotkey_model::Item& item) {
                       if (item.mode == hotkey_model::ItemUseMode::Use) {
                           use_item_by_id(item.id, item.count);
                       } else {
                           use_item_in_mode(item.id, item.count, item.mode);
                       }
                   },
               },
               line.action);
}

void HotkeysFeature::fire_bar_slot(std::size_t bar, std::size_t cell) {
    if (bar >= kBars || cell >= actionbar::kCells) return;
    const auto& binding = state.bar(bar).cells[cell];
    // Returning here also means that an empty cell starts no cooldown.
    if (!binding) return;
    // Nothing a cell does edits the bars, so the binding is read in place (no copy on the key path).
    const actionbar::ActionBinding& fired = *binding;
    bool battle = false;
    std::visit(Overloaded{
                   [&](const actionbar::SpellSlot& spell) {
                       if (core.net) {
                           core.net->send(net::cmd::Say{actionbar::say_text(hotkey_model::spell_speech(spell.words, fired.param))});
                       }
                   },
                   [&](const actionbar::TextSlot& text) {
                       if (text.send) {
                           if (core.net) core.net->send(net::cmd::Say{actionbar::say_text(text.text)});
                       } else if (core.live_panels.chat) {
                           core.feature<app::chat::ChatFeature>().state.input.set_buffer(actionbar::say_text(text.text));
                       }
                   },
                   [&](const actionbar::ItemSlot& item) { use_item_in_mode(item.id, item.count, fired.mode); },
                   [&](const actionbar::BattleSlot& slot) {
                       battle = true;
                       battle_key(slot.action);
                   },
               },
               fired.slot);
    // Every kind but a battle key cools down for a second, sent or not.
    if (!battle) state.cooldown_until[bar][cell] = core.clock.now() + std::chrono::seconds(1);
}

// What holding this combo would say, or null when it says nothing, as with a text only put into
// the chat input. It is asked before the press is dispatched, to set the repeat time. The pointer
// leads into the hotkey list or a bar, so it must not be kept past an edit of either.
const std::string* HotkeysFeature::held_say_text(const hotkey_model::KeyCombo& press) {
    const auto sent_say = [](const hotkey_model::Hotkey& line) -> const std::string* {
        const auto* say = std::get_if<hotkey_model::Say>(&line.action);
        return say && say->send ? &say->text : nullptr;
    };
    // An exact line decides alone, even when it says nothing.
    if (const auto* line = hotkey_model::exact_line(state.hotkeys, press)) return sent_say(*line);
    // A keyed cell settles the answer even when it is empty or holds an item; the line without
    // Ctrl is then not asked.
    if (const auto cell = bar_slot_for_combo(press.key, modifiers_of(press))) {
        const auto& binding = state.bar(cell->bar).cells[cell->cell];
        if (!binding) return nullptr;
        if (const auto* spell = std::get_if<actionbar::SpellSlot>(&binding->slot)) return &spell->words;
        const auto* text = std::get_if<actionbar::TextSlot>(&binding->slot);
        return text && text->send ? &text->text : nullptr;
    }
    const auto* plain = hotkey_model::ctrl_less_line(state.hotkeys, press);
    return plain ? sent_say(*plain) : nullptr;
}

// Empty both when the combo says nothing and when spell_lock_for knows no lock for the text. The
// held-key code tells the two apart by asking held_say_text itself.
std::optional<std::chrono::milliseconds> HotkeysFeature::held_spell_lock(const hotkey_model::KeyCombo& press) {
    const std::string* text = held_say_text(press);
    if (!text) return std::nullopt;
    return hotkey_model::spell_lock_for(*text);
}

// Lets the held-key code recognise a battle key before firing it: such a press gets no repeat
// deadline, so holding the key does not run through the monsters.
std::optional<actionbar::BattleAction> HotkeysFeature::combo_battle_key(const hotkey_model::KeyCombo& press) {
    const auto& lines = state.hotkeys;
    if (hotkey_model::exact_line(lines, press) || hotkey_model::ctrl_less_line(lines, press)) return std::nullopt;
    // A cell holding anything but a battle action hides the default Space key too.
    if (const auto cell = bar_slot_for_combo(press.key, modifiers_of(press))) {
        const auto& binding = state.bar(cell->bar).cells[cell->cell];
        const auto* slot = binding ? std::get_if<actionbar::BattleSlot>(&binding->slot) : nullptr;
        return slot ? std::optional(slot->action) : std::nullopt;
    }
    const hotkey_model::KeyCombo plain_space{0, 0, 0, kemu::platform::Key::Space};
    const bool chat_on = core.feature<app::chat::ChatFeature>().console.chat_on;
    // Unmodified Space picks the next monster only while chat is off.
    if (press == plain_space && !chat_on && !hotkey_model::exact_line(lines, plain_space)) {
        return actionbar::BattleAction::Next;
    }
    return std::nullopt;
}

void HotkeysFeature::battle_key(actionbar::BattleAction action) {
    // Local targets follow only what was sent: offline nothing changes.
    const auto retarget = [&](std::uint32_t creature) {
        // A failed send returns before the local state changes, so the old target and any
        // following or walking stay as they were. Creature 0 is the way to say no target, stored
        // here as nullopt.
        if (!core.net || !core.net->send(net::cmd::Attack{creature})) return;
        core.attack_target = creature == 0 ? std::nullopt : std::optional(creature);
        core.follow_target.reset();
        core.feature<app::walk::WalkFeature>().state.reset_autowalk();
    };
    if (action == actionbar::BattleAction::Stop) {
        if (core.attack_target) retarget(0);
        return;
    }
    // Stop has returned above, so it works without a loaded map; picking a monster needs one with
    // tiles.
    if (!core.in_world || !core.game || !core.game->world || core.game->world->tile_count() == 0) return;
    const auto monsters = core.feature<app::battle::BattleFeature>().battle_monster_ids();
    if (const auto pick = actionbar::battle_pick(monsters, core.attack_target, action)) retarget(*pick);
}

void HotkeysFeature::use_item_by_id(std::uint16_t id, std::uint8_t count) {
    if (!item_selector_model::hotkey_item_allowed(id) || !core.game) return;
    const kemu::dat::Things* types = core.things.get();
    std::uint8_t subtype = 0;
    if (real_type(types, id) && kemu::game::item_has_flag(*types, id, kemu::dat::flag::fluid_container)) {
        // A fluid container's subtype is taken from the carried item; if none is found, the count
        // stored in the hotkey serves instead.
        subtype = hotkey_model::carried_item_subtype(*core.game, id, count).value_or(count);
    }
    // An item used on something else sends nothing yet: it starts the crosshair. This comes before
    // the connection check, so the crosshair also starts offline.
    if (real_type(types, id) && kemu::game::item_has_flag(*types, id, kemu::dat::flag::multi_use)) {
        core.feature<app::map_pick::MapPickFeature>().start_crosshair(kCarried, subtype, id, app::map_pick::CrosshairKind::UseWith);
        return;
    }
    if (!core.net) return;
    const std::uint8_t container = core.feature<app::containers::ContainersFeature>().next_container_id();
    core.net->send(net::cmd::UseItem{kCarried, id, subtype, container});
}

void HotkeysFeature::use_item_in_mode(std::uint16_t id, std::uint8_t count, hotkey_model::ItemUseMode mode) {
    using hotkey_model::ItemUseMode;
    if (!item_selector_model::hotkey_item_allowed(id)) return;
    // Handled here because plain use decides between crosshair and direct use by the item's flags.
    // The Use case in the switch below is there only to cover the enum.
    if (mode == ItemUseMode::Use) return use_item_by_id(id, count);
    const kemu::dat::Things* types = core.things.get();
    std::uint8_t subtype = 0;
    if (real_type(types, id) && kemu::game::item_has_flag(*types, id, kemu::dat::flag::fluid_container)) {
        subtype = count;
        if (core.game) subtype = hotkey_model::carried_item_subtype(*core.game, id, count).value_or(count);
    }
    switch (mode) {
        case ItemUseMode::OnSelf:
            if (core.net) core.net->send(net::cmd::UseOnCreature{kCarried, id, subtype, core.player_id});
            break;
        case ItemUseMode::OnTarget:
            // Without an attack target nothing is sent; the item is not turned on the player
            // instead.
            if (core.attack_target && core.net) core.net->send(net::cmd::UseOnCreature{kCarried, id, subtype, *core.attack_target});
            break;
        case ItemUseMode::WithCrosshair:
            core.feature<app::map_pick::MapPickFeature>().start_crosshair(kCarried, subtype, id, app::map_pick::CrosshairKind::UseWith);
            break;
        case ItemUseMode::Use: break;
    }
}

void HotkeysFeature::say_after_hotkey_delay(std::string text) {
    // The delay is read when the key is pressed, so changing the setting does not move lines
    // already waiting. With a delay of 300 ms the line goes out on the first tick at least 300 ms
    // later.
    const auto due = core.clock.now() + std::chrono::milliseconds(core.settings.hotkey_delay_ms);
    if (!state.delayed_says.push(due, std::move(text))) {
        spdlog::warn("hotkeys: too many say lines waiting, one dropped waiting={}", state.delayed_says.waiting());
    }
}

// Runs on each hotkey tick, before the held-key checks, so a waiting line still goes out after its
// key is released or while a modal window is open.
void HotkeysFeature::send_due_says(kemu::base::SteadyTime now) {
    auto& due = state.due_says;
    due.clear();
    if (state.delayed_says.take_due(now, due) == 0) return;
    // A connection lost while a line waited drops it, as a closed channel would.
    for (auto& text : due) {
        if (core.net) core.net->send(net::cmd::Say{std::move(text)});
    }
    due.clear();
}

}  // namespace vandel::app::hotkeys
