// Context actions and the rows of the menus: equality by payload, display groups, labels, the shown rows'
// separators, hints and radio marks, and the row builders' tables.

#include <gtest/gtest.h>

#include "client/app/context_menu/context_menu.hpp"
#include "client/app/context_menu/rows.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace {

namespace cm = vandel::app::context_menu;
using cm::ContextAction;
using cm::ContextKind;
using K = ContextKind;
using kemu::game::world::Position;

// Drops the actions and keeps the row order, so a table of expected menus can be plain string
// lists. Checks on an action's payload have to read the rows themselves.
std::vector<std::string> labels(const cm::Rows& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.label);
    return out;
}

// The expected result is stored as a bool, so one assertion covers both equal and unequal pairs.
// Each unequal pair differs in a single part of the action: the id, the console sub kind, the
// stack, the item, the kind, the flag or the slot.
TEST(ContextAction, EqualityComparesOnlyTheKindsPayload) {
    struct Case {
        ContextAction a, b;
        bool equal;
    };
    auto attack = [](std::uint32_t id) { return ContextAction::creature(K::Attack, id); };
    // Cancel has no payload, so a stray id must not make two Cancels differ.
    auto cancel_with_noise = ContextAction::plain(K::Cancel);
    cancel_with_noise.id = 7;
    // The item is set by hand after construction because Look compares position and stack only.
    // For Use the item does count: in the cases below, items 10 and 11 on the same square are
    // unequal.
    auto look_with_item = ContextAction::at(K::Look, {1, 2, 7}, 3);
    look_with_item.item = 99;  // not part of a Look
    const Case cases[] = {
        {attack(5), attack(5), true},
        {attack(5), attack(6), false},
        {ContextAction::plain(K::Cancel), cancel_with_noise, true},
        {cm::console_action(cm::ConsoleSub::Copy), cm::console_action(cm::ConsoleSub::Copy), true},
        {cm::console_action(cm::ConsoleSub::Copy), cm::console_action(cm::ConsoleSub::CopyName), false},
        {ContextAction::at(K::Look, {1, 2, 7}, 3), look_with_item, true},
        {ContextAction::at(K::Look, {1, 2, 7}, 3), ContextAction::at(K::Look, {1, 2, 7}, 4), false},
        {ContextAction::at(K::Use, {1, 2, 7}, 3, 10), ContextAction::at(K::Use, {1, 2, 7}, 3, 11), false},
        {ContextAction::at(K::Use, {1, 2, 7}, 3, 10), ContextAction::at(K::UseWith, {1, 2, 7}, 3, 10), false},
        {ContextAction::with_flag(K::SetIgnored, true, 4), ContextAction::with_flag(K::SetIgnored, false, 4), false},
        {ContextAction::indexed(K::SetUseMode, 1, 3), ContextAction::indexed(K::SetUseMode, 1, 4), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << i;
}

// The group number decides where a separator goes, since a menu draws one where neighbouring rows
// differ in group. Console sub kinds share numbers with game view kinds: messaging is 6 in both,
// and the console's VIP and unignore rows are 8 like SetIgnored.
TEST(ContextAction, GroupsFollowTheKindAndTheConsoleSubKind) {
    struct Case {
        ContextAction action;
        std::uint8_t group;
    };
    // The actions are built without their payloads, so the group has to come from the kind, or the
    // console sub kind, alone.
    const Case cases[] = {
        {ContextAction::plain(K::Look), 0},          {ContextAction::plain(K::OpenInNewWindow), 1},
        {ContextAction::plain(K::TorchColour), 2},   {ContextAction::plain(K::TradeTarget), 3},
        {ContextAction::plain(K::MoveUp), 4},        {ContextAction::plain(K::Follow), 5},
        {ContextAction::plain(K::MessageTo), 6},     {ContextAction::plain(K::SetOutfit), 7},
        {ContextAction::plain(K::SetIgnored), 8},    {ContextAction::plain(K::ReportRuleViolation), 9},
        {ContextAction::plain(K::CopyName), 9},      {ContextAction::plain(K::SetParameter), 13},
        {ContextAction::plain(K::AssignText), 14},   {ContextAction::plain(K::ClearCommand), 15},
        {ContextAction::plain(K::VipMessage), 16},   {ContextAction::plain(K::EditVip), 17},
        {ContextAction::plain(K::SetHideOffline), 18}, {ContextAction::plain(K::SetVipSort), 19},
        {ContextAction::plain(K::SetBattleSort), 20}, {ContextAction::plain(K::SetBattleOrder), 21},
        {ContextAction::plain(K::ToggleTopbarRow), 22}, {ContextAction::plain(K::DeleteMark), 23},
        {ContextAction::plain(K::Cancel), 24},
        {cm::console_action(cm::ConsoleSub::MessageTo), 6}, {cm::console_action(cm::ConsoleSub::AddToVip), 8},
        {cm::console_action(cm::ConsoleSub::Unignore), 8}, {cm::console_action(cm::ConsoleSub::SelectAll), 10},
        {cm::console_action(cm::ConsoleSub::Close), 11},   {cm::console_action(cm::ConsoleSub::SaveMessages), 12},
    };
    for (const auto& c : cases) EXPECT_EQ(cm::context_group(c.action), c.group) << int(c.action.kind);
}

TEST(ContextAction, OnlyTheLiveKindsNeedTheConnection) {
    for (const auto kind : {K::Look, K::Use, K::Rotate, K::InviteToParty, K::LeaveParty, K::SharedExperience,
                            K::TorchColour, K::MoveUp, K::TradeTarget}) {
        EXPECT_TRUE(cm::needs_connection(kind)) << int(kind);
    }
    // False here does not mean that nothing is sent. The mouse route tests expect Attack and
    // Follow to send a command when connected and none offline, so for these two kinds the offline
    // case cannot rest on this predicate.
    for (const auto kind : {K::UseWith, K::Attack, K::Follow, K::SetOutfit, K::TradeWith, K::CopyName, K::Cancel}) {
        EXPECT_FALSE(cm::needs_connection(kind)) << int(kind);
    }
}

TEST(ContextMenuWindow, ShownRowsSeparateGroupsAndCarryHintsAndMarks) {
    const cm::Rows rows{
        {"Look", ContextAction::at(K::Look, {1, 1, 7}, 0)},
        {"Attack", ContextAction::creature(K::Attack, 5)},
        {"Follow", ContextAction::creature(K::Follow, 5)},
        {"Edit hotkey\tCtrl+F5", ContextAction::indexed(K::AssignHotkey, 0, 2)},
        {"Use on target", ContextAction::indexed(K::SetUseMode, 2, 2)},
        {"Use", ContextAction::indexed(K::SetUseMode, 0, 2)},
        {"Cancel", ContextAction::plain(K::Cancel)},
    };
    // Stands in for the lookup of a slot's current use mode. Slot 2 answers mode 2, so of the two
    // SetUseMode rows for that slot the one with index 2 is selected and the one with index 0 is
    // not.
    const auto shown = cm::shown_rows(rows, [](std::uint8_t slot) -> std::optional<std::uint8_t> {
        return slot == 2 ? std::optional<std::uint8_t>(2) : std::nullopt;
    });
    // Stops the test on a size mismatch, because the checks below index into shown without a
    // bounds check.
    ASSERT_EQ(shown.size(), rows.size());
    // The first row never gets a separator. Look is group 0 and Attack is 5, so a line falls
    // between them; Follow is also 5, so none. The hotkey row, the pair of use mode rows and
    // Cancel each start a new group.
    const bool separators[] = {false, true, false, true, true, false, true};
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].separator_before, separators[i]) << i;
    EXPECT_EQ(shown[0].hint, "Shift+Click");
    // The label is split at the tab: the part before it stays as the label and the part after it
    // becomes the hint. Look has no tab, so its hint comes from the action instead.
    EXPECT_EQ(shown[3].label, "Edit hotkey");
    EXPECT_EQ(shown[3].hint, "Ctrl+F5");
    EXPECT_EQ(shown[4].mark, 2);
    EXPECT_TRUE(shown[4].selected);
    EXPECT_FALSE(shown[5].selected);
    EXPECT_EQ(shown[1].mark, 0);

    // A report row stands with the ignore rows in a console menu, with the copy rows elsewhere.
    const cm::Rows console{{"Ignore", cm::console_action(cm::ConsoleSub::Ignore)},
                           {"Report", ContextAction::plain(K::ReportRuleViolation)}};
    // The Report action is the same in both menus and only the row before it differs, so its own
    // group of 9 cannot settle the separator; the rest of the menu has to be taken into account.
    // No row here has a use mode, so an empty lookup is enough.
    EXPECT_FALSE(cm::shown_rows(console, {})[1].separator_before);
    const cm::Rows game{{"Ignore", ContextAction::with_flag(K::SetIgnored, true, 1)},
                        {"Report", ContextAction::plain(K::ReportRuleViolation)}};
    EXPECT_TRUE(cm::shown_rows(game, {})[1].separator_before);
}

// The two shields are not interchangeable: own 0 with target 1 offers to join, while own 1 with
// target 0 offers nothing.
TEST(ContextMenuRows, PartyRowsFollowBothShields) {
    struct Case {
        std::uint8_t own, target;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {4, 3, {"Pass leadership to Bo"}}, {6, 2, {"Revoke Bo's invitation"}}, {8, 0, {"Invite to party"}},
        {0, 1, {"Join Bo's party"}},       {2, 5, {"Invite to party"}},        {1, 2, {"Revoke Bo's invitation"}},
        {1, 0, {}},                        {3, 0, {}},                         {11, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(labels(cm::party_entries_for_target(c.own, 0x10000002, c.target, "Bo")), c.rows) << int(c.own);
    // With an empty name the label falls back to the creature id in decimal: 0x10000002 is
    // 268435458.
    EXPECT_EQ(labels(cm::party_entries_for_target(0, 0x10000002, 1, "")), (std::vector<std::string>{"Join player #268435458's party"}));
    // The player's own menu depends on one shield only: 4 and 6 give opposite shared experience
    // rows, 7 leaves just the way out, and 2 yields no rows.
    EXPECT_EQ(labels(cm::party_entries_for_self(4)), (std::vector<std::string>{"Enable shared experience", "Leave party"}));
    EXPECT_EQ(labels(cm::party_entries_for_self(6)), (std::vector<std::string>{"Disable shared experience", "Leave party"}));
    EXPECT_EQ(labels(cm::party_entries_for_self(7)), (std::vector<std::string>{"Leave party"}));
    EXPECT_TRUE(cm::party_entries_for_self(2).empty());
}

TEST(ContextMenuRows, AnotherPlayerAndTheTargetRows) {
    // The stored names differ in letter case from the ones asked about, ALICE against alice and bo
    // against Bo, so both lookups must ignore case.
    const std::vector<kemu::game::VipEntry> vips{{"ALICE", 1, 0}};
    const std::vector<std::string> ignored{"bo"};
    // The facts hold pointers to the two lists, so the lists must outlive them. A list left out,
    // as in the empty facts below, counts as having no entries.
    const cm::PlayerFacts facts{.owns_channel = true, .vips = &vips, .ignored = &ignored};
    EXPECT_EQ(labels(cm::player_target_rows(facts, 0x10000002, 0, "Bo", 0)),
              (std::vector<std::string>{"Message to Bo", "Invite Bo to private chat", "Exclude Bo from private chat",
                                        "Add to VIP list", "Unignore Bo", "Invite to party", "Report rule violation",
                                        "Copy name"}));
    // A VIP (letter case aside) is not offered again; nobody ignored is offered the ignore row.
    EXPECT_EQ(labels(cm::player_target_rows({}, 0x10000003, 0, "alice", 0)),
              (std::vector<std::string>{"Message to alice", "Add to VIP list", "Ignore alice", "Invite to party",
                                        "Report rule violation", "Copy name"}));
    // Index 1 held "Add to VIP list" in the menu above. Finding the ignore row there shows that
    // the VIP row is gone, not merely moved.
    EXPECT_EQ(labels(cm::player_target_rows(cm::PlayerFacts{.vips = &vips}, 0x10000003, 0, "alice", 0))[1], "Ignore alice");

    // A row turns into its "Stop" form when the creature's id equals the current attack or follow
    // target. With the last argument false there is no attack row, and when the second and third
    // arguments differ, as 6 and 7 do below, there are no rows at all.
    EXPECT_EQ(labels(cm::target_rows(9, 7, 7, 9, std::nullopt, true)), (std::vector<std::string>{"Stop attack", "Follow"}));
    EXPECT_EQ(labels(cm::target_rows(0x80000001, 7, 7, std::nullopt, 0x80000001, false)),
              (std::vector<std::string>{"Stop follow"}));
    EXPECT_TRUE(cm::target_rows(9, 6, 7, std::nullopt, std::nullopt, true).empty());
}

TEST(ContextMenuRows, ContainerCellRows) {
    using vandel::testing::ItemSpec;
    namespace flag = kemu::dat::flag;
    // Each type isolates one choice: a container gets "Open" instead of "Use", a multi-use item
    // gets "Use with", and "Trade with" needs an item that can be both picked up and moved, which
    // 302 cannot.
    const auto types = vandel::testing::scene_types({ItemSpec{2920, {flag::pickupable}}, ItemSpec{300, {flag::container}},
                                                     ItemSpec{301, {flag::stackable, flag::pickupable}},
                                                     ItemSpec{302, {flag::multi_use, flag::not_moveable, flag::pickupable}}});
    struct Case {
        cm::ContainerCell cell;
        std::vector<std::string> rows;
    };
    // These rows need both item 2920 and the container name "Store Inbox"; the same item in a
    // backpack gets none. Randomizer stands at place 6 counting from 0, the colour index that the
    // mouse route tests expect to go out as "random", while index 9, one past this list, sends
    // nothing there.
    const std::vector<std::string> torches{"Torch colour: Default", "Torch colour: Blue", "Torch colour: Red",
                                           "Torch colour: Yellow", "Torch colour: Green", "Torch colour: Black",
                                           "Torch colour: Randomizer", "Torch colour: Rainbow", "Torch: turn off"};
    std::vector<std::string> inbox{"Look", "Use"};
    inbox.insert(inbox.end(), torches.begin(), torches.end());
    inbox.insert(inbox.end(), {"Trade with", "Cancel"});
    const Case cases[] = {
        {{3, 1, 2920, 1, "Store Inbox", false}, inbox},
        {{3, 1, 2920, 1, "Backpack", false}, {"Look", "Use", "Trade with", "Cancel"}},
        {{3, 1, 300, 1, "Backpack", true}, {"Look", "Open", "Open in new window", "Move up", "Cancel"}},
        {{3, 1, 302, 1, "Backpack", false}, {"Look", "Use with", "Cancel"}},
    };
    for (const auto& c : cases) {
        const auto rows = cm::container_slot_entries(&types, c.cell);
        ASSERT_TRUE(rows);
        EXPECT_EQ(labels(*rows), c.rows) << c.cell.item;
    }
    // Move up carries the stack's count for a stack of two or more, else 1; the look addresses the slot.
    const auto count_of = [&](std::uint16_t item, std::uint8_t count) {
        // The last field must stay true: it is what brings the "Move up" row, and without that row
        // find_if would return the end, which is then dereferenced.
        const auto rows = *cm::container_slot_entries(&types, {3, 5, item, count, "Bag", true});
        return std::ranges::find_if(rows, [](const auto& r) { return r.action.kind == K::MoveUp; })->action.count;
    };
    EXPECT_EQ(count_of(301, 25), 25);
    EXPECT_EQ(count_of(301, 1), 1);
    EXPECT_EQ(count_of(300, 25), 1);
    // A container cell is addressed as a position with x 65535, y 0x40 plus the container number
    // and z the slot, so container 3, slot 5 becomes 65535, 0x43, 5.
    EXPECT_EQ(cm::container_slot_entries(&types, {3, 5, 301, 1, "Bag", false})->front().action.pos, (Position{65535, 0x43, 5}));
    // A container number past 15 has no location: no rows at all.
    EXPECT_FALSE(cm::container_slot_entries(&types, {16, 0, 301, 1, "Bag", false}));
}

TEST(ContextMenuRows, ListsAndBars) {
    EXPECT_EQ(labels(cm::action_bar_menu_entries(0, false, std::nullopt)),
              (std::vector<std::string>{"Assign item", "Assign text", "Assign hotkey", "Cancel"}));
    // The builder leaves the tab inside the label; shown_rows splits it later. The key text turns
    // "Assign hotkey" into "Edit hotkey" and adds "Clear hotkey", while the true flag adds "Clear
    // command".
    EXPECT_EQ(labels(cm::action_bar_menu_entries(0, true, "Ctrl+F5")),
              (std::vector<std::string>{"Assign item", "Assign text", "Edit hotkey\tCtrl+F5", "Clear hotkey", "Clear command", "Cancel"}));
    EXPECT_EQ(labels(cm::action_bar_slot_entries(4, cm::SlotBinding::ItemUse)),
              (std::vector<std::string>{"Use", "Use on yourself", "Use on target", "Use with crosshair"}));
    EXPECT_TRUE(cm::action_bar_slot_entries(4, cm::SlotBinding::Other).empty());
    // The sort order in force is left out of the menu: 1 hides "Sort by status" here, and 0 hides
    // "Sort by name" below. The offline row names the change a click makes, not the present state.
    EXPECT_EQ(labels(cm::vip_view_entries(false, 1)), (std::vector<std::string>{"Hide offline", "Sort by name", "Sort by type", "Cancel"}));
    EXPECT_EQ(labels(cm::vip_list_menu_entries(true, 0)),
              (std::vector<std::string>{"Add new VIP", "Show offline", "Sort by status", "Sort by type", "Cancel"}));
    EXPECT_EQ(labels(cm::console_tab_menu_entries(false, true)), (std::vector<std::string>{"Clear messages", "Save messages"}));
    EXPECT_TRUE(cm::console_tab_menu_entries(false, false).empty());
    // The speaker matches the player's own name apart from letter case, so of the rows about a
    // person only "Copy name" remains. The selection is what adds "Copy"; the default line below
    // has neither.
    cm::ConsoleLine own{.speaker = "Aldric", .own_name = "aldric", .has_selection = true};
    EXPECT_EQ(labels(cm::console_line_menu_entries(own)), (std::vector<std::string>{"Copy name", "Copy", "Copy message", "Select all"}));
    EXPECT_EQ(labels(cm::console_line_menu_entries({})), (std::vector<std::string>{"Copy message", "Select all"}));
    // Flag i belongs to row i, and a row that is shown offers to hide itself, so setting only flag
    // 1 changes only the second label to "Hide".
    std::array<bool, 9> shown{};
    shown[1] = true;
    const auto topbar = labels(cm::topbar_menu_entries(shown));
    EXPECT_EQ(topbar[0], "Show Experience level");
    EXPECT_EQ(topbar[1], "Hide Magic level");
    EXPECT_EQ(labels(cm::battle_sort_menu_entries()).back(), "Descending");
}

}  // namespace
