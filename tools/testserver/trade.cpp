#include "testserver/trade.hpp"

#include <span>
#include <stdexcept>

#include "assetgen/ids.hpp"
#include "base/bytes.hpp"
#include "testserver/small_world.hpp"

namespace kemu::testserver {

namespace {

namespace ids = assetgen::ids;
using mapwire::WireItem;

// Irvela's offer: stackables, a charged rune and a fluid carry their counts; the rest come one each.
const std::vector<WireItem>& trader_offer() {
    static const std::vector<WireItem> offer{
        {ids::apple, 5},        {ids::arrow, 30}, {ids::small_stone, 12},    {ids::ruby, 3},
        {ids::bread, 2},        {ids::healing_rune, 3}, {ids::vial, 7},      {ids::bag, std::nullopt},
        {ids::rope, std::nullopt}, {ids::shovel, std::nullopt},
    };
    return offer;
}

Bytes side_message(std::uint8_t opcode, const std::string& name, const std::vector<WireItem>& items) {
    base::ByteWriter out;
    out.u8(opcode);
    if (!out.string_u16(name)) throw std::length_error("trade name too long");
    out.u8(static_cast<std::uint8_t>(items.size()));
    for (const WireItem& i : items) mapwire::write_thing(out, i);
    return out.take();
}

}  // namespace

Bytes Trader::offers(const std::string& player, const WireItem& offered, mapwire::WirePosition at, std::uint8_t stack) {
    m_trade = Running{offered, at, stack};
    Bytes frame = side_message(0x7D, player, {offered});
    const Bytes counter = side_message(0x7E, SmallWorld::trader_name, trader_offer());
    frame.insert(frame.end(), counter.begin(), counter.end());
    return frame;
}

std::vector<Bytes> Trader::answer(const Bytes& message, std::optional<HandOver>& handed) {
    handed.reset();
    if (message.empty() || !m_trade) return {};
    switch (message[0]) {
        case 0x7E: {
            // The side (1: Irvela's offer), then the item's index.
            if (message.size() != 3) return {};
            const std::size_t index = message[2];
            if (message[1] == 0) {
                if (index != 0) return {};
                return {text_message(0x13, "You see " + describe(m_trade->offered) + ".")};
            }
            if (index >= trader_offer().size()) return {};
            return {text_message(0x13, "You see " + describe(trader_offer()[index]) + ".")};
        }
        case 0x7F: {
            // Irvela accepts as well: her items for the player's.
            HandOver h{m_trade->at, m_trade->stack, m_trade->offered, {}};
            h.received = trader_offer();
            handed = std::move(h);
            m_trade.reset();
            return {text_message(0x16, "Trade completed."), Bytes{0x7F}};
        }
        case 0x80: m_trade.reset(); return {Bytes{0x7F}, text_message(0x14, "Trade cancelled.")};
        default: return {};
    }
}

}  // namespace kemu::testserver

namespace kemu::testserver {

std::vector<Bytes> SmallWorld::request_trade(const Bytes& message) {
    // 0x7D, position, u16 item id, u8 stack position, u32 creature id. The position names a map square, an
    // equipment slot or a container window's slot, as a move does.
    if (message.size() != 13) return {};
    base::ByteReader in(std::span<const std::uint8_t>(message).subspan(1));
    const mapwire::WirePosition at{*in.u16(), *in.u16(), *in.u8()};
    const std::uint16_t id = *in.u16();
    const std::uint8_t stack = *in.u8();
    const std::uint32_t partner = *in.u32();
    if (partner != trader_id) return {text_message(0x14, "Sorry, not possible.")};
    // Only what the player reaches, and could carry away, can be offered.
    const auto from = place_of(at, stack);
    if (from && !reaches(*from)) return {text_message(0x14, "You are too far away.")};
    const auto offered = from ? item_at(*from) : std::nullopt;
    if (!offered || offered->id != id || !facts(id).pickupable) return {text_message(0x14, "Sorry, not possible.")};
    return {m_trader.offers(m_player_name, wire_item(*offered), at, stack)};
}

std::vector<Bytes> SmallWorld::trade_answer(const Bytes& message) {
    std::optional<Trader::HandOver> handed;
    std::vector<Bytes> out = m_trader.answer(message, handed);
    // The player's item leaves where it was, if it is still there. Irvela's items are put down in its place: on its
    // square (a square holds ten things), which the client is shown whole; or in the container it left, as far as
    // there is room, the rest on the player's square.
    const auto from = handed ? place_of(handed->at, handed->stack) : std::nullopt;
    const auto item = from ? item_at(*from) : std::nullopt;
    if (item && item->id == handed->offered.id) {
        std::vector<Bytes> told;
        const auto into = from->kind == Place::Kind::Window ? m_windows.at(from->slot).contents : nullptr;
        const mapwire::WirePosition ground = from->kind == Place::Kind::Square ? handed->at : m_player;
        take(*from, item->count, told);
        for (const mapwire::WireItem& i : handed->received) {
            Item given = make_item(i.id, i.count.value_or(0));
            if (into && into->items.size() < container_slots) {
                put(Target{Target::Kind::Into, {}, 0, into, std::nullopt}, std::move(given), told);
            } else if (square(ground)->size() < 10) {
                add_to_square(ground, std::move(given), told);
            }
        }
        if (from->kind == Place::Kind::Square) {
            out.insert(out.begin(), mapwire::square_message(ground, *square(ground)));
        } else {
            out.insert(out.begin(), told.begin(), told.end());
        }
    }
    if (out.empty()) return {};
    Bytes frame;
    for (const Bytes& m : out) frame.insert(frame.end(), m.begin(), m.end());
    return {frame};
}

}  // namespace kemu::testserver
