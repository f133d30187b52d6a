#pragma once
// The row builders of the context menus: those the game view's menus share (use, trade, the attack and
// follow rows, the rows for another player and the party, torch colours, equipment slots) and the menus of
// the lists and bars (action-bar slots, the VIP list, the battle list's sort, the top bar, console tabs and
// lines). Pure: they read what they are given and build rows; nothing is sent or saved.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/context_menu/context_action.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::game {
struct VipEntry;
struct GameState;
}

namespace vandel::app::context_menu {

// Creature ids of players; ids from 0x80000000 on cannot be attacked.
inline constexpr std::uint32_t first_player_id = 0x10000000;
inline constexpr std::uint32_t last_player_id = 0x3FFFFFFF;
inline constexpr std::uint32_t first_unattackable_id = 0x80000000;
inline bool is_player_id(std::uint32_t id) { return id >= first_player_id && id <= last_player_id; }

// ---- Game view
// The player's own party shield, from the first square of the known world that holds the player; 0 when
// none does.
std::uint8_t own_party_shield(const kemu::game::GameState& game);
// The name of the first creature with this id that has one, in the map's order; none without a world.
std::optional<std::string> creature_name(const kemu::game::GameState* game, std::uint32_t id);
// "Use with" for a multi-use type, else "Use".
MenuRow use_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item);
// "Trade with" for a listed, pickupable, moveable type.
std::optional<MenuRow> trade_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item);
// "Open" for a container type, else the use row.
MenuRow open_or_use_row(const kemu::dat::Things* types, Position p, std::uint8_t stack, std::uint16_t item);
// Attack (unless it cannot be attacked) and follow, only for a creature on the player's floor; the design
// names it context_menu::target_rows.
Rows target_rows(std::uint32_t creature, std::uint8_t creature_floor, std::uint8_t player_floor,
                 std::optional<std::uint32_t> attack_target, std::optional<std::uint32_t> follow_target,
                 bool can_attack);
Rows party_entries_for_self(std::uint8_t own_shield);
Rows party_entries_for_target(std::uint8_t own_shield, std::uint32_t creature, std::uint8_t target_shield,
                              std::string_view name);
Rows private_channel_entries_for_target(bool owns_channel, std::uint32_t creature, std::string_view name);
std::optional<MenuRow> vip_entry_for_target(const std::vector<kemu::game::VipEntry>& vips, std::uint32_t creature,
                                            std::string_view name);
// What the player may do with another player: message, private chat, VIP, ignore, party, report, copy name.
struct PlayerFacts {
    bool owns_channel = false;
    const std::vector<kemu::game::VipEntry>* vips = nullptr;
    const std::vector<std::string>* ignored = nullptr;
};
Rows player_target_rows(const PlayerFacts& facts, std::uint32_t creature, std::uint8_t shield, std::string_view name,
                        std::uint8_t own_shield);
Rows torch_color_entries();
Rows equipment_slot_entries(const kemu::dat::Things* types, std::uint8_t slot, std::uint16_t item);
// The rows of a container cell: look, open or use, torches in the store inbox, trade, move up, cancel.
struct ContainerCell {
    std::uint8_t container = 0;
    std::uint8_t slot = 0;
    std::uint16_t item = 0;
    std::uint8_t count = 0;
    std::string_view container_name;
    bool has_parent = false;
};
// None when the container number cannot be addressed (16 or more).
std::optional<Rows> container_slot_entries(const kemu::dat::Things* types, const ContainerCell& cell);
MenuRow cancel_row();

// ---- Lists and bars
// The radio rows of an item use binding; "Set parameter" for a spell that takes one or has one.
enum class SlotBinding : std::uint8_t { None, ItemUse, SpellWithParameter, Other };
Rows action_bar_slot_entries(std::uint8_t slot, SlotBinding binding);
Rows action_bar_menu_entries(std::uint8_t slot, bool bound, std::optional<std::string> combination);
Rows vip_view_entries(bool hide_offline, std::uint8_t sort);
Rows vip_list_menu_entries(bool hide_offline, std::uint8_t sort);
Rows vip_row_menu_entries(std::uint32_t vip, std::string_view name, bool owns_channel, bool hide_offline,
                          std::uint8_t sort);
Rows battle_sort_menu_entries();
Rows topbar_menu_entries(const std::array<bool, 9>& shown);
Rows console_tab_menu_entries(bool closable, bool active);
struct ConsoleLine {
    std::optional<std::string> speaker;
    std::string own_name;
    bool speaker_is_vip = false;
    bool owns_channel = false;
    bool speaker_ignored = false;
    bool has_selection = false;
};
Rows console_line_menu_entries(const ConsoleLine& line);

}  // namespace vandel::app::context_menu
