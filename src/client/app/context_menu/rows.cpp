/*
 * Turns facts handed in by the caller into ordered lists of menu rows, each pairing a label with
 * the ContextAction that a pick stands for. Small makers such as use_row and trade_row settle one
 * row from an item's type flags or a player's standing, and the larger builders string them
 * together, so the order of the push_back calls is the order of the list. Two lookups walk the
 * known world instead, for the player's own shield and for a creature's name; the shield is what
 * the party builders take as the own side. No state is kept between calls, so a list reflects only
 * the arguments it was built from.
 */
#include "client/app/context_menu/rows.hpp"

#include <algorithm>

#include "client/net/container_location.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::context_menu {

namespace {

using K = ContextKind;
namespace flag = kemu::dat::flag;

// Without loaded types each flag reads as unset, so the builders still work: an item then gets the
// plain use row, no trade row, and a move-up count of 1.
bool has(const kemu::dat::Things* types, std::uint16_t item, unsigned bit) {
    return types != nullptr && kemu::game::item_has_flag(*types, item, bit);
}

// Folds only A to Z, so "Bob" equals "bOB", while letters outside ASCII must match byte for byte.
// Names of different length are never equal.
bool same_ascii_name(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// {name}, or "player #" and the id for a creature without one.
std::string name_or_id(std::uint32_t creature, std::string_view name) {
    // The fallback keeps labels readable: creature 268435456 without a name becomes "player
    // #268435456".
    return name.empty() ? "player #" + std::to_string(creature) : std::string(name);
}

MenuRow row(kemu::ui::strings::Str key, ContextAction action) { return {label(key), action}; }

}  // namespace

std::uint8_t own_party_shield(const kemu::game::GameState& game) {
    std::uint8_t shield = 0;
    if (!game.world) return shield;
    game.world->find_tile([&](Position, const kemu::game::world::TileView& tile) {
        for (const auto& thing : tile) {
            // A square holds items as well as creatures, and get_if gives null for whatever is not
            // a creature. The result leaves through the captured variable; the true returned here
            // only ends the walk.
            if (const auto* c = std::get_if<kemu::game::world::Creature>(&thing); c && c->id == game.player_id) {
                shield = c->shield;
                return true;
            }
        }
        return false;
    });
    return shield;
}

std::optional<std::string> creature_name(const kemu::game::GameState* game, std::uint32_t id) {
    if (game == nullptr || !game->world) return std::nullopt;
    std::optional<std::string> name;
    game->world->find_tile([&](Position, const kemu::game::world::TileView& tile) {
        for (const auto& thing : tile) {
            // A creature with the right id but an empty name does not end the search, so a later
            // entry with a name can still answer. The name is copied out, so the result does not
            // point into the map.
            if (const auto* c = std::get_if<kemu::game::world::Creature>(&thing); c && c->id == id && !c->name.empty()) {
                name = c->name;
                return true;
            }
        }
        return false;
    });
    return name;
}

MenuRow cancel_row() { return row(260, ContextAction::plain(K::Cancel)); }

MenuRow use_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item) {
    if (has(types, item, flag::multi_use)) return row(261, ContextAction::at(K::UseWith, p, stack, item));
    return row(212, ContextAction::at(K::Use, p, stack, item));
}

std::optional<MenuRow> trade_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item) {
    // Both flags count: an item that can be picked up but is marked not moveable gets no row. With
    // null types the first test already fails.
    if (!has(types, item, flag::pickupable) || has(types, item, flag::not_moveable)) return std::nullopt;
    return row(262, ContextAction::at(K::TradeWith, p, stack, item));
}

MenuRow open_or_use_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item) {
    // Only the label differs from a plain use here: the action is still K::Use on the position.
    // Cells of an open container go another way, see container_slot_entries.
    if (has(types, item, flag::container)) return row(213, ContextAction::at(K::Use, p, stack, item));
    return use_row(types, p, stack, item);
}

Rows target_rows(std::uint32_t creature, std::uint8_t creature_floor, std::uint8_t player_floor,
                 std::optional<std::uint32_t> attack_target, std::optional<std::uint32_t> follow_target,
                 bool can_attack) {
    Rows rows;
    // An empty list, not a disabled row, is the answer for another floor, so callers can append
    // the result unchecked.
    if (creature_floor != player_floor) return rows;
    // The optional target is compared with the plain id, and an empty optional equals no id, so
    // without a target the row reads 217. The action is the same K::Attack in both cases; only the
    // label tells whether this creature is already the target.
    if (can_attack) rows.push_back(row(attack_target == creature ? 218 : 217, ContextAction::creature(K::Attack, creature)));
    rows.push_back(row(follow_target == creature ? 220 : 219, ContextAction::creature(K::Follow, creature)));
    return rows;
}

Rows party_entries_for_self(std::uint8_t own_shield) {
    const MenuRow leave = row(235, ContextAction::plain(K::LeaveParty));
    // Shields 4, 8 and 10 offer to turn shared experience on and 6 offers to turn it off, each
    // followed by the leave row. The odd shields 3 to 9 may only leave, and other values, 0 to 2
    // among them, get no rows.
    switch (own_shield) {
        case 4: case 8: case 10: return {row(233, ContextAction::with_flag(K::SharedExperience, true)), leave};
        case 6: return {row(234, ContextAction::with_flag(K::SharedExperience, false)), leave};
        case 3: case 5: case 7: case 9: return {leave};
        default: return {};
    }
}

// The own shield picks the branch and the target's shield the row, so at most one row comes back.
// For example, own 4 with target 3 passes leadership, own 4 with target 2 revokes, own 0 with
// target 1 joins, and own 0 with target 0 invites. An own shield of 3, 5, 7 or 9 gives nothing.
Rows party_entries_for_target(std::uint8_t own, std::uint32_t creature, std::uint8_t target, std::string_view name) {
    const std::string who = name_or_id(creature, name);
    const auto invite = row(229, ContextAction::creature(K::InviteToParty, creature));
    const auto revoke = MenuRow{label_with(231, "name", who), ContextAction::creature(K::RevokeInvitation, creature)};
    // True for the same four shields to which party_entries_for_self gives the leave row alone.
    const bool target_leads = target == 3 || target == 5 || target == 7 || target == 9;
    // These are the own shields that also get a shared-experience row in party_entries_for_self;
    // keep the two sets in step.
    if (own == 4 || own == 6 || own == 8 || own == 10) {
        if (target_leads) return {{label_with(232, "name", who), ContextAction::creature(K::PassLeadership, creature)}};
        if (target == 2) return {revoke};
        return {invite};
    }
    if (own == 0 || own == 2) {
        if (target == 1) return {{label_with(230, "name", who), ContextAction::creature(K::JoinParty, creature)}};
        return {invite};
    }
    if (own == 1 && target == 2) return {revoke};
    return {};
}

Rows private_channel_entries_for_target(bool owns_channel, std::uint32_t creature, std::string_view name) {
    if (!owns_channel) return {};
    const std::string who = name_or_id(creature, name);
    return {{label_with(222, "name", who), ContextAction::creature(K::InviteToChat, creature)},
            {label_with(223, "name", who), ContextAction::creature(K::ExcludeFromChat, creature)}};
}

std::optional<MenuRow> vip_entry_for_target(const std::vector<kemu::game::VipEntry>& vips, std::uint32_t creature,
                                            std::string_view name) {
    // A nameless creature cannot be compared with the list, so it is not offered. The comparison
    // ignores ASCII case, so "bob" on the list hides the row for "Bob".
    if (name.empty() || std::ranges::any_of(vips, [&](const auto& v) { return same_ascii_name(v.name, name); })) {
        return std::nullopt;
    }
    return row(226, ContextAction::creature(K::AddToVip, creature));
}

Rows player_target_rows(const PlayerFacts& facts, std::uint32_t creature, std::uint8_t shield, std::string_view name,
                        std::uint8_t own_shield) {
    Rows rows;
    auto append = [&](Rows more) { rows.insert(rows.end(), more.begin(), more.end()); };
    // The message, VIP and ignore rows need a name. A creature without one still gets the private
    // chat rows, the party row, the report and the copy row, where they apply.
    if (!name.empty()) rows.push_back({label_with(221, "name", name), ContextAction::creature(K::MessageTo, creature)});
    append(private_channel_entries_for_target(facts.owns_channel, creature, name));
    // An empty list stands in for a null pointer, so the row is offered for a named player when no
    // list is known. Being static, it lets the conditional below yield a reference without copying
    // the real list.
    static const std::vector<kemu::game::VipEntry> no_vips;
    if (auto vip = vip_entry_for_target(facts.vips ? *facts.vips : no_vips, creature, name)) rows.push_back(*vip);
    if (!name.empty()) {
        const bool ignored = facts.ignored != nullptr &&
                             std::ranges::any_of(*facts.ignored, [&](const auto& n) { return same_ascii_name(n, name); });
        // Label and flag must turn together: an ignored name gets 228 with false, and another name
        // gets 227 with true.
        rows.push_back({label_with(ignored ? 228 : 227, "name", name),
                        ContextAction::with_flag(K::SetIgnored, !ignored, creature)});
    }
    // The argument order flips here: this function takes the target's shield before the own one,
    // party_entries_for_target the own one first. Both are std::uint8_t, so a swap would compile
    // unnoticed.
    append(party_entries_for_target(own_shield, creature, shield, name));
    rows.push_back(row(263, ContextAction::plain(K::ReportRuleViolation)));
    rows.push_back(row(236, ContextAction::creature(K::CopyName, creature)));
    return rows;
}

Rows torch_color_entries() {
    Rows rows;
    for (std::uint8_t i = 0; i < 9; ++i) {
        // The ninth entry has a label of its own, so torch_colour_names is read only at 0 to 7.
        // The loop index is also the value the action carries.
        rows.push_back({i == 8 ? label(258) : label_with(257, "colour", torch_colour_names[i]),
                        ContextAction::indexed(K::TorchColour, i)});
    }
    return rows;
}

Rows equipment_slot_entries(const kemu::dat::Things* types, std::uint8_t slot, std::uint16_t item) {
    // A worn item is addressed as a position whose first field is 65535 and whose second is the
    // slot: slot 6 gives {65535, 6, 0}.
    const Position p{65535, slot, 0};
    Rows rows{row(211, ContextAction::at(K::Look, p, 0)), open_or_use_row(types, p, 0, item)};
    if (auto trade = trade_row(types, p, 0, item)) rows.push_back(*trade);
    rows.push_back(cancel_row());
    return rows;
}

std::optional<Rows> container_slot_entries(const kemu::dat::Things* types, const ContainerCell& cell) {
    const auto at = net::slot_location(cell.container, cell.slot);
    if (!at) return std::nullopt;
    Rows rows{row(211, ContextAction::at(K::Look, *at, 0))};
    if (has(types, cell.item, flag::container)) {
        // Opening addresses the cell by container and slot numbers, while look, use and trade go
        // by the position computed above.
        rows.push_back(row(213, ContextAction::slot_of(K::OpenSlot, cell.container, cell.slot)));
        rows.push_back(row(214, ContextAction::slot_of(K::OpenInNewWindow, cell.container, cell.slot)));
    } else {
        rows.push_back(use_row(types, *at, 0, cell.item));
    }
    // Both tests must hold: the container's name matches exactly, case included, and the item is
    // one of the two ids. The colour rows then stand between the use or open rows and the trade
    // row.
    if (cell.container_name == "Store Inbox" && (cell.item == 2920 || cell.item == 2921)) {
        for (auto& torch : torch_color_entries()) rows.push_back(std::move(torch));
    }
    if (auto trade = trade_row(types, *at, 0, cell.item)) rows.push_back(*trade);
    if (cell.has_parent) {
        // Only a stackable item of two or more keeps its count: a stack of 50 moves up as 50,
        // while a count of 0 or 1, or an item that does not stack, moves as 1.
        const bool stack = has(types, cell.item, flag::stackable) && cell.count >= 2;
        auto up = ContextAction::slot_of(K::MoveUp, cell.container, cell.slot);
        // slot_of is given only the container and the slot, so the item and its count are filled
        // in afterwards.
        up.item = cell.item;
        up.count = stack ? cell.count : 1;
        rows.push_back(row(216, up));
    }
    rows.push_back(cancel_row());
    return rows;
}

// ---- Lists and bars

Rows action_bar_slot_entries(std::uint8_t slot, SlotBinding binding) {
    if (binding == SlotBinding::ItemUse) {
        Rows rows;
        for (std::uint8_t mode = 0; mode < 4; ++mode) {
            // The four labels lie side by side from 253, so mode 2 takes 255. Reordering those
            // strings or the modes would mislabel the rows.
            rows.push_back(row(static_cast<kemu::ui::strings::Str>(253 + mode), ContextAction::indexed(K::SetUseMode, mode, slot)));
        }
        return rows;
    }
    if (binding == SlotBinding::SpellWithParameter) return {row(271, ContextAction::indexed(K::SetParameter, 0, slot))};
    return {};
}

Rows action_bar_menu_entries(std::uint8_t slot, bool bound, std::optional<std::string> combination) {
    const auto on_slot = [&](K kind) { return ContextAction::indexed(kind, 0, slot); };
    Rows rows{row(267, on_slot(K::AssignItem)), row(268, on_slot(K::AssignText))};
    // With a combination the assign row shows it after a tab and a clear row follows; without one
    // there is nothing to clear. Whether the slot holds a command is a separate question, settled
    // by `bound` below.
    if (combination) {
        rows.push_back({label(270) + "\t" + *combination, on_slot(K::AssignHotkey)});
        rows.push_back(row(251, on_slot(K::ClearHotkey)));
    } else {
        rows.push_back(row(269, on_slot(K::AssignHotkey)));
    }
    if (bound) rows.push_back(row(252, on_slot(K::ClearCommand)));
    rows.push_back(cancel_row());
    return rows;
}

Rows vip_view_entries(bool hide_offline, std::uint8_t sort) {
    // The row offers the opposite of the present state, so the flag in the action is the new
    // value, not the current one.
    Rows rows{hide_offline ? row(250, ContextAction::with_flag(K::SetHideOffline, false))
                           : row(249, ContextAction::with_flag(K::SetHideOffline, true))};
    static constexpr std::string_view sorts[3] = {"Sort by name", "Sort by status", "Sort by type"};
    for (std::uint8_t k = 0; k < 3; ++k) {
        // The sort in force is left out: with sort 1 the rows are "Sort by name" and "Sort by
        // type", carrying 0 and 2.
        if (k != sort) rows.push_back({std::string(sorts[k]), ContextAction::indexed(K::SetVipSort, k)});
    }
    rows.push_back(cancel_row());
    return rows;
}

Rows vip_list_menu_entries(bool hide_offline, std::uint8_t sort) {
    Rows rows{row(265, ContextAction::plain(K::AddNewVip))};
    // vip_view_entries already ends with the cancel row, so its rows must come last and no second
    // cancel is added.
    for (auto& r : vip_view_entries(hide_offline, sort)) rows.push_back(std::move(r));
    return rows;
}

Rows vip_row_menu_entries(std::uint32_t vip, std::string_view name, bool owns_channel, bool hide_offline,
                          std::uint8_t sort) {
    Rows rows{row(247, ContextAction::creature(K::VipMessage, vip)), row(265, ContextAction::plain(K::AddNewVip)),
              {label_with(266, "name", name), ContextAction::creature(K::EditVip, vip)},
              {label_with(248, "name", name), ContextAction::creature(K::RemoveVip, vip)},
              row(236, ContextAction::creature(K::CopyVipName, vip))};
    if (owns_channel) {
        rows.push_back(row(224, ContextAction::creature(K::VipInviteToChat, vip)));
        rows.push_back(row(225, ContextAction::creature(K::VipExcludeFromChat, vip)));
    }
    for (auto& r : vip_view_entries(hide_offline, sort)) rows.push_back(std::move(r));
    return rows;
}

Rows battle_sort_menu_entries() {
    static constexpr std::string_view keys[5] = {"Name", "Distance", "HP", "Total age", "Screen age"};
    Rows rows;
    // The position in `keys` is the value the action carries, so the names must stay in the order
    // that SetBattleSort counts them.
    for (std::uint8_t k = 0; k < 5; ++k) rows.push_back({std::string(keys[k]), ContextAction::indexed(K::SetBattleSort, k)});
    rows.push_back(row(243, ContextAction::with_flag(K::SetBattleOrder, false)));
    rows.push_back(row(244, ContextAction::with_flag(K::SetBattleOrder, true)));
    return rows;
}

Rows topbar_menu_entries(const std::array<bool, 9>& shown) {
    Rows rows;
    for (std::uint8_t i = 0; i < 9; ++i) {
        // The label alone depends on the row's state; the action is a plain toggle by index, so it
        // carries no wanted state.
        rows.push_back({label_with(shown[i] ? 245 : 246, "row", topbar_row_names[i]),
                        ContextAction::indexed(K::ToggleTopbarRow, i)});
    }
    return rows;
}

// A tab that is neither closable nor active gives an empty list, and no cancel row is added.
Rows console_tab_menu_entries(bool closable, bool active) {
    Rows rows;
    if (closable) rows.push_back(row(240, console_action(ConsoleSub::Close)));
    if (active) {
        rows.push_back(row(241, console_action(ConsoleSub::ClearMessages)));
        rows.push_back(row(242, console_action(ConsoleSub::SaveMessages)));
    }
    return rows;
}

Rows console_line_menu_entries(const ConsoleLine& line) {
    Rows rows;
    if (line.speaker && !line.speaker->empty()) {
        const std::string& name = *line.speaker;
        // On the player's own line only copying the name makes sense, so the rows that act on
        // another player are skipped. A line without a speaker gets neither set and goes straight
        // to the copy rows.
        if (same_ascii_name(name, line.own_name)) {
            rows.push_back(row(236, console_action(ConsoleSub::CopyName)));
        } else {
            rows.push_back({label_with(221, "name", name), console_action(ConsoleSub::MessageTo)});
            if (!line.speaker_is_vip) rows.push_back(row(226, console_action(ConsoleSub::AddToVip)));
            if (line.owns_channel) {
                rows.push_back(row(224, console_action(ConsoleSub::InviteToChat)));
                rows.push_back(row(225, console_action(ConsoleSub::ExcludeFromChat)));
            }
            // Ignore and unignore are separate sub-actions here, unlike the single SetIgnored with
            // a flag in player_target_rows.
            rows.push_back(line.speaker_ignored ? MenuRow{label_with(228, "name", name), console_action(ConsoleSub::Unignore)}
                                                : MenuRow{label_with(227, "name", name), console_action(ConsoleSub::Ignore)});
            rows.push_back(row(263, ContextAction::plain(K::ReportRuleViolation)));
            rows.push_back(row(236, console_action(ConsoleSub::CopyName)));
        }
    }
    if (line.has_selection) rows.push_back(row(237, console_action(ConsoleSub::Copy)));
    rows.push_back(row(238, console_action(ConsoleSub::CopyMessage)));
    rows.push_back(row(239, console_action(ConsoleSub::SelectAll)));
    return rows;
}

}  // namespace vandel::app::context_menu
