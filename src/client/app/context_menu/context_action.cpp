/*
 * Answers three questions about a menu action from one table indexed by its kind: which fields
 * count in a comparison, which display group it belongs to, and whether it needs the server.
 * Equality, grouping and the connection check all go through the same lookup, so a kind's rules
 * are changed in its table row. Console actions are the exception, as their group comes from a
 * second table indexed by sub-kind. Two small helpers at the end produce the label text of the
 * rows.
 */
#include "client/app/context_menu/context_action.hpp"

#include <array>

namespace vandel::app::context_menu {

namespace {

// Payload fields, one bit each.
enum : std::uint16_t {
    // The flags are combined with | and tested with &, so a new field needs the next free power of
    // two. P_FLAG is already past eight bits, which is why the masks are 16 bits wide.
    P_POS = 1, P_STACK = 2, P_ITEM = 4, P_ID = 8, P_CONTAINER = 16, P_SLOT = 32, P_COUNT = 64, P_INDEX = 128,
    P_FLAG = 256,
};
constexpr std::uint16_t AT = P_POS | P_STACK | P_ITEM;

// A row is found by position alone, so the table must keep the order of ContextKind. A kind
// inserted in the enum without its row here would shift the rules of the kinds after it, and with
// too few rows the tail is silently zero: no payload, group 0, not live.
struct KindInfo {
    std::uint16_t payload;
    std::uint8_t group;  // 255: by console sub-kind
    bool live;
};

// Row by kind: payload, display group, needs the connection.
constexpr std::array<KindInfo, context_kind_count> kinds{{
    {P_POS | P_STACK, 0, true},             // Look
    {AT, 1, true},                          // Use
    {AT, 1, false},                         // UseWith
    {AT, 1, true},                          // Rotate
    {P_ID, 5, false},                       // Attack
    {P_ID, 5, false},                       // Follow
    {P_ID, 8, true},                        // InviteToParty
    {P_ID, 8, true},                        // JoinParty
    {P_ID, 8, true},                        // RevokeInvitation
    {P_ID, 8, true},                        // PassLeadership
    {0, 8, true},                           // LeaveParty
    {0, 7, false},                          // SetOutfit
    {P_FLAG, 8, true},                      // SharedExperience
    {P_INDEX, 2, true},                     // TorchColour
    {0, 9, false},                          // ReportRuleViolation
    {P_ID, 6, false},                       // InviteToChat
    {P_ID, 6, false},                       // ExcludeFromChat
    {P_ID, 8, false},                       // AddToVip
    {P_CONTAINER | P_SLOT, 1, false},       // OpenSlot
    {P_CONTAINER | P_SLOT, 1, false},       // OpenInNewWindow
    {AT, 3, false},                         // TradeWith
    {P_CONTAINER | P_SLOT | P_ITEM | P_COUNT, 4, true},  // MoveUp
    {P_ID, 6, false},                       // MessageTo
    {P_ID | P_FLAG, 8, false},              // SetIgnored
    {P_ID, 9, false},                       // CopyName
    {AT | P_ID, 3, true},                   // TradeTarget
    {P_SLOT, 14, false},                    // AssignItem
    {P_SLOT, 14, false},                    // AssignText
    {P_SLOT, 15, false},                    // AssignHotkey
    {P_SLOT, 15, false},                    // ClearHotkey
    {P_SLOT, 15, false},                    // ClearCommand
    {P_SLOT | P_INDEX, 13, false},          // SetUseMode
    {P_SLOT, 13, false},                    // SetParameter
    {P_POS, 23, false},                     // CreateMark
    {P_POS, 23, false},                     // DeleteMark
    {P_ID, 16, false},                      // VipMessage
    {0, 17, false},                         // AddNewVip
    {P_ID, 17, false},                      // RemoveVip
    {P_ID, 17, false},                      // CopyVipName
    {P_ID, 17, false},                      // EditVip
    {P_ID, 17, false},                      // VipInviteToChat
    {P_ID, 17, false},                      // VipExcludeFromChat
    {P_FLAG, 18, false},                    // SetHideOffline
    {P_INDEX, 19, false},                   // SetVipSort
    {P_INDEX, 20, false},                   // SetBattleSort
    {P_FLAG, 21, false},                    // SetBattleOrder
    {P_INDEX, 255, false},                  // Console
    {P_INDEX, 22, false},                   // ToggleTopbarRow
    {0, 24, false},                         // Cancel
}};

// Console sub-kinds 0 to 12.
constexpr std::array<std::uint8_t, 13> console_groups{6, 8, 6, 6, 8, 8, 10, 10, 10, 10, 11, 12, 12};

// A kind value past the table gets the last row, Cancel, instead of reading out of bounds: no
// payload, group 24, no connection needed.
const KindInfo& info(ContextKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    return kinds[k < kinds.size() ? k : kinds.size() - 1];
}

}  // namespace

// Rows, shown rows and the menu's memo key compare their actions through this, so a field missing
// from a kind's payload makes a change in it invisible to them. Look carries position and stack
// only: two Look actions on the same square and stack are equal even if their item ids are 100 and
// 200.
bool operator==(const ContextAction& a, const ContextAction& b) {
    if (a.kind != b.kind) return false;
    // The kinds are equal by now, so one mask serves both sides. Each term passes at once when its
    // bit is clear, and compares the field only when it is set.
    const std::uint16_t p = info(a.kind).payload;
    return (!(p & P_POS) || a.pos == b.pos) && (!(p & P_STACK) || a.stack == b.stack) &&
           (!(p & P_ITEM) || a.item == b.item) && (!(p & P_ID) || a.id == b.id) &&
           (!(p & P_CONTAINER) || a.container == b.container) && (!(p & P_SLOT) || a.slot == b.slot) &&
           (!(p & P_COUNT) || a.count == b.count) && (!(p & P_INDEX) || a.index == b.index) &&
           (!(p & P_FLAG) || a.flag == b.flag);
}

// Works from the whole action and not just its kind, since a Console action needs its index too:
// index 8 gives group 10, index 10 gives group 11, and index 13 is past the table and gives 10.
std::uint8_t context_group(const ContextAction& action) {
    const std::uint8_t group = info(action.kind).group;
    if (group != 255) return group;
    // A console action past the known sub-kinds stands with the copy rows.
    return action.index < console_groups.size() ? console_groups[action.index] : 10;
}

bool needs_connection(ContextKind kind) { return info(kind).live; }

// Returns an owned string because MenuRow stores its label as one.
std::string label(kemu::ui::strings::Str key) { return std::string(kemu::ui::strings::en(key)); }

std::string label_with(kemu::ui::strings::Str key, std::string_view argument, std::string_view value) {
    return kemu::ui::strings::fill_placeholders(kemu::ui::strings::en(key), {{argument, std::string(value)}});
}

}  // namespace vandel::app::context_menu
