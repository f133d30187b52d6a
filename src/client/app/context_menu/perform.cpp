// Carrying out a context menu's row: the game-view actions send their command (or start the crosshair), the
// list and bar actions change the client's own settings. The kinds that need the server do nothing offline
// and say so. One dispatcher serves every kind.

#include <algorithm>

#include "client/app/client_app.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/dialogs/map_mark_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/hud/battle/battle.hpp"
#include "client/hud/vip/vip_list.hpp"
#include "client/windows/containers/container_location.hpp"
#include "client/windows/context_menu/rows.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel {

namespace cm = windows::context_menu;
using cm::ContextAction;
using cm::ContextKind;

namespace {

// The attack or follow toggle: the target clicked again stops (0); the other target and the auto-walk end.
// The chase mode stays as the player set it. Offline nothing changes: local state follows only what was sent.
void toggle_target(ClientApp& client, bool attack, std::uint32_t creature) {
    auto& mine = attack ? client.attack_target : client.follow_target;
    auto& other = attack ? client.follow_target : client.attack_target;
    const std::uint32_t next = mine == creature ? 0 : creature;
    if (attack && next >= cm::first_unattackable_id) return;
    if (!client.net) return client.show_walk_failure(app::walk::not_sent_text);
    mine = next == 0 ? std::nullopt : std::optional(next);
    other.reset();
    client.walk->state.reset_autowalk();
    if (attack) {
        client.send_game_command(net::cmd::Attack{next});
    } else {
        client.send_game_command(net::cmd::Follow{next});
    }
}

// The VIP rows that act on the entry's name; nothing without the entry.
void perform_vip_entry_action(ClientApp& client, const ContextAction& a) {
    const auto* game = client.scene.game.get();
    if (game == nullptr) return;
    const auto entry = std::ranges::find(game->social->vip, a.id, &kemu::game::VipEntry::id);
    if (entry == game->social->vip.end()) return;
    switch (a.kind) {
        case ContextKind::CopyVipName: client.copy_to_clipboard(entry->name); break;
        case ContextKind::VipInviteToChat: client.invite_to_own_channel(entry->name); break;
        case ContextKind::VipExcludeFromChat: client.exclude_from_own_channel(entry->name); break;
        default: break;
    }
}

}  // namespace

void ClientApp::toggle_attack(std::uint32_t creature) { toggle_target(*this, true, creature); }
void ClientApp::toggle_follow(std::uint32_t creature) { toggle_target(*this, false, creature); }

}  // namespace vandel

namespace vandel::app::context_menu {

namespace cm = windows::context_menu;
using cm::ContextAction;
using cm::ContextKind;

void ContextMenuFeature::perform_context_action(const ContextAction& a) {
    const auto* game = client.in_world ? client.scene.game.get() : nullptr;
    if (cm::needs_connection(a.kind) && !client.net) {
        client.show_walk_failure(app::walk::not_sent_text);
        return;
    }
    // Offline the player is told that nothing went out.
    const auto send = [&](net::NetCommand command) {
        if (!client.send_game_command(std::move(command))) client.show_walk_failure(app::walk::not_sent_text);
    };
    // The name-taking kinds act only on a creature still on a known square.
    const auto named = [&](auto&& act) {
        if (auto name = cm::creature_name(game, a.id)) act(*name);
    };
    switch (a.kind) {
        // ---- The game view
        case ContextKind::Look: client.send_game_command(net::cmd::Look{a.pos, a.stack}); break;
        case ContextKind::Use:
            client.send_game_command(net::cmd::UseItem{a.pos, a.item, a.stack, client.next_container_id()});
            break;
        case ContextKind::UseWith:
            client.start_crosshair(a.pos, a.stack, a.item, app::map_pick::crosshair_use_with);
            break;
        case ContextKind::Rotate: client.send_game_command(net::cmd::RotateItem{a.pos, a.item, a.stack}); break;
        case ContextKind::Attack: client.toggle_attack(a.id); break;
        case ContextKind::Follow: client.toggle_follow(a.id); break;
        case ContextKind::InviteToParty: client.send_game_command(net::cmd::InviteToParty{a.id}); break;
        case ContextKind::JoinParty: client.send_game_command(net::cmd::JoinParty{a.id}); break;
        case ContextKind::RevokeInvitation: client.send_game_command(net::cmd::RevokePartyInvite{a.id}); break;
        case ContextKind::PassLeadership: client.send_game_command(net::cmd::PassPartyLeadership{a.id}); break;
        case ContextKind::LeaveParty: client.send_game_command(net::cmd::LeaveParty{}); break;
        case ContextKind::SetOutfit: client.send_game_command(net::cmd::RequestOutfit{}); break;
        case ContextKind::SharedExperience:
            client.send_game_command(net::cmd::EnableSharedPartyExperience{static_cast<std::uint8_t>(a.flag)});
            break;
        case ContextKind::TorchColour:
            if (a.index < 9) {
                client.send_game_command(net::cmd::SetTorchColor{std::string(cm::torch_colour_words[a.index])});
            }
            break;
        case ContextKind::InviteToChat:
            named([&](const std::string& name) { client.invite_to_own_channel(name); });
            break;
        case ContextKind::ExcludeFromChat:
            named([&](const std::string& name) { client.exclude_from_own_channel(name); });
            break;
        case ContextKind::AddToVip:
            named([&](const std::string& name) { send(net::cmd::AddVip{name}); });
            break;
        case ContextKind::OpenSlot: client.use_container_slot(a.container, a.slot); break;
        case ContextKind::OpenInNewWindow: {
            if (game == nullptr) break;
            const auto open = std::ranges::find_if(game->windows->containers, [&](const auto& c) { return c.id == a.container; });
            const auto at = windows::containers::slot_location(a.container, a.slot);
            if (open == game->windows->containers.end() || a.slot >= open->items.size() || !at) break;
            // The window the server opens for it is docked right below this container's.
            client.dock_feature->dock.new_window_source = a.container;
            client.send_game_command(net::cmd::UseItem{*at, open->items[a.slot].first, 0, client.next_container_id()});
            break;
        }
        case ContextKind::TradeWith:
            client.start_crosshair(a.pos, a.stack, a.item, app::map_pick::crosshair_trade_with);
            break;
        case ContextKind::MoveUp: {
            // Slot 254 of the same container is its parent.
            const auto from = windows::containers::slot_location(a.container, a.slot);
            const auto to = windows::containers::slot_location(a.container, 254);
            if (from && to) client.send_game_command(net::cmd::MoveItem{*from, a.item, 0, *to, a.count});
            break;
        }
        case ContextKind::MessageTo:
            named([&](const std::string& name) { send(net::cmd::OpenPrivateChannel{name}); });
            break;
        case ContextKind::CopyName: named([&](const std::string& name) { client.copy_to_clipboard(name); }); break;
        // The game-view row never offers an undo, unlike the console's "Unignore".
        case ContextKind::SetIgnored:
            named([&](const std::string& name) { client.set_player_ignored(name, a.flag); });
            break;
        // A second report while the own one is in the console is refused there.
        case ContextKind::ReportRuleViolation: client.open_rule_violation_report(); break;
        case ContextKind::TradeTarget: client.request_trade_with(a.pos, a.stack, a.item, a.id); break;
        // ---- Map points
        case ContextKind::CreateMark: client.map_mark_feature->dialog = app::dialogs::MarkDialog{"", a.pos, 0}; break;
        case ContextKind::DeleteMark: client.delete_map_mark(a.pos); break;
        // ---- Action-bar slots the menu's bar addresses
        case ContextKind::ClearHotkey:
        case ContextKind::ClearCommand:
        case ContextKind::SetUseMode: {
            if (menu_bar >= app::hotkeys::kBars || client.bars_locked_notice()) break;
            client.ensure_action_bars();
            auto cfg = client.hotkeys->state.bar(menu_bar);
            const std::size_t s = a.slot;
            if (a.kind == ContextKind::ClearCommand) {
                actionbar::clear_slot(cfg, s);
            } else if (s < actionbar::kCells && a.kind == ContextKind::ClearHotkey) {
                if (cfg.cells[s]) cfg.cells[s]->key.reset();
                else cfg.keys[s].reset();
            } else if (s < actionbar::kCells && cfg.cells[s] && std::holds_alternative<actionbar::ItemSlot>(cfg.cells[s]->slot)) {
                cfg.cells[s]->mode = static_cast<::vandel::hotkeys::ItemUseMode>(std::min<std::uint8_t>(a.index, 3));
            }
            client.set_action_bar_cfg(menu_bar, std::move(cfg));
            break;
        }
        case ContextKind::AssignItem: client.open_item_selector_on(menu_bar, a.slot); break;
        case ContextKind::AssignText: client.open_action_text_assign_on(menu_bar, a.slot); break;
        // The capture starts clean: no notice, no captured or pending combination.
        case ContextKind::AssignHotkey: client.open_cell_key_capture(menu_bar, a.slot); break;
        case ContextKind::SetParameter: {
            // No lock check: the parameter is asked for, the bar changes only when the window confirms.
            if (menu_bar >= app::hotkeys::kBars || a.slot >= actionbar::kCells) break;
            client.ensure_action_bars();
            const auto& cell = client.hotkeys->state.bar(menu_bar).cells[a.slot];
            if (cell && std::holds_alternative<actionbar::SpellSlot>(cell->slot)) {
                client.open_parameter_assign_on(menu_bar, a.slot, cell->param);
            }
            break;
        }
        case ContextKind::SetBattleSort:
            if (a.index < hud::battle::sort_count) {
                client.set_battle_sort(static_cast<hud::battle::BattleSort>(a.index));
            }
            break;
        case ContextKind::SetBattleOrder: client.set_battle_order(a.flag ? 1 : 0); break;
        case ContextKind::SetVipSort:
            if (a.index <= hud::vip::sort_type) client.set_vip_sort(a.index);
            break;
        case ContextKind::SetHideOffline: client.set_vip_hide_offline(a.flag); break;
        case ContextKind::AddNewVip: client.open_vip_add_dialog(); break;
        case ContextKind::RemoveVip: client.remove_vip(a.id); break;
        case ContextKind::EditVip: client.open_vip_edit_dialog(a.id); break;
        case ContextKind::VipMessage: client.open_vip_conversation(a.id); break;
        case ContextKind::CopyVipName:
        case ContextKind::VipInviteToChat:
        case ContextKind::VipExcludeFromChat: perform_vip_entry_action(client, a); break;
        case ContextKind::ToggleTopbarRow: client.toggle_topbar_row(a.index); break;
        case ContextKind::Cancel: break;
        case ContextKind::Console: client.perform_console_action(a); break;
    }
}

}  // namespace vandel::app::context_menu
