/*
 * Keeps the state of one private channel: whether it is open, who is invited, and whether a
 * greeting is due. Creation opens it, and until then invitations and exclusions get no answer.
 * Inviting Irvela sets a flag that the next tick() turns into one line of talk.
 */
#include "testserver/own_channel.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/bytes.hpp"
#include "testserver/small_world.hpp"
#include "testserver/social_wire.hpp"

namespace kemu::testserver {

namespace {

// The players the world knows, by the name as they spell it.
std::optional<std::string> known_player(const std::string& name) {
    // Compares without regard to case. The parameters are unsigned because std::tolower is
    // undefined for negative char values.
    const auto same = [&](const std::string& known) {
        return std::ranges::equal(name, known, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (const std::string known : {SmallWorld::trader_name, SmallWorld::chatter_name}) {
        // Returning the world's own spelling lets the exact comparisons in answer() work: "irvela"
        // and "IRVELA" both become "Irvela".
        if (same(known)) return known;
    }
    return std::nullopt;
}

}  // namespace

OwnChannel::OwnChannel(std::string player_name) : m_player_name(std::move(player_name)) {}

// The message must not be empty, and its opcode must be one that handles() accepts: whatever is
// neither 0xAA nor 0xAB is treated as an exclusion.
std::vector<Bytes> OwnChannel::answer(const Bytes& message) {
    if (message[0] == 0xAA) {
        m_open = true;
        base::ByteWriter out;
        out.u8(0xB2);
        out.u16(id);
        social::write_text(out, m_player_name + "'s Channel");
        return {out.take()};
    }
    const auto name = social::name_after_opcode(message);
    if (!m_open || !name) return {};
    const auto player = known_player(*name);
    if (!player) return {text_message(0x14, "A player with this name does not exist.")};
    const auto invited = std::ranges::find(m_invited, *player);
    if (message[0] == 0xAB) {
        if (invited != m_invited.end()) return {text_message(0x14, *player + " has already been invited.")};
        m_invited.push_back(*player);
        if (*player == SmallWorld::trader_name) m_greets = true;
        return {text_message(0x16, *player + " has been invited.")};
    }
    if (invited == m_invited.end()) return {text_message(0x14, *player + " has not been invited.")};
    m_invited.erase(invited);
    // Excluding her before the tick cancels the greeting.
    if (*player == SmallWorld::trader_name) m_greets = false;
    return {text_message(0x16, *player + " has been excluded.")};
}

std::vector<Bytes> OwnChannel::tick() {
    // Reads and clears the flag in one step, so the greeting is said once per invitation.
    if (!std::exchange(m_greets, false)) return {};
    return {social::talk_message(SmallWorld::trader_name, 5, Bytes{static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)}, greeting)};
}

}  // namespace kemu::testserver
