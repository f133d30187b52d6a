#pragma once
// What a row of any context menu does, and to what: one small value per row. The menus of the game view and
// of the lists and bars build rows of (label, action); the menu window shows them; performing an action is
// the application's (ClientApp::perform_context_action). The trade-with crosshair makes a TradeTarget without
// a menu. Also the display group that decides where the menu window draws separators.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/world.hpp"
#include "ui/strings.hpp"

namespace vandel::app::context_menu {

using kemu::game::world::Position;

// The 49 kinds in their numeric order.
enum class ContextKind : std::uint8_t {
    Look = 0, Use, UseWith, Rotate, Attack, Follow, InviteToParty, JoinParty, RevokeInvitation, PassLeadership,
    LeaveParty, SetOutfit, SharedExperience, TorchColour, ReportRuleViolation, InviteToChat, ExcludeFromChat,
    AddToVip, OpenSlot, OpenInNewWindow, TradeWith, MoveUp, MessageTo, SetIgnored, CopyName, TradeTarget,
    AssignItem, AssignText, AssignHotkey, ClearHotkey, ClearCommand, SetUseMode, SetParameter, CreateMark,
    DeleteMark, VipMessage, AddNewVip, RemoveVip, CopyVipName, EditVip, VipInviteToChat, VipExcludeFromChat,
    SetHideOffline, SetVipSort, SetBattleSort, SetBattleOrder, Console, ToggleTopbarRow, Cancel,
};
inline constexpr std::size_t context_kind_count = 49;

// A tagged value: the kind says which of the fields below are its payload (the rest stay at their defaults).
// `id` is a creature id or a VIP id; `slot` a container slot or an action-bar slot; `index` the torch colour,
// a sort key, a use mode, a console sub-kind or a top-bar row.
struct ContextAction {
    ContextKind kind = ContextKind::Cancel;
    Position pos{};
    std::uint8_t stack = 0;
    std::uint16_t item = 0;
    std::uint32_t id = 0;
    std::uint8_t container = 0;
    std::uint8_t slot = 0;
    std::uint8_t count = 0;
    std::uint8_t index = 0;
    bool flag = false;

    // Equal kinds with equal payloads; a field outside the kind's payload never counts.
    friend bool operator==(const ContextAction& a, const ContextAction& b);

    // The row makers, one per payload shape.
    static ContextAction plain(ContextKind kind) { return {.kind = kind}; }
    static ContextAction at(ContextKind kind, Position p, std::uint8_t stack, std::uint16_t item = 0) {
        return {.kind = kind, .pos = p, .stack = stack, .item = item};
    }
    static ContextAction creature(ContextKind kind, std::uint32_t id) { return {.kind = kind, .id = id}; }
    static ContextAction slot_of(ContextKind kind, std::uint8_t container, std::uint8_t slot) {
        return {.kind = kind, .container = container, .slot = slot};
    }
    static ContextAction with_flag(ContextKind kind, bool flag, std::uint32_t id = 0) {
        return {.kind = kind, .id = id, .flag = flag};
    }
    static ContextAction indexed(ContextKind kind, std::uint8_t index, std::uint8_t slot = 0) {
        return {.kind = kind, .slot = slot, .index = index};
    }
};

// Console sub-kinds (ContextKind::Console, in `index`).
enum class ConsoleSub : std::uint8_t {
    MessageTo = 0, AddToVip, InviteToChat, ExcludeFromChat, Ignore, Unignore, CopyName, Copy, CopyMessage,
    SelectAll, Close, ClearMessages, SaveMessages,
};
inline ContextAction console_action(ConsoleSub sub) {
    return ContextAction::indexed(ContextKind::Console, static_cast<std::uint8_t>(sub));
}

// The display group: the menu window separates neighbouring rows of different groups.
std::uint8_t context_group(const ContextAction& action);

// The kinds that do nothing at all without a live game connection.
bool needs_connection(ContextKind kind);

// One menu row.
struct MenuRow {
    std::string label;
    ContextAction action;
    bool operator==(const MenuRow&) const = default;
};
using Rows = std::vector<MenuRow>;

// The English table's text of a key, and the same with its one placeholder ("name", "colour" or "row")
// filled in one pass.
std::string label(kemu::ui::strings::Str key);
std::string label_with(kemu::ui::strings::Str key, std::string_view argument, std::string_view value);

// The torch colour list (index 8 turns the torch off) and what each index sends to the server.
inline constexpr std::string_view torch_colour_names[9] = {"Default", "Blue",       "Red",     "Yellow",  "Green",
                                                           "Black",   "Randomizer", "Rainbow", "Turn off"};
inline constexpr std::string_view torch_colour_words[9] = {"default", "blue",   "red",     "yellow", "green",
                                                           "black",   "random", "rainbow", "off"};
// The top-bar rows by index.
inline constexpr std::string_view topbar_row_names[9] = {"Experience", "Magic",     "Axe",   "Club",   "Distance",
                                                         "Fist",       "Shielding", "Sword", "Fishing"};

}  // namespace vandel::app::context_menu
