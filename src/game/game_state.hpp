#pragma once
// Everything the client knows about one game session. It lives on the network thread and is changed
// only by the server-message decoders, one message at a time. Each field is either state (copied into
// every snapshot) or news (moved out by every snapshot, so that the UI thread sees it exactly once);
// the two kinds are kept in two records, `SessionState` and `SessionNews`.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/ambient.hpp"
#include "game/chat_records.hpp"
#include "game/cyclopedia/message.hpp"
#include "game/shared_group.hpp"
#include "game/trade_records.hpp"
#include "game/window_records.hpp"
#include "game/world.hpp"

namespace kemu::game {

struct PlayerStats {
    std::uint32_t experience = 0;
    std::uint16_t hp = 0;
    std::uint16_t max_hp = 0;
    std::uint16_t capacity = 0;
    std::uint16_t level = 0;
    std::uint8_t level_percent = 0;  // 0..100 in practice; readers clamp it to 100
    std::uint16_t mana = 0;
    std::uint16_t max_mana = 0;
    std::uint8_t magic_level = 0;
    std::uint8_t magic_level_percent = 0;
    std::uint8_t soul = 0;
    std::uint16_t extra = 0;  // the message's last field, kept as received
    bool operator==(const PlayerStats&) const = default;
};

struct SkillLevel {
    std::uint8_t level = 0;
    std::uint8_t percent = 0;
    bool operator==(const SkillLevel&) const = default;
};

struct InventoryItem {
    std::uint16_t id = 0;
    std::uint8_t count = 0;
    bool operator==(const InventoryItem&) const = default;
};

// One equipment slot; the inventory list holds at most one entry per slot number.
struct InventorySlot {
    std::uint8_t slot = 0;              // as the server numbers it
    std::optional<InventoryItem> item;  // absent for an emptied slot
    bool operator==(const InventorySlot&) const = default;
};

struct WorldLight {
    std::uint8_t level = 0;
    std::uint8_t colour = 0;
    bool operator==(const WorldLight&) const = default;
};

struct FightModes {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    bool operator==(const FightModes&) const = default;
};

struct Death {
    std::uint8_t kind = 0;
    std::uint8_t penalty = 100;  // percent; 100 when the message omits it
    bool operator==(const Death&) const = default;
};

struct PouchProtection {
    std::uint32_t deaths = 0;  // deaths the loot pouch is protected for
    bool flag = false;
    bool operator==(const PouchProtection&) const = default;
};

struct VipEntry {
    std::string name;
    std::uint32_t id = 0;      // creature id
    std::uint8_t status = 0;   // as the add message carried it, then 1 on login and 0 on logout
    bool operator==(const VipEntry&) const = default;
};

struct PartyMember {
    std::uint32_t id = 0;
    std::string name;
    // Kept as received for the party panel.
    std::uint16_t field_a = 0;
    std::uint8_t field_b = 0;
    std::uint8_t field_c = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
    bool leader = false;     // shown as the inviting party's leader
    bool self_mark = false;  // this member is the player
    bool flag_c = false;
    bool operator==(const PartyMember&) const = default;
};

struct PartyInvitation {
    std::uint32_t creature_id = 0;
    std::string name;
    bool operator==(const PartyInvitation&) const = default;
};

struct PartyState {
    std::vector<PartyMember> members;  // wire order
    std::vector<PartyInvitation> invitations;  // creatures this party has invited
    std::uint32_t key = 0;        // the key of `Social::parties`
    std::uint32_t second_id = 0;  // kept as received
    bool flag_a = false;
    bool flag_b = false;
    bool operator==(const PartyState&) const = default;
};

// Where a party member stands, for the HUD's party arrows and minimap dots.
struct PartyNavEntry {
    std::uint32_t id = 0;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t c = 0;
    std::uint8_t d = 0;
    bool operator==(const PartyNavEntry&) const = default;
};

struct CreatureTimer {
    std::uint32_t creature_id = 0;
    std::uint32_t milliseconds = 0;
    bool flag = false;
    bool operator==(const CreatureTimer&) const = default;
};

struct CreatureLight {
    std::uint32_t creature_id = 0;
    world::Light light;
    bool operator==(const CreatureLight&) const = default;
};

struct CreatureSpeed {
    std::uint32_t creature_id = 0;
    std::uint16_t speed = 0;
    bool operator==(const CreatureSpeed&) const = default;
};

// A light source beyond the drawn area, for the light pass.
struct FarLight {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
    std::uint8_t level = 0;
    std::uint8_t colour = 0;
    bool operator==(const FarLight&) const = default;
};

struct OutfitChoice {
    std::uint16_t look_type = 0;
    std::string name;
    std::uint8_t addons = 0;
    bool operator==(const OutfitChoice&) const = default;
};

struct OutfitListEntry {
    std::uint16_t id = 0;
    std::string name;
    bool operator==(const OutfitListEntry&) const = default;
};

// The outfit window the server opened. The window matches the current outfit's three extra look
// values against the first three lists, in that order.
struct OutfitWindow {
    world::Outfit current;
    std::vector<OutfitChoice> outfits;
    std::array<std::vector<OutfitListEntry>, 4> lists;
    bool operator==(const OutfitWindow&) const = default;
};

// Quick-loot containers; when the whole record is absent the server has no quick loot.
struct LootContainers {
    std::array<std::optional<std::uint16_t>, 5> slots;  // item ids, slot numbers 0..4
    bool flag = false;
    bool operator==(const LootContainers&) const = default;
};

// A coloured square drawn around a creature until its deadline.
struct CreatureSquare {
    base::SteadyTime deadline;
    std::uint8_t colour = 0;
    bool operator==(const CreatureSquare&) const = default;
};

struct ExtendedText {
    std::uint8_t sub_opcode = 0;
    std::string text;
    bool operator==(const ExtendedText&) const = default;
};

struct ChannelEntry {
    std::uint16_t id = 0;
    std::string name;
    bool operator==(const ChannelEntry&) const = default;
};

struct TextMessage {
    std::uint8_t type = 0;
    std::string text;
    bool operator==(const TextMessage&) const = default;
};

// The groups of state that change rarely. Each is shared between the game state and its snapshots
// (see `SharedGroup`), so that a snapshot copies a pointer per group instead of the group.

// What the player owns beyond the stats.
struct Belongings {
    std::vector<InventorySlot> inventory;
    std::optional<std::string> torch_color;
    std::optional<std::vector<std::uint16_t>> owned_items;
    bool operator==(const Belongings&) const = default;
};

// Other players and parties.
struct Social {
    std::vector<VipEntry> vip;
    std::map<std::uint32_t, PartyState> parties;  // ascending key order matters to `GameState::party`
    std::vector<PartyNavEntry> party_nav;
    std::unordered_map<std::uint32_t, std::uint8_t> emblems;  // by creature id
    bool operator==(const Social&) const = default;
};

// What the server says of creatures beyond the map: overrides, marks and lights out of view.
struct CreatureMarks {
    std::vector<CreatureLight> creature_lights;
    std::vector<CreatureSpeed> creature_speeds;
    std::unordered_map<std::uint32_t, CreatureSquare> creature_squares;
    std::vector<FarLight> far_lights;
    bool operator==(const CreatureMarks&) const = default;
};

struct Reports {
    std::vector<RuleViolationReport> rule_violation_reports;
    RuleViolationChannel rule_violation_channel;
    bool operator==(const Reports&) const = default;
};

struct ContainerWindows {
    std::vector<ContainerState> containers;
    std::unordered_map<std::uint8_t, std::uint32_t> container_closes;  // close messages per container id
    bool operator==(const ContainerWindows&) const = default;
};

// Trade, shop and market.
struct Trading {
    std::optional<TradeSide> own_trade;
    std::optional<TradeSide> counter_trade;
    std::optional<ShopState> shop;
    std::optional<ShopGoods> shop_goods;
    std::optional<MarketState> market;
    bool operator==(const Trading&) const = default;
};

// What the session knows now: every snapshot shows a copy of it (the groups and the map shared, not copied).
struct SessionState {
    // Session bookkeeping.
    std::uint32_t player_id = 0;
    // The frame handling takes it out right after its message, so snapshots normally carry it absent.
    std::optional<std::string> session_end_text;
    bool enter_burst_complete = false;  // set by the network thread when the entry burst ended
    std::uint8_t first_live_opcode = 0;
    std::uint64_t remaining_bytes = 0;

    // The player.
    std::optional<PlayerStats> stats;
    std::optional<std::array<SkillLevel, 7>> skills;  // in the order received
    std::optional<std::uint16_t> icons;               // condition bit set
    std::optional<WorldLight> world_light;
    std::optional<std::array<std::uint32_t, 4>> frags;
    std::optional<PouchProtection> pouch_protection;
    std::array<PouchProtection, 5> pouch_protection_slots{};
    std::optional<LootContainers> quick_loot;
    SharedGroup<Belongings> belongings;

    // Other players and parties.
    SharedGroup<Social> social;
    std::uint64_t party_revision = 0;  // raised by every party message

    // The world.
    std::optional<world::WorldMap> world;  // absent until the first full map
    std::optional<world::Position> previous_position;
    SharedGroup<CreatureMarks> marks;

    // Chat and reports.
    SharedGroup<Reports> reports;
    std::uint32_t pending_reports = 0;

    SharedGroup<ContainerWindows> windows;
    SharedGroup<Trading> trade;

    bool operator==(const SessionState&) const = default;
};

// What arrived since the last snapshot. Each snapshot takes it, leaving it empty, absent or false here,
// so that the UI thread sees each piece exactly once. Kept apart from the state so that a snapshot
// never copies it (it is usually empty, and copying two dozen empty lists is most of a snapshot's cost).
struct SessionNews {
    std::optional<std::string> notice_text;
    std::vector<ExtendedText> extended_texts;  // extended texts no rule took
    std::vector<cyclopedia::CyclopediaMsg> cyclopedia_messages;

    // The player.
    std::optional<FightModes> fight_modes;  // the UI adopts them as its combat modes
    std::optional<Death> death;
    // Every outfit window that arrived since the last snapshot, in order (one frame may open several,
    // and each must reach the UI).
    std::vector<OutfitWindow> outfit_window;
    std::vector<CreatureTimer> creature_timers;

    // The world.
    std::vector<ambient::AmbientEvent> ambient_events;
    bool target_cancelled = false;
    std::optional<std::uint8_t> walk_cancelled;  // the direction

    // The market: how many of its messages arrived (its state, an item's detail, an offer list), each an answer
    // to what the player asked of it.
    std::uint32_t market_answers = 0;

    // Chat and reports.
    std::vector<TalkLine> talk_lines;
    std::vector<TextMessage> text_messages;
    std::vector<ChannelEntry> channel_list;
    std::vector<ChannelEntry> opened_channels;
    std::vector<std::string> opened_private_channels;
    std::vector<std::uint16_t> closed_channels;
    std::optional<ChannelEntry> own_private_channel;
    std::vector<std::string> removed_reports;
    std::vector<std::string> cancelled_reports;
    bool report_locked = false;
    std::optional<std::vector<QuestEntry>> quest_log;
    std::optional<QuestLine> quest_line;

    // Windows: like `outfit_window`, every window since the last snapshot in arrival order, never only
    // the last of a frame.
    std::vector<EditTextWindow> text_window;
    std::vector<ListWindow> list_window;
    std::vector<ModalDialog> modal_dialog;

    bool operator==(const SessionNews&) const = default;
};

// Everything the client knows about one game session: its state and the news not yet handed out. Both
// parts' fields are the game state's own (`state.stats`, `state.talk_lines`).
struct GameState : SessionState, SessionNews {
    GameState() = default;

    // The state as it is now plus the news since the last snapshot, which leaves the state. Called by
    // the network thread after a frame that applied a message; the result is handed to the UI thread.
    // The map's chunks and the groups are shared with the result, never changed in place again (see
    // world.hpp and shared_group.hpp).
    GameState take_snapshot();

    // Drops the light and speed overrides of creatures no longer on any tile; the player's stay.
    // Called by the map messages after they change the map.
    void forget_absent_creatures();
    // The same for one creature, once no tile holds it: called after a message took a creature off a square,
    // which can have made no other creature absent. Costs a look at the overrides, not a lookup per override.
    void forget_if_absent(std::uint32_t creature_id);

    // The player's own party: the first, in key order, holding a member marked as the player.
    const PartyState* party() const;
    // The parties that invite the creature, in key order; none while the player is in a party.
    std::vector<const PartyState*> invitations_to(std::uint32_t creature_id) const;
    // The colour of the square around the creature while `now` is before its deadline.
    std::optional<std::uint8_t> creature_square(std::uint32_t creature_id, base::SteadyTime now) const;

    bool operator==(const GameState&) const = default;

private:
    // A snapshot: the state copied, the news taken.
    GameState(const SessionState& state, SessionNews&& news) : SessionState(state), SessionNews(std::move(news)) {}
};

}  // namespace kemu::game
