/*
 * Builds the body of each in-world action: an opcode byte, then the action's fields in wire order.
 * The small helpers at the top hold the layouts that several packets share, and the public
 * builders choose the opcode and the field order. Fixed-size packets are returned directly, while
 * those with a text or payload return a Result because its length must fit a 16-bit count.
 * Framing, the checksum and the cipher are applied later to the finished body. Apart from
 * directions and lengths, argument values are written as given.
 */
#include "protocol/live.hpp"

#include "base/try.hpp"

namespace kemu::protocol::live {
namespace {

// Five bytes in all; with the item id and stack position that add_thing appends, a thing takes
// eight.
void add_pos(OutputMessage& out, Pos p) {
    out.add_u16(p.x);
    out.add_u16(p.y);
    out.add_u8(p.z);
}

// A thing on a square or in a container: where it lies, its item id and its stack position.
void add_thing(OutputMessage& out, Pos pos, std::uint16_t item, std::uint8_t stack) {
    add_pos(out, pos);
    out.add_u16(item);
    out.add_u8(stack);
}

// The braces matter: they make a list of one byte, where parentheses would ask for that many zero
// bytes.
Bytes opcode_only(std::uint8_t opcode) { return Bytes{opcode}; }

// Returns the open message so that the caller can append its fields; take() then hands over the
// finished bytes.
OutputMessage start(std::uint8_t opcode) {
    OutputMessage out;
    out.add_u8(opcode);
    return out;
}

// Five bytes: the opcode and a 32-bit id. remove_vip borrows the layout for an id of its own.
Bytes creature_packet(std::uint8_t opcode, std::uint32_t creature) {
    auto out = start(opcode);
    out.add_u32(creature);
    return out.take();
}

// A thing offered to a creature (used on it, or traded to it).
Bytes thing_to_creature(std::uint8_t opcode, Pos pos, std::uint16_t item, std::uint8_t stack, std::uint32_t creature) {
    auto out = start(opcode);
    add_thing(out, pos, item, stack);
    out.add_u32(creature);
    return out.take();
}

// A text that is too long leaves through KEMU_TRY, so the half-built packet is dropped and never
// returned.
Result<Bytes> text_packet(std::uint8_t opcode, std::string_view text) {
    auto out = start(opcode);
    KEMU_TRY(out.add_string(text));
    return out.take();
}

// A talk packet: 0x96, the speak type, then the texts.
Result<Bytes> talk(std::uint8_t speak_type, std::initializer_list<std::string_view> texts) {
    auto out = start(0x96);
    out.add_u8(speak_type);
    // Every text carries its own count, and one that is too long refuses the whole packet. The
    // order of the list is the order on the wire.
    for (auto t : texts) KEMU_TRY(out.add_string(t));
    return out.take();
}

}  // namespace

// The table's characters are the opcodes themselves, because the range has a hole: direction 3 is
// 'h' (0x68) and direction 4 is 'j' (0x6A). Adding the direction to 0x65 would turn 4 into
// stop-walk.
std::optional<Bytes> walk8(std::uint8_t direction) {
    constexpr std::string_view opcodes = "efghjklm";  // 0x69 between them is stop-walk
    if (direction >= opcodes.size()) return std::nullopt;
    return Bytes{static_cast<std::uint8_t>(opcodes[direction])};
}

// Only the four straight directions have a turn opcode, 0x6F to 0x72; direction 2 gives 0x71, and
// a diagonal gives nullopt.
std::optional<Bytes> turn(std::uint8_t direction) {
    if (direction > 3) return std::nullopt;
    return Bytes{static_cast<std::uint8_t>(0x6F + direction)};
}

Bytes auto_walk(std::span<const std::uint8_t> steps) {
    // The step count is a single byte. For 300 steps, 255 is written with 255 steps behind it; an
    // uncut count would wrap to 44 and leave the other steps to be read as something else. An
    // empty route still gives a two-byte packet with count 0.
    const std::size_t n = std::min<std::size_t>(steps.size(), 255);
    auto out = start(0x64);
    out.add_u8(static_cast<std::uint8_t>(n));
    out.add_bytes(steps.first(n));
    return out.take();
}

Bytes stop_walk() { return opcode_only(0x69); }
Bytes stop() { return opcode_only(0xBE); }
Bytes logout() { return opcode_only(0x14); }
Bytes pong() { return opcode_only(0x1E); }

// Nine bytes. The last field is sent as passed, whatever its name suggests, so the caller supplies
// the value.
Bytes new_ping(std::uint32_t sequence, std::uint16_t last_rtt_ms, std::uint16_t zero) {
    auto out = start(0x40);
    out.add_u32(sequence);
    out.add_u16(last_rtt_ms);
    out.add_u16(zero);
    return out.take();
}

Result<Bytes> extended_opcode(std::uint8_t sub_opcode, std::span<const std::uint8_t> payload) {
    // Without this check a payload of 65536 bytes would be announced as 0. The frame limit is
    // tighter still: the four bytes written before the payload count towards it, so frame_body
    // refuses a body whose payload exceeds 65531 bytes.
    if (payload.size() > 0xFFFF) return std::unexpected(ProtocolError::too_large(payload.size()));
    auto out = start(0x32);
    out.add_u8(sub_opcode);
    out.add_u16(static_cast<std::uint16_t>(payload.size()));
    out.add_bytes(payload);
    return out.take();
}

Bytes look(Pos pos, std::uint8_t stack) {
    auto out = start(0x8C);
    add_pos(out, pos);
    // Zero stands where add_thing would write an item id, so the packet keeps the eight-byte thing
    // layout without the caller knowing the item.
    out.add_u16(0);
    out.add_u8(stack);
    return out.take();
}

// The argument order differs from use_with and the other thing builders: stack comes before item
// here. Both are integers, so swapped arguments can compile unnoticed.
Bytes use_item(Pos pos, std::uint8_t stack, std::uint16_t item, std::uint8_t index) {
    auto out = start(0x82);
    add_thing(out, pos, item, stack);
    out.add_u8(index);
    return out.take();
}

// Two whole things follow one another, source first, for 17 bytes in all.
Bytes use_with(Pos from, std::uint16_t from_item, std::uint8_t from_stack, Pos to, std::uint16_t to_item,
               std::uint8_t to_stack) {
    auto out = start(0x83);
    add_thing(out, from, from_item, from_stack);
    add_thing(out, to, to_item, to_stack);
    return out.take();
}

// The target is named by creature id alone; the position, item and stack describe the thing being
// used.
Bytes use_on_creature(Pos pos, std::uint16_t item, std::uint8_t stack, std::uint32_t creature) {
    return thing_to_creature(0x84, pos, item, stack, creature);
}

Bytes rotate_item(Pos pos, std::uint16_t item, std::uint8_t stack) {
    auto out = start(0x85);
    add_thing(out, pos, item, stack);
    return out.take();
}

// The destination is only a position, with no item id or stack, and the count comes last.
Bytes move_item(Pos from, std::uint16_t item, std::uint8_t from_stack, Pos to, std::uint8_t count) {
    auto out = start(0x78);
    add_thing(out, from, item, from_stack);
    add_pos(out, to);
    out.add_u8(count);
    return out.take();
}

Bytes quick_loot(Pos pos, std::uint16_t item, std::uint8_t stack) {
    auto out = start(0x8F);
    // This extra byte precedes the thing, so the position starts at the third byte, not the
    // second.
    out.add_u8(0);
    add_thing(out, pos, item, stack);
    return out.take();
}

// Shares opcode 0x90 with open_loot_container; the byte after it tells them apart, 0 here and 2
// there.
Bytes set_loot_container(std::uint8_t category, Pos pos, std::uint16_t item, std::uint8_t stack) {
    auto out = start(0x90);
    out.add_u8(0);
    out.add_u8(category);
    add_thing(out, pos, item, stack);
    return out.take();
}

Bytes open_loot_container(std::uint8_t category) { return Bytes{0x90, 0x02, category}; }

Bytes attack(std::uint32_t creature) { return creature_packet(0xA1, creature); }
Bytes follow(std::uint32_t creature) { return creature_packet(0xA2, creature); }
Bytes fight_modes(std::uint8_t fight, std::uint8_t chase, std::uint8_t secure) {
    return Bytes{0xA0, fight, chase, secure};
}

Result<Bytes> say(std::string_view text) { return talk(1, {text}); }
// Writes the mode and one text, nothing else. Modes 4, 5 and 7 carry a receiver, a channel or a
// reporter before the text, so they go through their own builders.
Result<Bytes> say_as(std::uint8_t talk_mode, std::string_view text) { return talk(talk_mode, {text}); }

// Cannot use talk, because the channel number sits between the speak type and the text.
Result<Bytes> say_channel(std::uint16_t channel, std::string_view text) {
    auto out = start(0x96);
    out.add_u8(5);
    out.add_u16(channel);
    KEMU_TRY(out.add_string(text));
    return out.take();
}

// Has the same opcode and speak type as say_channel; only the creature id after the text sets it
// apart.
Result<Bytes> say_channel_to(std::uint16_t channel, std::string_view text, std::uint32_t creature) {
    auto out = start(0x96);
    out.add_u8(5);
    out.add_u16(channel);
    KEMU_TRY(out.add_string(text));
    out.add_u32(creature);
    return out.take();
}

// The receiver goes before the text; both are string views, so the compiler will not catch a swap.
Result<Bytes> say_private(std::string_view receiver, std::string_view text) { return talk(4, {receiver, text}); }
Result<Bytes> report_rule_violation(std::string_view text) { return talk(6, {text}); }
Result<Bytes> answer_rule_violation(std::string_view reporter, std::string_view text) {
    return talk(7, {reporter, text});
}
Result<Bytes> continue_rule_violation(std::string_view text) { return talk(8, {text}); }

Bytes request_channels() { return opcode_only(0x97); }

Bytes open_channel(std::uint16_t channel) {
    auto out = start(0x98);
    out.add_u16(channel);
    return out.take();
}

Bytes close_channel(std::uint16_t channel) {
    auto out = start(0x99);
    out.add_u16(channel);
    return out.take();
}

Result<Bytes> open_private_channel(std::string_view name) { return text_packet(0x9A, name); }
Bytes create_private_channel() { return opcode_only(0xAA); }
Result<Bytes> invite_to_channel(std::string_view name) { return text_packet(0xAB, name); }
Result<Bytes> exclude_from_channel(std::string_view name) { return text_packet(0xAC, name); }
// Processing and closing a report name its reporter, while cancelling sends the bare opcode 0x9D.
// The texts of a report travel as talk packets of types 6 to 8 instead.
Result<Bytes> process_rule_violation(std::string_view reporter) { return text_packet(0x9B, reporter); }
Result<Bytes> close_rule_violation(std::string_view reporter) { return text_packet(0x9C, reporter); }
Bytes cancel_rule_violation() { return opcode_only(0x9D); }

Bytes request_quest_log() { return opcode_only(0xF0); }

Bytes request_quest_line(std::uint16_t quest) {
    auto out = start(0xF1);
    out.add_u16(quest);
    return out.take();
}

Bytes close_container(std::uint8_t container) { return Bytes{0x87, container}; }
Bytes open_parent_container(std::uint8_t container) { return Bytes{0x88, container}; }

// The container is one byte but the index is two, so positions past 255 can be reached.
Bytes seek_in_container(std::uint8_t container, std::uint16_t first_index) {
    auto out = start(0xCC);
    out.add_u8(container);
    out.add_u16(first_index);
    return out.take();
}

Result<Bytes> edit_text(std::uint32_t window, std::string_view text) {
    auto out = start(0x89);
    out.add_u32(window);
    KEMU_TRY(out.add_string(text));
    return out.take();
}

// Unlike edit_text, a kind byte comes before the window id.
Result<Bytes> edit_list(std::uint8_t kind, std::uint32_t window, std::string_view text) {
    auto out = start(0x8A);
    out.add_u8(kind);
    out.add_u32(window);
    KEMU_TRY(out.add_string(text));
    return out.take();
}

Bytes answer_modal_dialog(std::uint32_t dialog, std::uint8_t button, std::uint8_t choice) {
    auto out = start(0xF9);
    out.add_u32(dialog);
    out.add_u8(button);
    out.add_u8(choice);
    return out.take();
}

// Same 13-byte layout as use_on_creature; only the opcode differs.
Bytes request_trade(Pos pos, std::uint16_t item, std::uint8_t stack, std::uint32_t creature) {
    return thing_to_creature(0x7D, pos, item, stack, creature);
}

Bytes accept_trade() { return opcode_only(0x7F); }
Bytes reject_trade() { return opcode_only(0x80); }
Bytes inspect_trade(std::uint8_t side, std::uint8_t index) { return Bytes{0x7E, side, index}; }

Bytes request_outfit() { return opcode_only(0xD2); }

Result<Bytes> set_outfit(std::uint16_t look_type, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
                         std::uint8_t feet, std::uint8_t addons, std::uint16_t first, std::uint16_t second,
                         std::uint16_t third, std::string_view name) {
    auto out = start(0xD3);
    out.add_u16(look_type);
    // The element type of each loop picks the field width: five single bytes, then three 16-bit
    // ids. The list order is the wire order, and the name follows at the fifteenth byte.
    for (std::uint8_t b : {head, body, legs, feet, addons}) out.add_u8(b);
    for (std::uint16_t id : {first, second, third}) out.add_u16(id);
    KEMU_TRY(out.add_string(name));
    return out.take();
}

Bytes toggle_mount(std::uint8_t on) { return Bytes{0xD4, on}; }

Result<Bytes> add_vip(std::string_view name) { return text_packet(0xDC, name); }
// Adding goes by name, but removing goes by the 32-bit id.
Bytes remove_vip(std::uint32_t id) { return creature_packet(0xDD, id); }
Result<Bytes> report_bug(std::string_view text) { return text_packet(0xE6, text); }

Bytes invite_to_party(std::uint32_t creature) { return creature_packet(0xA3, creature); }
Bytes join_party(std::uint32_t creature) { return creature_packet(0xA4, creature); }
Bytes revoke_party_invite(std::uint32_t creature) { return creature_packet(0xA5, creature); }
Bytes pass_party_leadership(std::uint32_t creature) { return creature_packet(0xA6, creature); }
Bytes leave_party() { return opcode_only(0xA7); }
Bytes enable_shared_party_experience(std::uint8_t on) { return Bytes{0xA8, on}; }
Bytes look_in_battle_list(std::uint32_t creature) { return creature_packet(0x8D, creature); }

Bytes inspect_shop(std::uint16_t item, std::uint8_t sub_type) {
    auto out = start(0x79);
    out.add_u16(item);
    out.add_u8(sub_type);
    return out.take();
}

Bytes buy_item(std::uint16_t item, std::uint8_t sub_type, std::uint8_t amount, std::uint8_t flag,
               std::uint8_t in_backpack) {
    auto out = start(0x7A);
    out.add_u16(item);
    for (std::uint8_t b : {sub_type, amount, flag, in_backpack}) out.add_u8(b);
    return out.take();
}

// Matches buy_item up to the flag but has no in_backpack byte, so it is six bytes long where
// buying takes seven.
Bytes sell_item(std::uint16_t item, std::uint8_t sub_type, std::uint8_t amount, std::uint8_t flag) {
    auto out = start(0x7B);
    out.add_u16(item);
    for (std::uint8_t b : {sub_type, amount, flag}) out.add_u8(b);
    return out.take();
}

Bytes close_shop() { return opcode_only(0x7C); }

Bytes market_leave() { return opcode_only(0xF4); }

Bytes market_browse(std::uint16_t item) {
    auto out = start(0xF5);
    out.add_u16(item);
    return out.take();
}

// The price is for one piece and takes eight bytes; the packet is 15 bytes long. No total is
// computed or sent.
Bytes market_create_offer(std::uint8_t kind, std::uint16_t item, std::uint16_t amount, std::uint64_t piece_price,
                          std::uint8_t anonymous) {
    auto out = start(0xF6);
    out.add_u8(kind);
    out.add_u16(item);
    out.add_u16(amount);
    out.add_u64(piece_price);
    out.add_u8(anonymous);
    return out.take();
}

// An offer is identified by its time and counter together, the same pair market_accept_offer sends
// before the amount.
Bytes market_cancel_offer(std::uint32_t offer_time, std::uint16_t counter) {
    auto out = start(0xF7);
    out.add_u32(offer_time);
    out.add_u16(counter);
    return out.take();
}

Bytes market_accept_offer(std::uint32_t offer_time, std::uint16_t counter, std::uint16_t amount) {
    auto out = start(0xF8);
    out.add_u32(offer_time);
    out.add_u16(counter);
    out.add_u16(amount);
    return out.take();
}

}  // namespace kemu::protocol::live
