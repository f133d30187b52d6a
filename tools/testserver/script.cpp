/*
 * Builds the messages that scripts send: the builders write an opcode and its fields in a fixed
 * order and return the bytes without sending them. Their texts go through add_text, which throws
 * when a text does not fit. Plain opcode-and-text messages share refusal_message, so a change
 * there also reaches motd_message and session_end_message.
 */
#include "testserver/script.hpp"

#include "protocol/message.hpp"

namespace kemu::testserver {
namespace {

// Scripts are written by tests: a text too long for its count is a fault of the test itself.
void add_text(protocol::OutputMessage& out, const std::string& text) {
    if (!out.add_string(text)) throw std::length_error("script text over 65535 bytes");
}

}  // namespace

Bytes character_list_message(const std::vector<CharacterEntry>& characters, std::uint16_t premium_days,
                             std::uint16_t own_port, bool with_extras) {
    protocol::OutputMessage out;
    out.add_u8(0x64);
    // The count is a single byte, so a list may hold at most 255 characters.
    out.add_u8(static_cast<std::uint8_t>(characters.size()));
    for (const auto& c : characters) {
        add_text(out, c.name);
        add_text(out, c.world);
        out.add_u32(c.ip);
        // An entry that leaves its port at 0 is sent with own_port.
        out.add_u16(c.port != 0 ? c.port : own_port);
    }
    out.add_u16(premium_days);
    // The extras are a second list with its own count, in the order of the characters. One without
    // an extra still gets an empty text, or the later ones would move to the wrong character.
    if (with_extras) {
        out.add_u8(static_cast<std::uint8_t>(characters.size()));
        for (const auto& c : characters) add_text(out, c.extra.value_or(""));
    }
    return out.take();
}

Bytes motd_message(const std::string& text) { return refusal_message(0x14, text); }

Bytes refusal_message(std::uint8_t opcode, const std::string& text) {
    protocol::OutputMessage out;
    out.add_u8(opcode);
    add_text(out, text);
    return out.take();
}

Bytes game_login_success(std::uint32_t player_id, bool can_report_bugs, bool gm) {
    protocol::OutputMessage out;
    out.add_u8(0x0A);
    out.add_u32(player_id);
    out.add_u16(0x0032);
    out.add_u8(can_report_bugs ? 1 : 0);
    if (gm) {
        out.add_u8(0x0B);
        for (int i = 0; i < 32; ++i) out.add_u8(0x01);
    }
    return out.take();
}

Bytes waiting_list_message(const std::string& text, std::uint8_t seconds) {
    protocol::OutputMessage out;
    out.add_u8(0x16);
    add_text(out, text);
    out.add_u8(seconds);
    return out.take();
}

Bytes text_message(std::uint8_t kind, const std::string& text) {
    protocol::OutputMessage out;
    out.add_u8(0xB4);
    out.add_u8(kind);
    add_text(out, text);
    return out.take();
}

Bytes session_end_message(const std::string& text) { return refusal_message(0x14, text); }

Bytes world_light_message(std::uint8_t level, std::uint8_t colour) { return {0x82, level, colour}; }

Bytes death_message() { return {0x28, 0x00, 0x32}; }

std::string too_old_text(std::uint16_t protocol) {
    // 805 splits into 8 and 5, and the added zero makes it "8.05"; 792 gives "7.92" without one.
    const unsigned minor = protocol % 100u;
    return "Your client is too old. Please update to version " + std::to_string(protocol / 100u) + "." +
           (minor < 10 ? "0" : "") + std::to_string(minor) + ".";
}

Bytes modal_dialog_message(std::uint32_t dialog_id, const std::string& title, const std::string& message,
                           const std::vector<std::pair<std::uint8_t, std::string>>& buttons,
                           const std::vector<std::pair<std::uint8_t, std::string>>& choices,
                           std::uint8_t enter_button, std::uint8_t escape_button) {
    protocol::OutputMessage out;
    out.add_u8(0xFA);
    out.add_u32(dialog_id);
    add_text(out, title);
    add_text(out, message);
    // Both lists have one layout: a count byte, then for each entry the text before its id, the
    // reverse of the pair. An empty list is still written, as a count of 0.
    for (const auto* labels : {&buttons, &choices}) {
        out.add_u8(static_cast<std::uint8_t>(labels->size()));
        for (const auto& [id, text] : *labels) {
            add_text(out, text);
            out.add_u8(id);
        }
    }
    out.add_u8(enter_button);
    out.add_u8(escape_button);
    out.add_u8(0);  // priority, unused by the client
    return out.take();
}

}  // namespace kemu::testserver
