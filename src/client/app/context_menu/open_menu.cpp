// The context menu of a point of the game view: an action-bar cell, an equipment slot, a container window's
// cell, or a map square with its items and creatures; and the action-bar slot menu. Nothing is sent or saved
// while a menu is built.

#include <algorithm>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/hotkey_model/key_combo.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::context_menu {

namespace world = kemu::game::world;
using context_menu::ContextAction;
using context_menu::ContextKind;
using world::Position;

namespace {

void append(context_menu::Rows& rows, context_menu::Rows more) { rows.insert(rows.end(), more.begin(), more.end()); }

// The first square's look index: past the leading grounds, borders, bottom and top items and ignored items.
std::uint8_t look_index(const world::TileView& tile, const kemu::dat::Things* types) {
    // Without item types the things on the square cannot be told apart, so the index falls back to
    // 0.
    return types == nullptr ? 0 : map_pick::wire_stack(map_pick::top_look_index(tile, *types));
}

}  // namespace

// Gathers what the rows depend on besides the creature itself: an own chat channel, the VIP list
// and the ignore list. The facts hold pointers into live state and serve for this one call; vips
// is null when there is no game.
context_menu::Rows ContextMenuFeature::player_target_rows(std::uint32_t creature, std::uint8_t shield, std::string_view name,
                                                std::uint8_t own_shield) const {
    const auto* game = core.game.get();
    const auto& chat = core.feature<chat::ChatFeature>().panel;
    const context_menu::PlayerFacts facts{.owns_channel = chat.own_channel_name.has_value(),
                                .vips = game != nullptr ? &game->social->vip : nullptr,
                                .ignored = &chat.ignore.ignored};
    return context_menu::player_target_rows(facts, creature, shield, name, own_shield);
}

// Tries the places under the point from the topmost down, and the first that matches opens its
// menu and returns. Outside the world game is null: the action-bar cells still answer, a container
// window offers only its cancel row, and equipment and map squares give nothing.
void ContextMenuFeature::open_context_menu(float x, float y) {
    const auto* game = core.in_world ? core.game.get() : nullptr;
    const kemu::dat::Things* types = core.things.get();
    const auto& container_windows = core.feature<containers::ContainersFeature>().windows;

    // 1. An action-bar cell.
    if (core.feature<hud_frame::HudFrameFeature>().top_menu_action_bars && !containers::point_in_any(container_windows, x, y)) {
        std::optional<std::pair<std::uint64_t, std::uint64_t>> cell;
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            // An element that is not an action cell leaves cell empty, and the search goes on with
            // the next place.
            if (const auto path = tree.hit(x, y)) cell = app::hotkeys::parse_action_cell(path->text());
        });
        if (cell) return open_action_slot_menu(cell->first, cell->second, x, y);
    }
    // 2. An equipment slot holding an item.
    if (const auto slot = core.feature<panels::PanelsFeature>().equipment_slot_at(x, y); slot && game != nullptr) {
        // An empty slot does not end the search; the point is then tried against the container
        // windows and the map.
        const auto held = std::ranges::find_if(game->belongings->inventory, [&](const auto& s) { return s.slot == *slot; });
        if (held != game->belongings->inventory.end() && held->item) {
            return open_context_menu_rows(context_menu::equipment_slot_entries(types, *slot, held->item->id), x, y);
        }
    }
    // 3. A container window: a cell with an item, else only "Cancel".
    for (auto window = container_windows.rbegin(); window != container_windows.rend(); ++window) {
        // The windows are walked from the back of the list, so where two overlap the later one
        // answers. A window that contains the point ends the search even when it has nothing to
        // offer, so a click never reaches the map behind it.
        if (!window->rect.contains(x, y)) continue;
        context_menu::Rows rows{context_menu::cancel_row()};
        const auto cell = std::ranges::find_if(window->slots, [&](const auto& r) { return r.contains(x, y); });
        const kemu::game::ContainerState* open = nullptr;
        if (game != nullptr) {
            const auto it = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == window->container_id; });
            if (it != game->windows->containers.end()) open = &*it;
        }
        if (cell != window->slots.end() && open != nullptr) {
            const auto s = static_cast<std::size_t>(cell - window->slots.begin());
            // The cell's position among the drawn slots is also the item's index. A cell past the
            // last item keeps the cancel row, and so does index 256 or above, which would not fit
            // the byte the action carries.
            if (s < open->items.size() && s <= 255) {
                const context_menu::ContainerCell what{window->container_id, static_cast<std::uint8_t>(s), open->items[s].first,
                                             open->items[s].second, open->name, open->has_parent};
                // An empty result leaves the cancel row in place.
                if (auto built = context_menu::container_slot_entries(types, what)) rows = std::move(*built);
            }
        }
        return open_context_menu_rows(std::move(rows), x, y);
    }
    // 4. A map square with things.
    const auto square = core.feature<map_pick::MapPickFeature>().tile_at_screen(x, y);
    // From here on a point without a usable square opens nothing and leaves menu as it was.
    if (!square || game == nullptr || !game->world) return;
    const world::TileView* tile = game->world->tile(*square);
    if (tile == nullptr || tile->empty()) return;
    const std::uint8_t player_floor = game->world->centre.z;
    const auto look = ContextAction::at(ContextKind::Look, *square, look_index(*tile, types));
    context_menu::Rows rows{{context_menu::label(211), look}};

    // A monster or another non-player creature: look, attack and follow, open the corpse beneath.
    const auto creatures = [&] {
        // Collected in stack order, so the searches below take the first match on the square.
        std::vector<std::pair<std::size_t, const world::Creature*>> found;
        for (std::size_t i = 0; i < tile->size(); ++i) {
            if (const auto* c = std::get_if<world::Creature>(&(*tile)[i])) found.emplace_back(i, c);
        }
        return found;
    }();
    // A monster wins over players on the same square: its branch returns, and no player rows are
    // added.
    const auto monster = std::ranges::find_if(creatures, [&](const auto& c) {
        return !context_menu::is_player_id(c.second->id) && c.second->id != game->player_id;
    });
    if (monster != creatures.end()) {
        const std::uint32_t id = monster->second->id;
        // Ids from first_unattackable_id upwards pass false here, in step with toggle_target,
        // which refuses to attack them.
        append(rows, context_menu::target_rows(id, square->z, player_floor, core.attack_target, core.follow_target,
                                     id < context_menu::first_unattackable_id));
        if (types != nullptr) {
            for (std::size_t i = 0; i < tile->size(); ++i) {
                const auto* item = std::get_if<world::Item>(&(*tile)[i]);
                // Only the first container in stack order gets a row; the loop stops there.
                if (item && kemu::game::item_has_flag(*types, item->id, kemu::dat::flag::container)) {
                    rows.push_back({context_menu::label(213), ContextAction::at(ContextKind::Use, *square, map_pick::wire_stack(i), item->id)});
                    break;
                }
            }
        }
        rows.push_back(context_menu::cancel_row());
        return open_context_menu_rows(std::move(rows), x, y);
    }

    // Anything else: the top usable thing, then whoever stands there.
    if (types != nullptr) {
        if (const auto use = map_pick::top_use_thing(*tile, *types)) {
            const std::uint8_t k = map_pick::wire_stack(use->index);
            rows.push_back(context_menu::open_or_use_row(types, *square, k, use->id));
            // Another player on the square takes away the rotate row only; the open or use row and
            // the trade row are still offered.
            const bool other_player = std::ranges::any_of(creatures, [&](const auto& c) {
                return context_menu::is_player_id(c.second->id) && c.second->id != game->player_id;
            });
            if (kemu::game::item_has_flag(*types, use->id, kemu::dat::flag::rotatable) && !other_player) {
                rows.push_back({context_menu::label(215), ContextAction::at(ContextKind::Rotate, *square, k, use->id)});
            }
            if (auto trade = context_menu::trade_row(types, *square, k, use->id)) rows.push_back(*trade);
        }
    }
    const std::uint8_t own_shield = context_menu::own_party_shield(*game);
    // The monster branch has returned by now, so a creature other than the own player must have a
    // player id here. That is why the attack argument below can be a plain true.
    const auto other = std::ranges::find_if(creatures, [&](const auto& c) { return c.second->id != game->player_id; });
    if (other != creatures.end()) {
        const world::Creature& c = *other->second;
        append(rows, context_menu::target_rows(c.id, square->z, player_floor, core.attack_target, core.follow_target, true));
        if (context_menu::is_player_id(c.id)) append(rows, player_target_rows(c.id, c.shield, c.name, own_shield));
    } else if (creatures.size() > 0) {
        // The own player stands here alone, so the rows concern the player: outfit, party and
        // name.
        rows.push_back({context_menu::label(264), ContextAction::plain(ContextKind::SetOutfit)});
        append(rows, context_menu::party_entries_for_self(own_shield));
        rows.push_back({context_menu::label(236), ContextAction::creature(ContextKind::CopyName, game->player_id)});
    }
    rows.push_back(context_menu::cancel_row());
    open_context_menu_rows(std::move(rows), x, y);
}

// Opens the menu of one action-bar slot, bound or empty. A bar or slot out of range still opens a
// menu, built as for an empty slot.
void ContextMenuFeature::open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y) {
    // Remembered apart from menu, because the row's action carries only the slot:
    // perform_context_action and the radio marks read the bar from here. Clamping keeps a large
    // number from wrapping; bar 256 becomes 255, not 0.
    menu_bar = static_cast<std::uint8_t>(std::min<std::size_t>(bar, 255));
    const actionbar::ActionBinding* binding = nullptr;
    std::optional<std::string> combination;
    if (bar < hotkeys::kBars && slot < actionbar::kCells) {
        auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
        // The bars must be in place before the reference into their state is taken below.
        hotkeys.ensure_action_bars();
        const auto& cfg = hotkeys.state.bar(bar);
        // binding points into the hotkey state and is used only until this method returns.
        if (cfg.cells[slot]) binding = &*cfg.cells[slot];
        if (const auto key = cfg.key_of(slot)) combination = hotkey_model::combo_label(*key);
    }
    auto kind = context_menu::SlotBinding::None;
    if (binding != nullptr) {
        if (std::holds_alternative<actionbar::ItemSlot>(binding->slot)) {
            kind = context_menu::SlotBinding::ItemUse;
        } else if (const auto* spell = std::get_if<actionbar::SpellSlot>(&binding->slot);
                   spell && (actionbar::spell_takes_parameter(spell->words) || !binding->param.empty())) {
            // A parameter already stored on the binding is enough, even when the spell's words
            // take none.
            kind = context_menu::SlotBinding::SpellWithParameter;
        } else {
            kind = context_menu::SlotBinding::Other;
        }
    }
    const auto s = static_cast<std::uint8_t>(std::min<std::size_t>(slot, 255));
    auto rows = context_menu::action_bar_slot_entries(s, kind);
    append(rows, context_menu::action_bar_menu_entries(s, binding != nullptr, combination));
    open_context_menu_rows(std::move(rows), x, y);
}

// Only stores the menu, replacing one that is open. The window itself follows when
// sync_context_menu_root next compares menu with what it last built. menu_bar is not touched, so a
// slot menu has to set it before coming here.
void ContextMenuFeature::open_context_menu_rows(context_menu::Rows rows, float x, float y) {
    menu = context_menu::ContextMenu{std::move(rows), x, y};
}

}  // namespace vandel::app::context_menu
