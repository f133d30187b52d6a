// Carrying out a context menu's row: the game-view actions send their command (or start the crosshair), the
// list and bar actions change the client's own settings. The kinds that need the server do nothing offline
// and say so. One dispatcher serves every kind; the attack and follow toggles of its rows serve the mouse too.

#include <algorithm>

#include "client/app/battle/battle_feature.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/rows.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/vip/vip_list.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/net/container_location.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel::app::context_menu {

using context_menu::ContextAction;
using context_menu::ContextKind;

namespace {

// The attack or follow toggle: the target clicked again stops (0); the other target and the auto-walk end.
// The chase mode stays as the player set it. Offline nothing changes: local state follows only what was sent.
void toggle_target(Core& core, bool attack, std::uint32_t creature) {
    // The two references let one body serve both toggles: mine is the target being switched and
    // other is the one that has to end.
    auto& mine = attack ? core.attack_target : core.follow_target;
    auto& other = attack ? core.follow_target : core.attack_target;
    // With creature 7 as the current target, a click on 7 gives 0 and a click on 9 gives 9.
    const std::uint32_t next = mine == creature ? 0 : creature;
    // The test is on next and not on creature, so stopping an attack, which sends 0, is not held
    // up by it. Following has no such limit.
    if (attack && next >= context_menu::first_unattackable_id) return;
    auto& walk = core.feature<walk::WalkFeature>();
    // This return has to stay ahead of the writes below, or the client would show a target that
    // the server was never told about.
    if (!core.net) return core.show_walk_failure(not_sent_text);
    // Stopping is an empty optional locally but the number 0 in the command.
    mine = next == 0 ? std::nullopt : std::optional(next);
    other.reset();
    walk.state.reset_autowalk();
    if (attack) {
        core.send_game_command(net::cmd::Attack{next});
    } else {
        core.send_game_command(net::cmd::Follow{next});
    }
}

// The VIP rows that act on the entry's name; nothing without the entry.
void perform_vip_entry_action(Core& core, const ContextAction& a) {
    const auto* game = core.game.get();
    if (game == nullptr) return;
    // The entry is looked up by id at the moment of the click, since the list may have changed
    // while the menu was open.
    const auto entry = std::ranges::find(game->social->vip, a.id, &kemu::game::VipEntry::id);
    if (entry == game->social->vip.end()) return;
    auto& chat = core.feature<chat::ChatFeature>();
    switch (a.kind) {
        case ContextKind::CopyVipName: core.copy_to_clipboard(entry->name); break;
        case ContextKind::VipInviteToChat: chat.invite_to_own_channel(entry->name); break;
        case ContextKind::VipExcludeFromChat: chat.exclude_from_own_channel(entry->name); break;
        default: break;
    }
}

}  // namespace

// The Alt click in menu_clicks.cpp comes straight here and does not pass the connection test in
// perform_context_action, so the test inside toggle_target is the one that covers it.
void ContextMenuFeature::toggle_attack(std::uint32_t creature) { toggle_target(core, true, creature); }
void ContextMenuFeature::toggle_follow(std::uint32_t creature) { toggle_target(core, false, creature); }

// Carries out one row's action. The click paths in menu_root.cpp copy the action and close the
// menu before calling, so a case must work from the action and not from menu. menu_bar outlives
// the closing and tells the slot rows which bar they mean. Ids, slots and positions date from when
// the menu was built, so several cases look their subject up again.
void ContextMenuFeature::perform_context_action(const ContextAction& a) {
    const auto* game = core.in_world ? core.game.get() : nullptr;
    // This one test covers the kinds that need the server, so most cases below can send without
    // looking at the result.
    if (context_menu::needs_connection(a.kind) && !core.net) {
        core.show_walk_failure(not_sent_text);
        return;
    }
    // Offline the player is told that nothing went out.
    const auto send = [&](net::NetCommand command) {
        if (!core.send_game_command(std::move(command))) core.show_walk_failure(not_sent_text);
    };
    auto& chat = core.feature<chat::ChatFeature>();
    auto& containers = core.feature<containers::ContainersFeature>();
    auto& map_pick = core.feature<map_pick::MapPickFeature>();
    auto& hotkeys = core.feature<hotkeys::HotkeysFeature>();
    auto& vip = core.feature<vip::VipFeature>();
    // The name-taking kinds act only on a creature still on a known square.
    const auto named = [&](auto&& act) {
        // The name is resolved now, not when the menu opened; if it cannot be found, act is not
        // run and nothing is reported.
        if (auto name = context_menu::creature_name(game, a.id)) act(*name);
    };
    switch (a.kind) {
        // ---- The game view
        case ContextKind::Look: core.send_game_command(net::cmd::Look{a.pos, a.stack}); break;
        case ContextKind::Use:
            core.send_game_command(net::cmd::UseItem{a.pos, a.item, a.stack, containers.next_container_id()});
            break;
        case ContextKind::UseWith:
            map_pick.start_crosshair(a.pos, a.stack, a.item, map_pick::CrosshairKind::UseWith);
            break;
        case ContextKind::Rotate: core.send_game_command(net::cmd::RotateItem{a.pos, a.item, a.stack}); break;
        case ContextKind::Attack: toggle_attack(a.id); break;
        case ContextKind::Follow: toggle_follow(a.id); break;
        // The party commands carry the creature's id, so unlike the name-taking kinds they do not
        // need its name to be found.
        case ContextKind::InviteToParty: core.send_game_command(net::cmd::InviteToParty{a.id}); break;
        case ContextKind::JoinParty: core.send_game_command(net::cmd::JoinParty{a.id}); break;
        case ContextKind::RevokeInvitation: core.send_game_command(net::cmd::RevokePartyInvite{a.id}); break;
        case ContextKind::PassLeadership: core.send_game_command(net::cmd::PassPartyLeadership{a.id}); break;
        case ContextKind::LeaveParty: core.send_game_command(net::cmd::LeaveParty{}); break;
        case ContextKind::SetOutfit: core.send_game_command(net::cmd::RequestOutfit{}); break;
        case ContextKind::SharedExperience:
            core.send_game_command(net::cmd::EnableSharedPartyExperience{static_cast<std::uint8_t>(a.flag)});
            break;
        case ContextKind::TorchColour:
            // Keeps the index inside the word table: 0 to 8 pass, and anything higher sends
            // nothing.
            if (a.index < 9) {
                core.send_game_command(net::cmd::SetTorchColor{std::string(context_menu::torch_colour_words[a.index])});
            }
            break;
        case ContextKind::InviteToChat:
            named([&](const std::string& name) { chat.invite_to_own_channel(name); });
            break;
        case ContextKind::ExcludeFromChat:
            named([&](const std::string& name) { chat.exclude_from_own_channel(name); });
            break;
        case ContextKind::AddToVip:
            named([&](const std::string& name) { send(net::cmd::AddVip{name}); });
            break;
        case ContextKind::OpenSlot: containers.use_container_slot(a.container, a.slot); break;
        case ContextKind::OpenInNewWindow: {
            if (game == nullptr) break;
            // The container may have closed or lost items since the menu opened, so it is searched
            // for again. A missing container, a slot past its items or a slot without a location
            // drops the action before the dock is told to expect a window.
            const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == a.container; });
            const auto at = net::slot_location(a.container, a.slot);
            if (open == game->windows->containers.end() || a.slot >= open->items.size() || !at) break;
            // The window the server opens for it is docked right below this container's.
            core.feature<dock::DockFeature>().dock.new_window_source = a.container;
            // The item id is read from the slot as it is now, not from the row, so it matches what
            // lies there when the command goes out.
            core.send_game_command(net::cmd::UseItem{*at, open->items[a.slot].first, 0, containers.next_container_id()});
            break;
        }
        case ContextKind::TradeWith:
            map_pick.start_crosshair(a.pos, a.stack, a.item, map_pick::CrosshairKind::TradeWith);
            break;
        case ContextKind::MoveUp: {
            // Slot 254 of the same container is its parent.
            const auto from = net::slot_location(a.container, a.slot);
            const auto to = net::slot_location(a.container, 254);
            // Both ends must have a location or nothing is sent. The item and its count come from
            // the row and are not read again from the container.
            if (from && to) core.send_game_command(net::cmd::MoveItem{*from, a.item, 0, *to, a.count});
            break;
        }
        case ContextKind::MessageTo:
            named([&](const std::string& name) { send(net::cmd::OpenPrivateChannel{name}); });
            break;
        case ContextKind::CopyName: named([&](const std::string& name) { core.copy_to_clipboard(name); }); break;
        // The game-view row never offers an undo, unlike the console's "Unignore".
        case ContextKind::SetIgnored:
            // The flag carries the wanted state, so the same case serves ignoring and ending it.
            named([&](const std::string& name) { chat.set_player_ignored(name, a.flag); });
            break;
        // A second report while the own one is in the console is refused there.
        case ContextKind::ReportRuleViolation: core.feature<reports::ReportsFeature>().open_rule_violation(); break;
        // Passes the item's place and id together with the creature's id, so the partner is
        // already known and no crosshair is started.
        case ContextKind::TradeTarget: map_pick.request_trade_with(a.pos, a.stack, a.item, a.id); break;
        // ---- Map points
        case ContextKind::CreateMark: core.feature<dialogs::map_mark::MapMarkFeature>().dialog = dialogs::map_mark::MarkDialog{"", a.pos, 0}; break;
        case ContextKind::DeleteMark: core.feature<dialogs::undo::UndoFeature>().delete_map_mark(a.pos); break;
        // ---- Action-bar slots the menu's bar addresses
        case ContextKind::ClearHotkey:
        case ContextKind::ClearCommand:
        case ContextKind::SetUseMode: {
            // The range is tested first, so a bar out of range ends here without the lock being
            // asked about.
            if (menu_bar >= hotkeys::kBars || hotkeys.bars_locked_notice()) break;
            hotkeys.ensure_action_bars();
            // This is a copy. The edits below take effect only through set_action_bar_cfg at the
            // end, which replaces the whole bar.
            auto cfg = hotkeys.state.bar(menu_bar);
            const std::size_t s = a.slot;
            if (a.kind == ContextKind::ClearCommand) {
                actionbar::clear_slot(cfg, s);
            } else if (s < actionbar::kCells && a.kind == ContextKind::ClearHotkey) {
                // The key is stored in the cell when the slot is bound and in the bar's own keys
                // when it is empty, so it is cleared where it lives. The binding itself stays.
                if (cfg.cells[s]) cfg.cells[s]->key.reset();
                else cfg.keys[s].reset();
            } else if (s < actionbar::kCells && cfg.cells[s] && std::holds_alternative<actionbar::ItemSlot>(cfg.cells[s]->slot)) {
                // Only an item cell has a use mode to change. The cap keeps the cast within 0 to
                // 3, so an index of 7 is stored as 3.
                cfg.cells[s]->mode = static_cast<hotkey_model::ItemUseMode>(std::min<std::uint8_t>(a.index, 3));
            }
            // Reached also when no branch changed anything, as for a mode on a cell that no longer
            // holds an item; the bar is then stored as it was.
            hotkeys.set_action_bar_cfg(menu_bar, std::move(cfg));
            break;
        }
        case ContextKind::AssignItem:
            core.feature<item_selector::ItemSelectorFeature>().open_item_selector_on(menu_bar, a.slot);
            break;
        case ContextKind::AssignText: hotkeys.open_action_text_assign_on(menu_bar, a.slot); break;
        // The capture starts clean: no notice, no captured or pending combination.
        case ContextKind::AssignHotkey: hotkeys.open_cell_key_capture(menu_bar, a.slot); break;
        case ContextKind::SetParameter: {
            // No lock check: the parameter is asked for, the bar changes only when the window confirms.
            if (menu_bar >= hotkeys::kBars || a.slot >= actionbar::kCells) break;
            hotkeys.ensure_action_bars();
            const auto& cell = hotkeys.state.bar(menu_bar).cells[a.slot];
            // The cell may have been cleared or bound anew since the menu opened, so it is checked
            // again; only a spell opens the window, which is handed the present parameter.
            if (cell && std::holds_alternative<actionbar::SpellSlot>(cell->slot)) {
                hotkeys.open_parameter_assign_on(menu_bar, a.slot, cell->param);
            }
            break;
        }
        case ContextKind::SetBattleSort:
            // Guards the cast to the enum: sort_count is the number of sorts, so it is itself out
            // of range.
            if (a.index < app::battle::sort_count) {
                core.feature<battle::BattleFeature>().set_battle_sort(static_cast<app::battle::BattleSort>(a.index));
            }
            break;
        case ContextKind::SetBattleOrder: core.feature<battle::BattleFeature>().set_order(a.flag ? 1 : 0); break;
        case ContextKind::SetVipSort:
            // Here the bound is the last valid sort and not a count, so equality passes, unlike in
            // the battle list above.
            if (a.index <= app::vip::sort_type) vip.set_vip_sort(a.index);
            break;
        case ContextKind::SetHideOffline: vip.set_hide_offline(a.flag); break;
        case ContextKind::AddNewVip: vip.open_add(); break;
        case ContextKind::RemoveVip: vip.remove(a.id); break;
        case ContextKind::EditVip: vip.open_edit(a.id); break;
        case ContextKind::VipMessage: vip.open_vip_conversation(a.id); break;
        case ContextKind::CopyVipName:
        case ContextKind::VipInviteToChat:
        // These three share a helper because each needs the entry's name, while the VIP kinds
        // above pass on the id alone.
        case ContextKind::VipExcludeFromChat: perform_vip_entry_action(core, a); break;
        case ContextKind::ToggleTopbarRow: core.feature<hud_frame::HudFrameFeature>().toggle_topbar_row(a.index); break;
        // Nothing is left to do, since the menu was closed before the action got here.
        case ContextKind::Cancel: break;
        // The action is handed over whole, because which console row was chosen is decided there
        // and not in this switch.
        case ContextKind::Console: chat.perform_console_action(a); break;
    }
}

}  // namespace vandel::app::context_menu
