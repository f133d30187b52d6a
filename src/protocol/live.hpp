#pragma once
// The packet of every game action the client sends while in the world, one builder per action,
// named after it. Builders keep no state; each returns a fresh body for the connection to frame.
// Builders with a text refuse one over 65535 bytes (TooLarge) rather than send a wrapped count;
// walk8 and turn refuse a direction they have no opcode for rather than walk somewhere else.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/message.hpp"

namespace kemu::protocol::live {

// A map position on the wire: x u16, y u16, z u8. An item in an open container is x 0xFFFF,
// y 0x40 + container id, z the slot.
struct Pos {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
};

// Directions: 0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west, 7 north-west.
std::optional<Bytes> walk8(std::uint8_t direction);
std::optional<Bytes> turn(std::uint8_t direction);
// Step codes 1 to 8; a route of more than 255 steps is cut to its first 255.
Bytes auto_walk(std::span<const std::uint8_t> steps);
Bytes stop_walk();
Bytes stop();
Bytes logout();
Bytes pong();
Bytes new_ping(std::uint32_t sequence, std::uint16_t last_rtt_ms, std::uint16_t zero);
Result<Bytes> extended_opcode(std::uint8_t sub_opcode, std::span<const std::uint8_t> payload);

Bytes look(Pos pos, std::uint8_t stack);
// The item id is written before the stack position although it is passed after it.
Bytes use_item(Pos pos, std::uint8_t stack, std::uint16_t item, std::uint8_t index);
Bytes use_with(Pos from, std::uint16_t from_item, std::uint8_t from_stack, Pos to, std::uint16_t to_item,
               std::uint8_t to_stack);
Bytes use_on_creature(Pos pos, std::uint16_t item, std::uint8_t stack, std::uint32_t creature);
Bytes rotate_item(Pos pos, std::uint16_t item, std::uint8_t stack);
Bytes move_item(Pos from, std::uint16_t item, std::uint8_t from_stack, Pos to, std::uint8_t count);
Bytes quick_loot(Pos pos, std::uint16_t item, std::uint8_t stack);
Bytes set_loot_container(std::uint8_t category, Pos pos, std::uint16_t item, std::uint8_t stack);
Bytes open_loot_container(std::uint8_t category);

Bytes attack(std::uint32_t creature);
Bytes follow(std::uint32_t creature);
Bytes fight_modes(std::uint8_t fight, std::uint8_t chase, std::uint8_t secure);

Result<Bytes> say(std::string_view text);
Result<Bytes> say_as(std::uint8_t talk_mode, std::string_view text);
Result<Bytes> say_channel(std::uint16_t channel, std::string_view text);
Result<Bytes> say_channel_to(std::uint16_t channel, std::string_view text, std::uint32_t creature);
Result<Bytes> say_private(std::string_view receiver, std::string_view text);
Result<Bytes> report_rule_violation(std::string_view text);
Result<Bytes> answer_rule_violation(std::string_view reporter, std::string_view text);
Result<Bytes> continue_rule_violation(std::string_view text);
Bytes request_channels();
Bytes open_channel(std::uint16_t channel);
Bytes close_channel(std::uint16_t channel);
Result<Bytes> open_private_channel(std::string_view name);
Bytes create_private_channel();
Result<Bytes> invite_to_channel(std::string_view name);
Result<Bytes> exclude_from_channel(std::string_view name);
Result<Bytes> process_rule_violation(std::string_view reporter);
Result<Bytes> close_rule_violation(std::string_view reporter);
Bytes cancel_rule_violation();

Bytes request_quest_log();
Bytes request_quest_line(std::uint16_t quest);

Bytes close_container(std::uint8_t container);
Bytes open_parent_container(std::uint8_t container);
Bytes seek_in_container(std::uint8_t container, std::uint16_t first_index);
Result<Bytes> edit_text(std::uint32_t window, std::string_view text);
Result<Bytes> edit_list(std::uint8_t kind, std::uint32_t window, std::string_view text);
Bytes answer_modal_dialog(std::uint32_t dialog, std::uint8_t button, std::uint8_t choice);

Bytes request_trade(Pos pos, std::uint16_t item, std::uint8_t stack, std::uint32_t creature);
Bytes accept_trade();
Bytes reject_trade();
Bytes inspect_trade(std::uint8_t side, std::uint8_t index);

Bytes request_outfit();
Result<Bytes> set_outfit(std::uint16_t look_type, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
                         std::uint8_t feet, std::uint8_t addons, std::uint16_t first, std::uint16_t second,
                         std::uint16_t third, std::string_view name);
Bytes toggle_mount(std::uint8_t on);

Result<Bytes> add_vip(std::string_view name);
Bytes remove_vip(std::uint32_t id);
Result<Bytes> report_bug(std::string_view text);

Bytes invite_to_party(std::uint32_t creature);
Bytes join_party(std::uint32_t creature);
Bytes revoke_party_invite(std::uint32_t creature);
Bytes pass_party_leadership(std::uint32_t creature);
Bytes leave_party();
Bytes enable_shared_party_experience(std::uint8_t on);
Bytes look_in_battle_list(std::uint32_t creature);

Bytes inspect_shop(std::uint16_t item, std::uint8_t sub_type);
Bytes buy_item(std::uint16_t item, std::uint8_t sub_type, std::uint8_t amount, std::uint8_t flag,
               std::uint8_t in_backpack);
Bytes sell_item(std::uint16_t item, std::uint8_t sub_type, std::uint8_t amount, std::uint8_t flag);
Bytes close_shop();

Bytes market_leave();
Bytes market_browse(std::uint16_t item);
Bytes market_create_offer(std::uint8_t kind, std::uint16_t item, std::uint16_t amount, std::uint64_t piece_price,
                          std::uint8_t anonymous);
Bytes market_cancel_offer(std::uint32_t offer_time, std::uint16_t counter);
Bytes market_accept_offer(std::uint32_t offer_time, std::uint16_t counter, std::uint16_t amount);

}  // namespace kemu::protocol::live
